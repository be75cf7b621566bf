#pragma once
// Constants shared by the angle types. Every angle operation uses pi as the single-precision
// value widened to double, so stored angles and wrap points match the data the program reads.

namespace math {

inline constexpr double pi = 3.1415927410125732;
inline constexpr double twoPi = pi + pi;
inline constexpr double halfTurnDegrees = 180.0;

} // namespace math
