#pragma once
// An orientation as three Angles: element 0 the pitch (about x), 1 the roll (about z), 2 the yaw
// (about y).

#include "core/math/Angle.h"
#include "core/math/Vec3d.h"

#include <array>

class AngularVec {
public:
    AngularVec() = default;
    // The three Angles are stored as given, without a further wrap.
    AngularVec(const Angle& a, const Angle& b, const Angle& c) : m_angles {a, b, c} {}

    static const AngularVec zero;

    // i must be 0, 1 or 2. Any other index raises the assertion box; if the user ignores it the
    // call works on a scratch Angle, never outside the three elements.
    Angle& at(int i);
    const Angle& at(int i) const;

    // The orientation whose forward is direction, rolled so that up stays as close as possible.
    // Defined in Matrix4d.cpp, so that AngularVec does not depend on Matrix4d.
    static AngularVec fromDirectionUp(const Vec3d& up, const Vec3d& direction);

private:
    std::array<Angle, 3> m_angles {};
};
