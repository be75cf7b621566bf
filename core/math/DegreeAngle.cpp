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

// Angle's conversion from degrees lives here, with the degrees: Angle needs nothing of this class.
Angle& Angle::fromDegrees(const DegreeAngle& degrees) {
    *this = degrees.toRadians();
    return *this;
}
