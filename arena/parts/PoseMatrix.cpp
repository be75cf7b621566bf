/*
 * Normalizes the look, derives the right and a corrected up from it by cross products, and narrows
 * the doubles to floats.
 */
#include "arena/parts/PoseMatrix.h"

platform::gfx::Matrix poseMatrix(const Vec3d& position, const Vec3d& lookAt, const Vec3d& up) {
    Vec3d look = lookAt.normalized();
    if (look.lengthSquared() == 0) {
        look = Vec3d(0, 0, 1);
    }
    Vec3d right = up.cross(look).normalized();
    if (right.lengthSquared() == 0) {
        right = Vec3d(1, 0, 0);
    }
    // The given up need not stand at right angles to the look; this one does. A look of +z with an
    // up of +y gives +x as right and +y again as up.
    const Vec3d trueUp = look.cross(right);
    platform::gfx::Matrix m;
    const Vec3d rows[4] = {right, trueUp, look, position};
    for (int r = 0; r < 4; ++r) {
        m.m[r][0] = static_cast<float>(rows[r].x);
        m.m[r][1] = static_cast<float>(rows[r].y);
        m.m[r][2] = static_cast<float>(rows[r].z);
        m.m[r][3] = r == 3 ? 1.0f : 0.0f;
    }
    return m;
}
