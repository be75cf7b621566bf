/*
 * Gives index-checked access to the three angles, diverting a bad index to a spare one.
 */
#include "core/math/AngularVec.h"

#include "core/settings/Assertion.h"

const AngularVec AngularVec::zero {};

namespace {

Angle& scratchAngle() {
    thread_local Angle scratch;
    // Reset on each call, so a value written through an earlier bad index does not show up later.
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
