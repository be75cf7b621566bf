#include "engine/Camera.h"

#include "core/math/Vec3d.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::gfx::Matrix;

namespace {

void expectRows(const Matrix& m, const float (&rows)[4][4]) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(m.m[r][c], rows[r][c], 1e-5) << "row " << r << " column " << c;
        }
    }
}

} // namespace

TEST(Camera, LooksAtTheOriginFromMinusTen) {
    const Camera camera({0, 0, -10}, {0, 0, 0}, {0, 1, 0}, "The Camera");
    EXPECT_EQ(camera.name(), "The Camera");
    expectRows(camera.view(), {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 10, 1}});
    const float w = std::cos(Camera::fieldOfView / 2) / std::sin(Camera::fieldOfView / 2);
    const float q = 900.0f / 899.5f;
    expectRows(camera.projection(), {{w, 0, 0, 0}, {0, w, 0, 0}, {0, 0, q, 1}, {0, 0, -q * 0.5f, 0}});
}

TEST(Camera, LookingStraightDownFallsBackToUpZ) {
    Camera camera({0, 5, 0}, {0, 0, 0}, {0, 1, 0}, "down");
    // d = (0, -1, 0); u = (0, 0, 1); r = u × d = (1, 0, 0).
    expectRows(camera.view(), {{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {0, 0, 5, 1}});
    const Matrix before = camera.view();
    EXPECT_FALSE(camera.setOrientation({0, 0, 0}, {0, 1, 0})); // no direction: the view stays
    EXPECT_EQ(camera.view(), before);
}

TEST(Camera, MovingKeepsTheOrientation) {
    Camera camera({0, 0, -10}, {0, 0, 0}, {0, 1, 0}, "c");
    EXPECT_TRUE(camera.setPosition({3, 0, -10}));
    EXPECT_NEAR(camera.view().m[3][0], -3, 1e-5);
    EXPECT_NEAR(camera.view().m[3][2], 10, 1e-5);
}

TEST(Camera, AspectFollowsTheWindowAndSurvivesAZeroWidth) {
    Camera camera({0, 0, -10}, {0, 0, 0}, {0, 1, 0}, "c");
    camera.setAspect(800, 600);
    EXPECT_FLOAT_EQ(camera.projection().m[0][0], 0.75f * camera.projection().m[1][1]);
    camera.setAspect(0, 600);
    EXPECT_FLOAT_EQ(camera.aspect(), 0.75f);
    EXPECT_FLOAT_EQ(camera.projection().m[0][0], 0.75f * camera.projection().m[1][1]);
    camera.setAspect(800, 0);
    EXPECT_FLOAT_EQ(camera.aspect(), 1.0f);
    EXPECT_TRUE(std::isfinite(camera.projection().m[0][0]));
}

TEST(Camera, DegenerateProjectionLeavesTheMatrix) {
    Matrix m;
    EXPECT_FALSE(Camera::buildProjectionMatrix(m, Camera::fieldOfView, 1, 5, 5.005f));
    EXPECT_FALSE(Camera::buildProjectionMatrix(m, 0.001f, 1, 0.5f, 900));
    EXPECT_EQ(m, Matrix::identity());
}
