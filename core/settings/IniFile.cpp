/*
 * Turns stored settings text into strings, floats, vectors and rectangles, and numbers back into
 * text. The typed reads all go through readString, so they share its length cut, and then consume
 * the value from the front with scanNumber and scanComma in turn. Writes go straight to the bound
 * profile object, and an error code it returns is raised as an Exception.
 */
#include "core/settings/IniFile.h"

#include "core/settings/Exception.h"
#include "core/settings/TextLimit.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <string_view>

namespace {

// The white space that "%f" and "%d" skip in the C locale.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void skipSpace(std::string_view& text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
}

// from_chars takes a '-' but not a '+'; scanf takes either.
bool skipPlus(std::string_view& text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Once the plus is gone, from_chars would accept the '-' of "+-5", so that form and a lone
        // "+" are refused here.
        return !text.empty() && text.front() != '-';
    }
    return true;
}

// One "%f" or "%d" conversion, independent of the process locale.
template <typename Number>
bool scanNumber(std::string_view& text, Number& value) {
    skipSpace(text);
    if (!skipPlus(text)) {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) {
        return false;
    }
    // The view moves past the number only on success, so scanComma sees the very next character:
    // after "3.5" is read as an int it finds '.' and fails.
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

// The ", " between conversions: a comma right after the number, then any white space (which
// the next conversion skips anyway).
bool scanComma(std::string_view& text) {
    if (text.empty() || text.front() != ',') {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

int clampedSum(int a, int b) {
    // Widened before adding because int overflow is undefined: 2147483647 + 10 becomes 2147483657
    // and is clamped back to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

} // namespace

// m_file is built from the member, which declaration order initializes first; the parameter has
// already been moved from by then.
IniFile::IniFile(std::string path) : m_path(std::move(path)), m_file(m_path) {}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& defaultText) const {
    // A present but empty value is returned as it is; only an absent one selects the default,
    // which is cut as well.
    const std::optional<std::string> value = m_file.read(section, key);
    return cutToLength(value ? *value : defaultText, maxValue);
}

double IniFile::readFloat(const std::string& section, const std::string& key, double defaultValue) const {
    const float fallback = static_cast<float>(defaultValue);
    const std::string value = readString(section, key, formatFloat(fallback));
    std::string_view text = value;
    float result = 0;
    return scanNumber(text, result) ? result : fallback;
}

Vec3d IniFile::readVector(const std::string& section, const std::string& key,
                          const Vec3d& defaultValue) const {
    const std::string value = readString(section, key, "");
    std::string_view text = value;
    float x = 0;
    float y = 0;
    float z = 0;
    if (scanNumber(text, x) && scanComma(text) && scanNumber(text, y) && scanComma(text) &&
        scanNumber(text, z)) {
        return {x, y, z};
    }
    return defaultValue;
}

IniFile::Rect IniFile::readRect(const std::string& section, const std::string& key) const {
    const std::string value = readString(section, key, "0,0,0,0");
    std::string_view text = value;
    int numbers[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        if ((i > 0 && !scanComma(text)) || !scanNumber(text, numbers[i])) {
            break;
        }
    }
    // With "10, 20, 5" the loop stops before the fourth number, giving left 10, top 20, right 15
    // and bottom 20.
    return {numbers[0], numbers[1], clampedSum(numbers[0], numbers[2]), clampedSum(numbers[1], numbers[3])};
}

void IniFile::writeString(const std::string& section, const std::string& key, const std::string& value) {
    if (const std::error_code error = m_file.write(section, key, value)) {
        throw Exception::fromSystemCode("WritePrivateProfileString failed. FILE NAME:" + m_path,
                                        error.value());
    }
}

std::string IniFile::formatFloat(double value) {
    // The longest finite double has 309 digits before the point, so with sign, point and six
    // decimals it needs 317 characters.
    char buffer[512];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string IniFile::formatVector(const Vec3d& value) {
    return formatFloat(value.x) + ", " + formatFloat(value.y) + ", " + formatFloat(value.z);
}
