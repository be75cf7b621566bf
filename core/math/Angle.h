#pragma once
// An angle in radians, wrapped into (-2pi, pi] on construction (fmod keeps the sign, so values
// between -2pi and -pi stay negative; stored data relies on exactly this range).

class DegreeAngle;

class Angle {
public:
    Angle() = default;
    explicit Angle(double radians);

    static const Angle zero;
    static const Angle pi;

    // Stores the value as given, without wrapping.
    void setRaw(double radians) { m_value = radians; }
    double radians() const { return m_value; }
    Angle copy() const { return *this; }
    bool equals(const Angle& other) const { return m_value == other.m_value; }
    Angle divide(double d) const { return Angle(m_value / d); }
    Angle negate() const { return Angle(-m_value); }
    // a - b folded into [-pi, pi].
    static Angle difference(const Angle& a, const Angle& b);
    // Defined in DegreeAngle.cpp, so that Angle does not depend on DegreeAngle.
    Angle& fromDegrees(const DegreeAngle& degrees);

    static double wrap(double radians);

private:
    double m_value {0};
};
