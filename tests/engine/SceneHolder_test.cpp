// The scene of a 3D window without a device: lights and how they join and leave their viewport,
// the holder's camera, and fitting a model into the view.

#include "engine/SceneHolder.h"

#include "engine/AnimationSet.h"
#include "engine/GraphicObject.h"
#include "engine/TextureManager.h"

#include "core/math/Vec3d.h"
#include "platform/gfx/Viewport.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::gfx::LightType;
using platform::gfx::Viewport;

TEST(Light, KindsAndTheLightObjectThatFollowsOnlyWhenSet) {
    Light light("L", Light::pointKind);
    EXPECT_EQ(light.name(), "L");
    const auto& d = light.lightObject();
    EXPECT_EQ(d.type, LightType::Point);
    // Position and direction both start at 0.1 on each axis, so the direction is not a zero vector
    // before a caller sets one.
    EXPECT_EQ(
        (std::array {d.position.x, d.position.y, d.position.z, d.direction.x, d.direction.y, d.direction.z}),
        (std::array {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}));
    EXPECT_EQ((std::array {d.color.r, d.color.g, d.color.b, d.color.a}),
              (std::array {1.0f, 1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(d.range, 0.0f);
    // The colour is already white here, so it is the range of 0 that keeps the light off.
    EXPECT_FALSE(light.isOn());

    // A new type is only described until the next change sets the light object.
    light.setType(2);
    // The description answers with the new type at once, while the light object still says Point.
    // Code that reads the light object straight after setType() sees the old kind.
    EXPECT_EQ(light.description().type, LightType::Directional);
    EXPECT_EQ(light.description().direction.z, 0.1f);
    EXPECT_EQ(light.lightObject().type, LightType::Point);
    // Any setter that refreshes the light object would do to publish the type; here the range of
    // 10 also switches the light on.
    light.setRange(10);
    EXPECT_EQ(light.lightObject().type, LightType::Directional);
    // With constant and quadratic terms 0 and the linear term 1, the usual formula 1 / (a0 + a1·d
    // + a2·d²) comes down to 1 / d.
    EXPECT_EQ((std::array {light.lightObject().attenuation0, light.lightObject().attenuation1,
                           light.lightObject().attenuation2}),
              (std::array {0.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(light.isOn());
}

TEST(Light, JoinsAndLeavesItsViewportAsItGoesOnAndOff) {
    auto viewport = std::make_shared<Viewport>();
    Light light("L", 2);
    light.setRange(10);
    light.attachToViewport(viewport);
    // The viewport is asked about the light by the address of its light object. The address is
    // taken once and used after each step, so colour and range changes have to update that object
    // in place.
    const auto* object = &light.lightObject();
    ASSERT_TRUE(viewport->hasLight(object));

    // The steps run in order on one light, and each starts from the state the one before left.
    // That is how "still off" goes from range 0.1 to 0.05 without crossing the limit, and how the
    // last step crosses it upwards.
    const struct {
        const char* step;
        float range;
        float r, g, b;
        bool inViewport;
    } steps[] = {
        {"black: off, removed", 10, 0, 0, 0, false},       {"red: on again, added", 10, 1, 0, 0, true},
        {"a range of 0.1 is off", 0.1f, 1, 0, 0, false},   {"still off, still out", 0.05f, 1, 0, 0, false},
        {"a range above 0.1 is on", 0.11f, 1, 0, 0, true},
    };
    for (const auto& s : steps) {
        light.setColor(s.r, s.g, s.b);
        // Being on needs both a colour that is not black and a range above 0.1. The limit itself
        // counts as off: 0.1 takes the red light out of the viewport, 0.11 brings it back.
        light.setRange(s.range);
        EXPECT_EQ(viewport->hasLight(object), s.inViewport) << s.step;
        // The count catches what hasLight() cannot: a light that was added a second time when it
        // came on again.
        EXPECT_EQ(viewport->lightCount(), s.inViewport ? 1u : 0u) << s.step;
    }
}

TEST(Light, AViewportThatWentOrALightThatWentLeaveNothingDangling) {
    Light survivor("S", 2);
    {
        auto viewport = std::make_shared<Viewport>();
        // The local pointer is the viewport's owner, and the light must not keep it alive. Once
        // the block ends the viewport is gone, and the light has to report null instead of an old
        // address.
        survivor.attachToViewport(viewport);
    }
    EXPECT_EQ(survivor.viewport(), nullptr);
    // Range 10 would add the light to a viewport and black would remove it, so these two calls
    // take both paths with the viewport gone.
    survivor.setRange(10); // reaches no viewport
    survivor.setColor(0, 0, 0);

    // A deleted light stays in its viewport, as the viewport keeps the light object.
    auto viewport = std::make_shared<Viewport>();
    auto light = std::make_unique<Light>("L", 2);
    light->setColor(0, 1, 0);
    light->attachToViewport(viewport);
    // Ownership of the light object is shared with the viewport, so destroying the light neither
    // frees the object nor lowers the count.
    light.reset();
    EXPECT_EQ(viewport->lightCount(), 1u);
}

TEST(SceneHolder, LightsAreNamedInTurnAndAttachedOffOrNot) {
    SceneHolder scene(nullptr);
    const Vec3d directions[] = {{1, -0.01, 1}, {-1, -0.01, -1}, {0, 1, 0}};
    for (const auto& direction : directions) {
        scene.addLight(direction);
    }
    ASSERT_EQ(scene.lightCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Light& light = scene.light(i);
        // Names count from 1 while indices count from 0, so light(0) is "Light - 1".
        EXPECT_EQ(light.name(), "Light - " + std::to_string(i + 1));
        EXPECT_EQ(light.lightObject().type, LightType::Directional);
        EXPECT_EQ(light.lightObject().direction.x, static_cast<float>(directions[i].x));
        // The vector given to addLight() ends up as the position as well as the direction: (1,
        // -0.01, 1) gives a position.y of -0.01.
        EXPECT_EQ(light.lightObject().position.y, static_cast<float>(directions[i].y));
        EXPECT_FALSE(light.isOn()); // range 0
    }

    // Attached all the same; colour changes then neither remove nor add them.
    auto viewport = std::make_shared<Viewport>();
    scene.attachLights(viewport);
    EXPECT_EQ(scene.viewport(), viewport);
    EXPECT_EQ(viewport->lightCount(), 3u);
    // Range 0 keeps these lights off whatever their colour, so black does not switch one off and
    // red does not switch one on. Membership changes on such a switch, which is why the count
    // stays at 3.
    scene.light(0).setColor(0, 0, 0);
    scene.light(1).setColor(1, 0, 0);
    EXPECT_EQ(viewport->lightCount(), 3u);
    // Attaching again after a rebuild adds no second copy.
    scene.attachLights(viewport);
    EXPECT_EQ(viewport->lightCount(), 3u);
}

TEST(SceneHolder, CameraLooksAtTheOriginAndFollowsTheWindowSize) {
    SceneHolder scene(nullptr);
    scene.resize(800, 600); // no camera yet: nothing to do
    scene.setDevice(nullptr);
    const Camera* camera = scene.createCamera({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
    ASSERT_EQ(camera, scene.camera());
    EXPECT_EQ(camera->name(), "The Camera");
    const auto& view = camera->view();
    // The fourth row of the view matrix is its translation. From (0, 0, -10), looking along +z,
    // the origin lies 10 units ahead, which gives (0, 0, 10, 1).
    EXPECT_EQ((std::array {view.m[3][0], view.m[3][1], view.m[3][2], view.m[3][3]}),
              (std::array {0.0f, 0.0f, 10.0f, 1.0f}));

    scene.resize(800, 600);
    // The horizontal scale is the vertical one times height / width: 600 / 800 = 0.75.
    EXPECT_FLOAT_EQ(camera->projection().m[0][0], 0.75f * camera->projection().m[1][1]);
    // A window of height 0 has no usable aspect ratio. The camera then falls back to 1, which
    // shows as equal horizontal and vertical scales.
    scene.resize(800, 0);
    EXPECT_FLOAT_EQ(camera->projection().m[0][0], camera->projection().m[1][1]);
}

namespace {

// The opening line of a text .x file. model() puts it in front once, so further blocks such as
// moveF are appended without it.
const std::string header = "xof 0302txt 0032\n";

// Frame F holding a triangle whose bounding box is (-1, 0, -1) to (1, 2, 1) (or the origin).
std::string model(bool point) {
    // In the point case three separate vertices share the origin, so the face stays valid while
    // the box has no size.
    const std::string corners = point ? "0;0;0;, 0;0;0;, 0;0;0;;" : "-1;0;-1;, 1;2;1;, 1;0;-1;;";
    return header + "Frame F { Mesh M { 3; " + corners + "\n 1; 3;0,1,2;; } }\n";
}

// Moves F from the origin to (1, 2, 3) over 4 time units.
const std::string moveF =
    "AnimationSet S { Animation { { F } AnimationKey { 2; 2; 0;3;0,0,0;;, 4;3;1,2,3;;; } } }\n";

} // namespace

TEST(SceneHolder, FitModelScalesTheBoxIntoARadiusOfFour) {
    // The scale brings the box corner farthest from the origin to distance 4. For (1, 2, 1) that
    // distance is √(1 + 4 + 1) = √6, so the factor is 4 / √6, about 1.633.
    const float fitted = 4.0f / std::sqrt(6.0f);
    const struct {
        const char* label;
        std::string file;
        float animationTime;
        bool scaled;
    } cases[] = {
        {"box (-1, 0, -1) to (1, 2, 1)", model(false), 0, true},
        {"measured at animation time 0", model(false) + moveF, 4, true},
        {"a box of one point is not scaled", model(true), 0, false},
    };
    for (const auto& c : cases) {
        testsupport::TempDir dir;
        testsupport::writeFile(dir.path() / "m.x", c.file);
        TextureManager textures(dir.path().string());
        GraphicObject object(dir.path().string(), "m.x", textures);
        ASSERT_EQ(object.load(), 0) << c.label;
        SceneHolder scene(&object);
        // Time 4 is the end of moveF, where F stands at (1, 2, 3). Measured there the box would be
        // (0, 2, 2) to (2, 4, 4), with a far corner at distance 6 and a factor of 4 / 6. Expecting
        // 4 / √6 shows that fitting measures at time 0.
        scene.setAnimationTime(c.animationTime);

        scene.fitModel();
        // A box of one point at the origin has a distance of 0, and 4 / 0 is no usable factor, so
        // the root must stay without a scale.
        EXPECT_EQ(object.root()->hasScale(), c.scaled) << c.label;
        platform::gfx::Vec3f min;
        platform::gfx::Vec3f max;
        object.getBoundingBox(min, max);
        if (c.scaled) {
            EXPECT_NEAR(min.x, -fitted, 1e-5) << c.label;
            EXPECT_NEAR(max.y, 2 * fitted, 1e-5) << c.label;
            EXPECT_NEAR(max.z, fitted, 1e-5) << c.label;
        }
    }
    SceneHolder empty(nullptr);
    empty.fitModel(); // no model: nothing happens
}
