/*
 * Builds and changes matrices for row vectors. Turns, moves and scales rewrite whole rows in
 * place, which equals multiplying on the left, so the operation called last is the first to act on
 * a point. The conversions between AngularVec and matrix rest on this order and on the signs
 * chosen in the three axis turns, so these must change together.
 */
#include "core/math/Matrix4d.h"

#include "core/math/Angle.h"
#include "core/math/AngularVec.h"
#include "core/math/MathConstants.h"
#include "core/math/Placement.h"
#include "core/settings/Assertion.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Turns two rows into each other by (c, s) over all four columns, reading only the old rows:
// with firstGetsPlus, first := c*first + s*second and second := c*second - s*first;
// otherwise the signs of the s terms swap.
void mixRows(std::array<double, 16>& m, int first, int second, double c, double s, bool firstGetsPlus) {
    for (int col = 0; col < 4; ++col) {
        const double r1 = m[first * 4 + col];
        const double r2 = m[second * 4 + col];
        if (firstGetsPlus) {
            m[first * 4 + col] = c * r1 + s * r2;
            m[second * 4 + col] = c * r2 - s * r1;
        } else {
            m[first * 4 + col] = c * r1 - s * r2;
            m[second * 4 + col] = c * r2 + s * r1;
        }
    }
}

} // namespace

Matrix4d& Matrix4d::setIdentity() {
    m.fill(0.0);
    m[0] = m[5] = m[10] = m[15] = 1.0;
    return *this;
}

void Matrix4d::setRow(int row, const Vec3d& v, double w) {
    m[row * 4 + 0] = v.x;
    m[row * 4 + 1] = v.y;
    m[row * 4 + 2] = v.z;
    m[row * 4 + 3] = w;
}

Matrix4d Matrix4d::fromTranslation(const Vec3d& v) {
    Matrix4d r;
    r.setRow(3, v, 1.0);
    return r;
}

Matrix4d Matrix4d::fromTwoAxes(const Vec3d& forward, const Vec3d& up) {
    // Both vectors are stored as given, so they must be perpendicular and of unit length for the
    // result to be a pure rotation.
    return fromAxes(up.cross(forward), up, forward);
}

Matrix4d Matrix4d::fromAxes(const Vec3d& a, const Vec3d& b, const Vec3d& c) {
    Matrix4d r;
    r.setRow(0, a, 0.0);
    r.setRow(1, b, 0.0);
    r.setRow(2, c, 0.0);
    r.setRow(3, Vec3d::zero, 1.0);
    return r;
}

Matrix4d Matrix4d::fromAngularVec(const AngularVec& av) {
    Matrix4d r;
    // Pitch and roll are negated to fit the signs of rotateX and rotateZ: a positive pitch then
    // raises the forward axis, whose y becomes sin(pitch).
    r.rotate(AngularVec(av.at(0).negate(), av.at(1).negate(), av.at(2)));
    return r;
}

Matrix4d Matrix4d::fromPlacement(const Placement& p) {
    return fromAngularVec(p.orientation());
}

Matrix4d& Matrix4d::translate(double x, double y, double z) {
    for (int col = 0; col < 4; ++col) {
        // Adds the matrix's own axes to row 3. After a quarter turn of yaw the forward row is (1,
        // 0, 0), so translate(0, 0, 5) moves by 5 along x.
        m[12 + col] += x * m[col] + y * m[4 + col] + z * m[8 + col];
    }
    return *this;
}

Matrix4d& Matrix4d::rotateX(const Angle& a) {
    mixRows(m, 1, 2, std::cos(a.radians()), std::sin(a.radians()), true);
    return *this;
}

Matrix4d& Matrix4d::rotateY(const Angle& a) {
    // The sign is opposite to the other two turns, so a positive yaw swings forward towards the
    // right axis: (sin, 0, cos) from identity.
    mixRows(m, 0, 2, std::cos(a.radians()), std::sin(a.radians()), false);
    return *this;
}

Matrix4d& Matrix4d::rotateZ(const Angle& a) {
    mixRows(m, 0, 1, std::cos(a.radians()), std::sin(a.radians()), true);
    return *this;
}

Matrix4d& Matrix4d::scale(double x, double y, double z) {
    for (int col = 0; col < 4; ++col) {
        m[col] *= x;
        m[4 + col] *= y;
        m[8 + col] *= z;
    }
    return *this;
}

Matrix4d& Matrix4d::rotate(const AngularVec& av) {
    // Yaw is applied first and so ends up innermost: a point is rolled, then pitched, then yawed.
    rotateY(av.at(2));
    rotateX(av.at(0));
    rotateZ(av.at(1));
    return *this;
}

Matrix4d& Matrix4d::transpose() {
    for (int i = 0; i < 4; ++i) {
        // Starting above the diagonal swaps each pair once; starting at 0 would swap every pair
        // back.
        for (int j = i + 1; j < 4; ++j) {
            std::swap(m[i * 4 + j], m[j * 4 + i]);
        }
    }
    return *this;
}

Vec3d Matrix4d::transformPoint(const Vec3d& p) const {
    return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
            p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

// AngularVec's conversion from a direction lives here, with the matrix it turns the direction by:
// AngularVec needs nothing of Matrix4d.
AngularVec AngularVec::fromDirectionUp(const Vec3d& up, const Vec3d& direction) {
    // direction must have unit length: asin gives NaN for a y outside [-1, 1].
    const double pitch = std::asin(direction.y);
    const double yaw = std::atan2(direction.x, direction.z);
    const Vec3d n = direction.cross(up);
    Matrix4d r;
    // Called in this order, the matrix first undoes the yaw and then the pitch, which carries
    // direction onto +z.
    r.rotateX(Angle(pitch));
    r.rotateY(Angle(-yaw));
    const Vec3d w = r.transformPoint(n);
    // With direction +z and up +y, w.x is -1, so g is 1 and the roll 0. The clamp keeps rounding
    // from pushing g outside the domain of acos.
    const double g = std::clamp(-w.x, -1.0, 1.0);
    double roll = std::acos(g);
    // Written as a negated range test so that NaN, which fails every comparison, raises the
    // assertion.
    if (!(roll >= 0.0 && roll <= math::pi)) {
        assertionFailed("AngularVec", __LINE__);
    }
    if (w.z < 0) {
        roll = -roll;
    }
    return AngularVec(Angle(pitch), Angle(roll), Angle(yaw));
}
