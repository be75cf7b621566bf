/*
 * Folds radians by fmod and at most one full turn: 3.5 becomes about -2.783, while -3.5 stays.
 */
#include "core/math/Angle.h"

#include "core/math/MathConstants.h"

#include <cmath>

const Angle Angle::zero {0.0};
const Angle Angle::pi {math::pi};

Angle::Angle(double radians) : m_value(wrap(radians)) {}

double Angle::wrap(double radians) {
    double v = std::fmod(radians, math::twoPi);
    if (v > math::pi) {
        v -= math::twoPi;
    }
    return v;
}

Angle Angle::difference(const Angle& a, const Angle& b) {
    // For 3 and -3 the raw 6 folds to about -0.283, the short way round.
    double d = std::fmod(a.m_value - b.m_value, math::twoPi);
    if (d >= 0 && d > math::pi) {
        d -= math::twoPi;
    }
    if (d < 0 && d < -math::pi) {
        d += math::twoPi;
    }
    return Angle(d);
}
