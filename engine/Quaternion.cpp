#include "engine/Quaternion.h"

#include <cmath>

namespace {

// Below this distance from parallel, sin(theta) is too small to divide by: blend linearly.
constexpr double nearlyParallel = 1e-6;

} // namespace

Quaternion Quaternion::fromRotation(const platform::gfx::Vec3f& axis, float angle) {
    const double length =
        std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    if (length == 0.0) {
        return {};
    }
    const double s = std::sin(angle / 2.0) / length;
    return {static_cast<float>(std::cos(angle / 2.0)), static_cast<float>(axis.x * s),
            static_cast<float>(axis.y * s), static_cast<float>(axis.z * s)};
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& b, float u) {
    double cosTheta = double(a.w) * b.w + double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
    // q and -q are the same turn: take the one nearer a so the blend goes the short way.
    double sign = 1.0;
    if (cosTheta < 0.0) {
        cosTheta = -cosTheta;
        sign = -1.0;
    }
    double wa = 1.0 - u;
    double wb = u;
    if (1.0 - cosTheta > nearlyParallel) {
        const double theta = std::acos(std::fmin(cosTheta, 1.0));
        const double sinTheta = std::sin(theta);
        wa = std::sin((1.0 - u) * theta) / sinTheta;
        wb = std::sin(u * theta) / sinTheta;
    }
    wb *= sign;
    return {static_cast<float>(wa * a.w + wb * b.w), static_cast<float>(wa * a.x + wb * b.x),
            static_cast<float>(wa * a.y + wb * b.y), static_cast<float>(wa * a.z + wb * b.z)};
}

platform::gfx::Matrix Quaternion::toMatrix() const {
    const double qw = w, qx = x, qy = y, qz = z;
    const double n = qw * qw + qx * qx + qy * qy + qz * qz;
    platform::gfx::Matrix m;
    if (n == 0.0) {
        return m;
    }
    const double s = 2.0 / n;
    const double xx = qx * qx * s, yy = qy * qy * s, zz = qz * qz * s;
    const double xy = qx * qy * s, xz = qx * qz * s, yz = qy * qz * s;
    const double wx = qw * qx * s, wy = qw * qy * s, wz = qw * qz * s;
    // Row i is where the unit vector i goes: p' = p * M.
    m.m[0][0] = static_cast<float>(1.0 - yy - zz);
    m.m[0][1] = static_cast<float>(xy + wz);
    m.m[0][2] = static_cast<float>(xz - wy);
    m.m[1][0] = static_cast<float>(xy - wz);
    m.m[1][1] = static_cast<float>(1.0 - xx - zz);
    m.m[1][2] = static_cast<float>(yz + wx);
    m.m[2][0] = static_cast<float>(xz + wy);
    m.m[2][1] = static_cast<float>(yz - wx);
    m.m[2][2] = static_cast<float>(1.0 - xx - yy);
    return m;
}
