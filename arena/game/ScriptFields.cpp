/*
 * Scans one text line against a scanf-style format and keeps the matched values in order. The
 * constructor walks the format once, holding a position in the line; the readers below it move
 * that position only when they succeed. A line that does not fit simply ends the scan early, and
 * complete() shows it by comparing the values kept with the '%' signs counted up front. A format
 * that cannot be understood throws std::logic_error instead.
 */
#include "arena/game/ScriptFields.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

// White space as the C locale has it.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::size_t skipBlanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && isBlank(text[pos])) {
        ++pos;
    }
    return pos;
}

// from_chars takes a minus but no plus; a plus is stepped over here, so long as no second sign
// follows it.
std::optional<std::size_t> afterPlus(std::string_view line, std::size_t pos) {
    if (pos < line.size() && line[pos] == '+') {
        ++pos;
        // Without this check "+-5" would pass as -5, because from_chars accepts the minus after
        // the skipped plus.
        if (pos < line.size() && (line[pos] == '+' || line[pos] == '-')) {
            return std::nullopt;
        }
    }
    return pos;
}

// A decimal integer at pos; one past the range gives the nearest int, as the digits are still
// the number the author meant.
std::optional<int> readInteger(std::string_view line, std::size_t& pos) {
    const std::optional<std::size_t> start = afterPlus(line, pos);
    if (!start) {
        return std::nullopt;
    }
    const char* first = line.data() + *start;
    const char* last = line.data() + line.size();
    // Read wider than int so that a value such as 3000000000 still parses and is clamped to
    // 2147483647 below.
    long long value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (end == first) {
        return std::nullopt;
    }
    pos = static_cast<std::size_t>(end - line.data());
    constexpr long long lowest = std::numeric_limits<int>::min();
    constexpr long long highest = std::numeric_limits<int>::max();
    // Past long long, from_chars leaves value at 0 but moves end over the digits, so the sign has
    // to come from the text.
    if (error == std::errc::result_out_of_range) {
        return *first == '-' ? static_cast<int>(lowest) : static_cast<int>(highest);
    }
    return static_cast<int>(value < lowest ? lowest : (value > highest ? highest : value));
}

// A single-precision number at pos; one that a float cannot hold is a mismatch.
std::optional<double> readNumber(std::string_view line, std::size_t& pos) {
    const std::optional<std::size_t> start = afterPlus(line, pos);
    if (!start) {
        return std::nullopt;
    }
    const char* first = line.data() + *start;
    const char* last = line.data() + line.size();
    float value = 0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    // The error needs its own test: for "1e50" end has moved although no float was stored.
    if (end == first || error != std::errc()) {
        return std::nullopt;
    }
    pos = static_cast<std::size_t>(end - line.data());
    return value;
}

} // namespace

ScriptFields::ScriptFields(std::string_view line, std::string_view format)
    : m_wanted(static_cast<int>(std::count(format.begin(), format.end(), '%'))) {
    std::size_t pos = 0;
    for (std::size_t f = 0; f < format.size(); ++f) {
        const char wanted = format[f];
        if (isBlank(wanted)) {
            pos = skipBlanks(line, pos);
            continue;
        }
        if (wanted != '%') {
            // A literal that fails after the last field still leaves complete() true, since only
            // '%' fields are counted.
            if (pos >= line.size() || line[pos] != wanted) {
                return;
            }
            ++pos;
            continue;
        }
        if (++f >= format.size()) {
            throw std::logic_error("ScriptFields: format ends in %");
        }
        // Blanks are skipped before every conversion but not before a literal: "%f,%s" takes "2.5,
        // Name" and rejects "2.5 ,Name". The end test below also means that "%s" never yields an
        // empty string.
        pos = skipBlanks(line, pos);
        if (pos >= line.size()) {
            return;
        }
        switch (format[f]) {
        case 'd': {
            const std::optional<int> value = readInteger(line, pos);
            if (!value) {
                return;
            }
            m_values.emplace_back(*value);
            break;
        }
        case 'f': {
            const std::optional<double> value = readNumber(line, pos);
            if (!value) {
                return;
            }
            m_values.emplace_back(*value);
            break;
        }
        case 's': {
            const std::size_t start = pos;
            while (pos < line.size() && !isBlank(line[pos])) {
                ++pos;
            }
            m_values.emplace_back(std::string(line.substr(start, pos - start)));
            break;
        }
        default:
            throw std::logic_error(std::string("ScriptFields: no conversion %") + format[f]);
        }
    }
}
