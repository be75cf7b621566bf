#include "core/math/AngularVec.h"

#include "core/settings/Assertion.h"
#include "core/math/MathConstants.h"
#include "core/math/Matrix4d.h"

#include <algorithm>
#include <cmath>

const AngularVec AngularVec::zero {};

namespace {

Angle& scratchAngle() {
    thread_local Angle scratch;
    scratch = Angle::zero;
    return scratch;
}

} // namespace

Angle& AngularVec::at(int i) {
    if (i < 0 || i > 2) {
        assertionFailed("AngularVec", __LINE__);
        return scratchAngle();
    }
    return m_angles[static_cast<std::size_t>(i)];
}

const Angle& AngularVec::at(int i) const {
    if (i < 0 || i > 2) {
        assertionFailed("AngularVec", __LINE__);
        return scratchAngle();
    }
    return m_angles[static_cast<std::size_t>(i)];
}

AngularVec AngularVec::fromDirectionUp(const Vec3d& up, const Vec3d& direction) {
    const double pitch = std::asin(direction.y);
    const double yaw = std::atan2(direction.x, direction.z);
    const Vec3d n = direction.cross(up);
    Matrix4d r;
    r.rotateX(Angle(pitch));
    r.rotateY(Angle(-yaw));
    const Vec3d w = r.transformPoint(n);
    const double g = std::clamp(-w.x, -1.0, 1.0);
    double roll = std::acos(g);
    if (!(roll >= 0.0 && roll <= math::pi)) {
        assertionFailed("AngularVec", __LINE__);
    }
    if (w.z < 0) {
        roll = -roll;
    }
    return AngularVec(Angle(pitch), Angle(roll), Angle(yaw));
}
