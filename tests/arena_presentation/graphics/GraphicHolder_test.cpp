// The level's models: box and radius taken from the model, a scaled model, a model that cannot be
// loaded; and the pose matrix the entity graphics draw with.

#include "arena_presentation/graphics/GraphicHolder.h"
#include "arena_presentation/graphics/PoseRows.h"

#include "BoxModel.h"
#include "arena/level/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using graphictest::boxModel;

class GraphicHolderTest : public ::testing::Test {
protected:
    // The slash at the end matters: the holder is given folder and file name separately, and its
    // error line shows them joined with nothing between.
    std::string folder() const { return models.path().string() + "/"; }
    testsupport::TempDir models;
    leveltest::LogCapture logs;
};

// The footprint is 4 by 3, so the radius is sqrt(4*4 + 3*3) / 2 = 2.5. Scaled by 2 it is 8 by 6
// and gives 10 / 2 = 5, which fails if the radius is kept from loading.
TEST_F(GraphicHolderTest, TheRadiusIsHalfTheFootprintDiagonalAndScalingTakesItAgain) {
    testsupport::writeFile(models.path() / "box.x", boxModel(Vec3d(-2, -5, -1.5), Vec3d(2, 5, 1.5)));
    GraphicHolder holder("GT_Box", folder(), "box.x", true);
    ASSERT_NE(holder.model(), nullptr);
    EXPECT_EQ(holder.graphicTypeId(), "GT_Box");
    EXPECT_TRUE(holder.cull());
    EXPECT_DOUBLE_EQ(holder.radius(), 2.5) << "4 wide and 3 deep; the height does not count";
    EXPECT_DOUBLE_EQ(holder.boxMin().y, -5);
    EXPECT_DOUBLE_EQ(holder.boxMax().z, 1.5);

    holder.setScale(Vec3d(2, 2, 2));
    EXPECT_DOUBLE_EQ(holder.radius(), 5.0);
    EXPECT_DOUBLE_EQ(holder.boxMax().x, 4.0);
    EXPECT_EQ(logs.errors(), "");
}

TEST_F(GraphicHolderTest, AMissingModelIsLoggedOnceAndHasNoSize) {
    const GraphicHolder holder("GT_None", folder(), "none.x", false);
    EXPECT_EQ(holder.model(), nullptr);
    EXPECT_EQ(holder.radius(), 0);
    // A sum of squared lengths is zero only when both corners are the zero vector, so one
    // comparison covers all six coordinates.
    EXPECT_EQ(holder.boxMin().lengthSquared() + holder.boxMax().lengthSquared(), 0);
    const std::string line = "Could not load " + folder() + "none.x - check folder, files and textures names";
    EXPECT_EQ(leveltest::LogCapture::count(logs.errors(), line), 1) << logs.errors();
    // The shorter text also catches a second message in other words; with the count above, the
    // expected line is the sole load error.
    EXPECT_EQ(leveltest::LogCapture::count(logs.errors(), "Could not load"), 1) << logs.errors();
}

TEST(DrawnPose, RowsAreNormalisedButUpIsNotMadePerpendicular) {
    // The up vector (0, 1, 1) becomes (0, 0.7071, 0.7071); making it perpendicular to the look
    // would have given (0, 1, 0). The position fills the fourth row.
    const platform::gfx::Matrix sheared = drawnPoseMatrix(Vec3d(1, 2, 3), Vec3d(0, 0, 1), Vec3d(0, 1, 1));
    EXPECT_FLOAT_EQ(sheared.m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(sheared.m[1][1], 0.70710677f);
    EXPECT_FLOAT_EQ(sheared.m[1][2], 0.70710677f) << "up keeps its lean toward the look";
    EXPECT_FLOAT_EQ(sheared.m[2][2], 1.0f);
    EXPECT_FLOAT_EQ(sheared.m[3][0], 1.0f);
    EXPECT_FLOAT_EQ(sheared.m[3][2], 3.0f);
    EXPECT_FLOAT_EQ(sheared.m[3][3], 1.0f);

    // Look and up have lengths 3 and 2 here, yet every axis comes out as 2: lengths are taken out
    // before the scale goes in. The corner element stays 1.
    const platform::gfx::Matrix doubled = drawnPoseMatrix(Vec3d(), Vec3d(0, 0, 3), Vec3d(0, 2, 0), 2.0);
    EXPECT_FLOAT_EQ(doubled.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(doubled.m[1][1], 2.0f);
    EXPECT_FLOAT_EQ(doubled.m[2][2], 2.0f);
    EXPECT_FLOAT_EQ(doubled.m[3][3], 1.0f);
}

} // namespace
