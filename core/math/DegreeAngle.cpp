#include "core/math/DegreeAngle.h"

#include "core/math/MathConstants.h"

#include <cmath>

DegreeAngle::DegreeAngle(double degrees) : m_value(wrap(degrees)) {}

double DegreeAngle::wrap(double degrees) {
    double v = std::fmod(degrees, 2 * math::halfTurnDegrees);
    if (v > math::halfTurnDegrees) {
        v -= 2 * math::halfTurnDegrees;
    }
    return v;
}

Angle DegreeAngle::toRadians() const {
    return Angle(math::pi * m_value / math::halfTurnDegrees);
}
