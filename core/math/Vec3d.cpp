/*
 * Defines the shared axis constants and the vector operations that need a square root or
 * trigonometry; the rest is inline in the header.
 */
#include "core/math/Vec3d.h"

#include "core/math/Angle.h"

#include <cmath>

const Vec3d Vec3d::yAxis {0, 1, 0};
const Vec3d Vec3d::upAxis {0, 1, 0};
const Vec3d Vec3d::zAxis {0, 0, 1};
const Vec3d Vec3d::zero {0, 0, 0};

double Vec3d::length() const {
    return std::sqrt(lengthSquared());
}

Vec3d normalizedOr(const Vec3d& v, const Vec3d& fallback) {
    return v.lengthSquared() == 0 ? fallback : v.normalized();
}

Vec3d Vec3d::normalized() const {
    const double len = length();
    if (len == 0.0) {
        return *this;
    }
    return scale(1.0 / len);
}

Vec3d rotateAboutAxis(const Vec3d& v, const Vec3d& axis, const Angle& angle) {
    const double theta = angle.radians();
    // With axis of length 1 this is the part of v along it, which the turn leaves unchanged.
    const Vec3d parallel = axis.scale(v.dot(axis));
    const Vec3d perpendicular = v.subtract(parallel);
    return parallel.add(perpendicular.scale(std::cos(theta))).add(axis.cross(v).scale(std::sin(theta)));
}
