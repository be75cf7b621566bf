#pragma once
// Access to one settings file: strings, numbers, "%f, %f, %f" vectors and "%d, %d, %d, %d"
// rectangles with defaults, and string writes. Numbers are read and written in the C locale.

#include "core/math/Vec3d.h"
#include "platform/PrivateProfile.h"

#include <string>

class IniFile {
public:
    // One read gives at most this many characters.
    static constexpr std::size_t maxValue = 1023;

    struct Rect {
        int left {0};
        int top {0};
        int right {0};
        int bottom {0};
        bool operator==(const Rect&) const = default;
    };

    // Binds to the file (any separators and letter case); nothing is read yet.
    explicit IniFile(std::string path);

    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultText) const;
    // The value parsed as a single-precision "%f" number; the default (reduced to single
    // precision) when the key is missing or its value does not begin with a number.
    double readFloat(const std::string& section, const std::string& key, double defaultValue) const;
    // "x, y, z" (spaces optional after the commas); the default unless all three parse.
    Vec3d readVector(const std::string& section, const std::string& key, const Vec3d& defaultValue) const;
    // "x, y, width, height" as left, top, right = x + width, bottom = y + height. Numbers after
    // the first one that does not parse count as 0; a missing key gives the empty rectangle.
    Rect readRect(const std::string& section, const std::string& key) const;

    // Throws Exception when the file cannot be written (missing folder, read-only file, or a
    // value with a line break, which would change other lines).
    void writeString(const std::string& section, const std::string& key, const std::string& value);

    const std::string& getFileName() const { return m_path; }

    // "%f" and "%f, %f, %f" in the C locale, for callers that store numbers.
    static std::string formatFloat(double value);
    static std::string formatVector(const Vec3d& value);

private:
    std::string m_path;
    platform::PrivateProfile m_file;
};
