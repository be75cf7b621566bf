/*
 * Turns the text values of the level tables into numbers, vectors and strings without ever
 * reporting an error. The number conversions and the vector scan share one template that reads a
 * number at a position and moves the position on, and the type of the caller's variable selects
 * the parser and its precision. Text without a number becomes 0, and a number out of range becomes
 * a limit, infinity or zero. No state is kept between calls.
 */
#include "arena/level/LevelValues.h"

#include <charconv>
#include <limits>
#include <type_traits>

namespace {

// White space as the C locale's isspace has it; the user's locale never widens it.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// For a number out of range: whether it is too large (strtod gives infinity) rather than too
// small (zero). Compares the decimal exponent of its first significant digit with 0.
bool overflows(std::string_view number) {
    // Worked through: "12.5" counts two digits before the point and gives 2, "0.05" loses one for
    // the zero after the point and gives -1, and "1e400" gives 1 + 400 = 401. Only a result above
    // 0 means too large.
    std::size_t i = number.find_first_not_of("+-");
    long long exponent = 0;
    bool seenPoint = false;
    bool significant = false;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        if (number[i] == '.') {
            seenPoint = true;
        } else if (number[i] != '0' || significant) {
            significant = true;
            if (!seenPoint) {
                ++exponent;
            }
        } else if (seenPoint) {
            --exponent;
        }
    }
    if (i < number.size()) {
        long long written = 0;
        std::size_t at = i + 1;
        if (at < number.size() && number[at] == '+') {
            ++at;
        }
        const auto [ptr, ec] = std::from_chars(number.data() + at, number.data() + number.size(), written);
        // The exponent itself does not fit a long long, so its sign alone decides; the digits
        // before it can no longer matter.
        if (ec == std::errc::result_out_of_range) {
            return number[at] != '-';
        }
        exponent += written;
    }
    return exponent > 0;
}

} // namespace

// Works on a copy of pos, so a failed read leaves the caller's position alone. The character that
// stops the number is not consumed, and the next call starts there.
template <typename Number>
bool LevelValues::readNumber(std::string_view text, std::size_t& pos, Number& value) {
    std::size_t at = pos;
    while (at < text.size() && isBlank(text[at])) {
        ++at;
    }
    // from_chars takes a minus but no plus; "+-1" is no number, as for strtod.
    if (at < text.size() && text[at] == '+') {
        ++at;
        if (at < text.size() && text[at] == '-') {
            return false;
        }
    }
    const char* begin = text.data() + at;
    const char* end = text.data() + text.size();
    std::from_chars_result result {};
    if constexpr (std::is_integral_v<Number>) {
        result = std::from_chars(begin, end, value, 10);
    } else {
        result = std::from_chars(begin, end, value, std::chars_format::general);
    }
    if (result.ec == std::errc::invalid_argument) {
        return false;
    }
    // from_chars leaves value untouched in this case, so it has to be set here; result.ptr already
    // points past the whole number.
    if (result.ec == std::errc::result_out_of_range) {
        // strtol and strtod saturate; the digits are consumed all the same.
        const bool negative = *begin == '-';
        if constexpr (std::is_integral_v<Number>) {
            value = negative ? std::numeric_limits<Number>::min() : std::numeric_limits<Number>::max();
        } else {
            const Number magnitude =
                overflows(std::string_view(begin, static_cast<std::size_t>(result.ptr - begin)))
                    ? std::numeric_limits<Number>::infinity()
                    : Number(0);
            value = negative ? -magnitude : magnitude;
        }
    }
    pos = static_cast<std::size_t>(result.ptr - text.data());
    return true;
}

int LevelValues::toInt(std::string_view text) {
    long long value = 0;
    std::size_t pos = 0;
    if (!readNumber(text, pos, value)) {
        return 0;
    }
    // Reading as long long and clamping afterwards keeps the sign of large values: "3000000000"
    // fits the wider type and comes out as 2147483647.
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

double LevelValues::toReal(std::string_view text) {
    double value = 0;
    std::size_t pos = 0;
    return readNumber(text, pos, value) ? value : 0.0;
}

float LevelValues::toFloat(std::string_view text) {
    // A float variable makes the parser round once, straight to single precision, and puts the
    // range limit there too: "1e39" becomes infinity here but is an ordinary value for toReal.
    float value = 0;
    std::size_t pos = 0;
    return readNumber(text, pos, value) ? value : 0.0f;
}

int LevelValues::scanVector(std::string_view text, Vec3d& vector) {
    double* const components[] = {&vector.x, &vector.y, &vector.z};
    vector = Vec3d();
    std::size_t pos = 0;
    int count = 0;
    for (double* component : components) {
        float value = 0;
        // The first failure ends the scan, since later numbers would land in the wrong component.
        // "1 2 x 4" gives (1, 2, 0) and 2; "1,2,3" stops at the comma and gives 1.
        if (!readNumber(text, pos, value)) {
            break;
        }
        *component = static_cast<double>(value);
        ++count;
    }
    return count;
}

Vec3d LevelValues::toVector(std::string_view text) {
    Vec3d vector;
    // The count is dropped, so callers cannot tell an empty text from "0 0 0"; use scanVector
    // where that matters.
    scanVector(text, vector);
    return vector;
}

std::string LevelValues::commasFromHashes(std::string text) {
    for (char& c : text) {
        if (c == '#') {
            c = ',';
        }
    }
    return text;
}
