#pragma once
// The fields of one script line read by a scanf-style format ("%f", "%d", "%s", blanks and
// literal characters), in the C locale whatever locale the toolkit has set.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

class ScriptFields {
public:
    // Scans like sscanf: a blank in the format skips any run of white space (or none); "%d" and
    // "%f" skip white space and read a number ("%d" on "2.5" takes 2 and leaves ".5"); "%s" skips
    // white space and takes the characters up to the next one; any other character must come
    // next. Scanning stops at the first mismatch or at the end of the line; text after the last
    // field is not looked at.
    ScriptFields(std::string_view line, std::string_view format);

    // The fields matched, in order.
    int count() const { return static_cast<int>(m_values.size()); }
    // Whether every field the format names was matched; a script line is bad otherwise.
    bool complete() const { return count() == m_wanted; }

    // The field at index as the format read it; asking for another kind is a programming error
    // (std::bad_variant_access).
    // "%f" reads a single-precision number, as the settings files were written for.
    double number(int index) const { return std::get<double>(m_values.at(index)); }
    int integer(int index) const { return std::get<int>(m_values.at(index)); }
    const std::string& text(int index) const { return std::get<std::string>(m_values.at(index)); }

private:
    std::vector<std::variant<int, double, std::string>> m_values;
    int m_wanted {0};
};
