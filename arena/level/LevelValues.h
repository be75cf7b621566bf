#pragma once
// The lenient conversions of the level tables' text values: numbers read like strtol/strtod in the
// C locale whatever the user's locale, flags, blank-separated vectors and "#" standing for ",".

#include "core/math/Vec3d.h"

#include <string>
#include <string_view>

class LevelValues {
public:
    // Leading white space and a sign, then decimal digits up to the first other character; 0
    // without digits ("12abc" is 12, "abc" is 0). Out of range values stop at the int limits.
    static int toInt(std::string_view text);
    // A decimal number with optional fraction and exponent, the same rules otherwise.
    static double toReal(std::string_view text);
    // The same, converted at single precision.
    static float toFloat(std::string_view text);
    // True exactly for "1".
    static bool toFlag(std::string_view text) { return text == "1"; }

    // Up to three single-precision numbers separated by white space, in the order x, y, z, as
    // "%f %f %f" reads them; answers how many were converted. The others stay 0.
    static int scanVector(std::string_view text, Vec3d& vector);
    static Vec3d toVector(std::string_view text);

    // The table format cannot hold a comma: texts write "#" for it.
    static std::string commasFromHashes(std::string text);

private:
    // Reads one number at pos (after white space and an optional sign) into value; advances pos
    // past it. False, with pos unchanged, when no number starts there.
    template <typename Number>
    static bool readNumber(std::string_view text, std::size_t& pos, Number& value);
};
