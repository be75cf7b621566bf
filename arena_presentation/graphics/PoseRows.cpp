/*
 * Turns a pose into a world matrix whose first three rows are the side, up and look axes and whose
 * last row is the position.
 */
#include "arena_presentation/graphics/PoseRows.h"

platform::gfx::Matrix drawnPoseMatrix(const Vec3d& position, const Vec3d& direction, const Vec3d& up,
                                      double scale) {
    // The lengths of the inputs do not matter: direction (0, 0, 5) and up (0, 2, 0) give the
    // identity rows. The two must not be parallel, as their cross product would be zero and leave
    // no side axis. The scale applies to these rows alone, not to the position.
    const Vec3d rows[3] = {up.cross(direction).normalized(), up.normalized(), direction.normalized()};
    platform::gfx::Matrix m;
    for (int r = 0; r < 3; ++r) {
        // A scale of exactly 1.0 leaves the rows as they are.
        const Vec3d row = scale != 1.0 ? rows[r].scale(scale) : rows[r];
        m.m[r][0] = static_cast<float>(row.x);
        m.m[r][1] = static_cast<float>(row.y);
        m.m[r][2] = static_cast<float>(row.z);
        m.m[r][3] = 0.0f;
    }
    m.m[3][0] = static_cast<float>(position.x);
    m.m[3][1] = static_cast<float>(position.y);
    m.m[3][2] = static_cast<float>(position.z);
    m.m[3][3] = 1.0f;
    return m;
}
