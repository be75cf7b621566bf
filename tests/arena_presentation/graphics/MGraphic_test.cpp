// Entity graphics in the arena world: the collision body placed at the motion's pose, scaled by
// the motion's scale, built once with the model's walls for a static entity; the sprite's facing.

#include "arena_presentation/graphics/MGraphic.h"

#include "BoxModel.h"
#include "arena/level/LogCapture.h"
#include "arena/world/ArenaWorldFixture.h"
#include "arena_mechanics/motion/MMotion.h"
#include "arena_mechanics/motion/MotionFactory.h"
#include "arena_presentation/graphics/GraphicHolder.h"
#include "arena_presentation/graphics/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using graphictest::boxModel;

// A motion drawn at twice its size, as the growing bonus bubble is at its largest.
class DoubledMotion : public MMotion {
public:
    // Set in the constructor, so the scale is in place before the graphic first asks for a body.
    DoubledMotion(const MotionType& type, Entity& owner) : MMotion(type, owner) { _scale = 2.0; }
};

class MGraphicTest : public ArenaWorldFixture {
protected:
    void SetUp() override {
        ArenaWorldFixture::SetUp();
        ArenaComponents parts;
        // The entity's name is the switch: a test gets the doubled motion by adding an entity
        // called "doubled", and every other name goes to the ordinary factory.
        parts.motion = [](const MotionRequest& request) -> std::unique_ptr<EntityMotion> {
            if (request.entity->name() == "doubled") {
                return std::make_unique<DoubledMotion>(*request.motionType, *request.entity);
            }
            return makeMotion(request);
        };
        remakeGame(parts);
        // Low enough for its edges to stand in the ships' height band: the rock gets walls.
        testsupport::writeFile(models.path() / "box.x", boxModel(Vec3d(-2, 0.2, -1), Vec3d(2, 1.2, 1)));
        box = std::make_unique<GraphicHolder>("GT_Box", models.path().string() + "/", "box.x", false);
        // The world gets a bare pointer and the fixture stays the owner. It is registered after
        // the game is remade and before a test adds an entity that names GT_Box.
        world().graphicTypes().push_back(box.get());
    }
    void TearDown() override {
        // The base is torn down first, while the holder still exists, because the world's list of
        // graphic types points at it without owning it.
        ArenaWorldFixture::TearDown();
        box.reset();
    }
    // The cast is to a reference, so a graphic of another class throws std::bad_cast and fails the
    // test. The entity must have been added with a graphic.
    MGraphic& graphicOf(Entity& entity) { return dynamic_cast<MGraphic&>(*entity.graphic()); }

    testsupport::TempDir models;
    std::unique_ptr<GraphicHolder> box;
};

TEST_F(MGraphicTest, AMovingBodyIsPlacedWhereTheMotionIsNow) {
    Entity& ship = add({.name = "ship",
                        .type = "SPACESHIP",
                        .graphic = "GT_Box",
                        .motion = "MTP_DINAMIC",
                        .position = {10, 0, 20}});
    MGraphic& graphic = graphicOf(ship);
    EXPECT_FALSE(graphic.isStatic());
    EXPECT_DOUBLE_EQ(graphic.radius(), std::sqrt(4.0 * 4.0 + 2.0 * 2.0) / 2.0);
    // Only the motion is told of the new pose. The body asked for next must therefore take its
    // place from the motion, not from where the ship was added.
    ship.motion()->setPose(0, Vec3d(30, 0, 40), Vec3d(1, 0, 0), Vec3d(0, 1, 0));
    const CollisionBody& body = graphic.boundingBox();
    EXPECT_DOUBLE_EQ(body.position().x, 30);
    // Turned to look along +x, the box's 4-unit width lies along z.
    double lowZ = 1e9;
    double highZ = -1e9;
    // Taking the lowest and highest z of the four corners keeps the check independent of their
    // order. Around z = 40 they should reach from 38 to 42.
    for (int i = 0; i < 4; ++i) {
        lowZ = std::min(lowZ, body.corner(i).z);
        highZ = std::max(highZ, body.corner(i).z);
    }
    EXPECT_NEAR(highZ - lowZ, 4.0, 1e-9);
    EXPECT_EQ(body.segmentCount(), 0) << "only static bodies carry the model's walls";
}

