#pragma once
// An angle in degrees, wrapped into (-360, 180] on construction.

#include "core/math/Angle.h"

class DegreeAngle {
public:
    DegreeAngle() = default;
    explicit DegreeAngle(double degrees);

    double degrees() const { return m_value; }
    Angle toRadians() const;

    static double wrap(double degrees);

private:
    double m_value {0};
};