// The rock is added without a motion type, which makes its graphic static. The wall count is taken
// first, as the later steps are measured against it.
TEST_F(MGraphicTest, AStaticBodyIsBuiltOnceWithItsWallsAndStaysWhereItWasPut) {
    Entity& rock = add({.name = "rock", .graphic = "GT_Box", .position = {5, 0, 5}});
    MGraphic& graphic = graphicOf(rock);
    ASSERT_TRUE(graphic.isStatic());
    const int walls = graphic.boundingBox().segmentCount();
    EXPECT_GT(walls, 0);
    // The two calls take different ways: setPose on the motion moves the motion alone, while
    // setPose on the entity below places the entity again, graphic included.
    rock.motion()->setPose(0, Vec3d(50, 0, 50), Vec3d(0, 0, 1), Vec3d(0, 1, 0));
    EXPECT_DOUBLE_EQ(graphic.boundingBox().position().x, 5) << "moving the motion leaves the body";
    rock.setPose(0, Vec3d(5, 0, 5), Vec3d(0, 0, 1), Vec3d(0, 1, 0));
    EXPECT_EQ(graphic.boundingBox().segmentCount(), walls) << "a second placing does not add walls";
}

// Both ships use the same holder, 4 wide from -2 to 2. The scale of the motion must widen only its
// own body, 4 * 2 = 8, and leave the shared model as it is for the other.
TEST_F(MGraphicTest, TheMotionScaleGrowsTheBodyOnlyWhenItIsNotOne) {
    Entity& plain = add({.name = "plain", .type = "SPACESHIP", .graphic = "GT_Box", .motion = "MTP_DINAMIC"});
    Entity& doubled =
        add({.name = "doubled", .type = "SPACESHIP", .graphic = "GT_Box", .motion = "MTP_DINAMIC"});
    const auto width = [this](Entity& entity) {
        const CollisionBody& body = graphicOf(entity).boundingBox();
        // Corners 0 and 2 lie on opposite sides in x. The difference is signed, so it also fails
        // if their order is turned round.
        return body.corner(2).x - body.corner(0).x;
    };
    EXPECT_DOUBLE_EQ(width(plain), 4.0);
    EXPECT_DOUBLE_EQ(width(doubled), 8.0);
    // Corner 6 is one of the upper ones: the model's top of 1.2 times the scale of 2 gives 2.4.
    const EntityGraphic::Corners corners = graphicOf(doubled).boundingBoxCorners();
    EXPECT_NEAR(corners[6].y, 2.4, 1e-6) << "the drawn box grows with the body";
}

// One sprite serves all three calls and their order matters, because it remembers its last facing:
// first none, then +x, then +x kept.
TEST(SpriteFacing, TurnsAboutTheVerticalOnlyAndKeepsItsFacingFromStraightAbove) {
    const testsupport::TempDir folder;
    testsupport::writeFile(folder.path() / "sprite.x", boxModel(Vec3d(-1, 0, 0), Vec3d(1, 2, 0.1)));
    const leveltest::LogCapture logs;
    // Only the model file was written, so the picture cannot be found. That is logged, and the
    // facing can still be computed.
    Sprite sprite(folder.path().string() + "/", "sprite.x", folder.path().string() + "/", "picture.gif");
    EXPECT_NE(logs.errors().find("Sprite::Sprite  could not find the texture holder with dirName:"),
              std::string::npos)
        << logs.errors();

    // The viewer is straight above, so the level part of the direction between them is zero and
    // gives no facing. Row 2 of the matrix is the look, row 1 the up.
    platform::gfx::Matrix m = sprite.facingMatrix(Vec3d(0, 0, 0), Vec3d(0, 50, 0));
    EXPECT_FLOAT_EQ(m.m[2][2], 1.0f) << "no facing yet: toward +z";
    EXPECT_FLOAT_EQ(m.m[1][1], 1.0f);

    // From the viewer to the sprite is (10, -30, 0). Dropping the height leaves (10, 0, 0), which
    // made unit is (1, 0, 0).
    m = sprite.facingMatrix(Vec3d(0, 0, 0), Vec3d(-10, 30, 0));
    EXPECT_FLOAT_EQ(m.m[2][0], 1.0f) << "faces away from the viewer, level";
    EXPECT_FLOAT_EQ(m.m[2][1], 0.0f);
    EXPECT_FLOAT_EQ(m.m[1][1], 1.0f) << "a higher viewer does not tilt it";

    // Again there is no level distance. Normalising it would divide zero by zero, which the NaN
    // check at the end would show.
    m = sprite.facingMatrix(Vec3d(3, 0, 3), Vec3d(3, 20, 3));
    EXPECT_FLOAT_EQ(m.m[2][0], 1.0f) << "from straight above the last facing stays";
    EXPECT_FLOAT_EQ(m.m[1][1], 1.0f);
    EXPECT_FALSE(std::isnan(m.m[0][0]));
}

} // namespace
