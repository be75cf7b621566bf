#include "arena/lobby/LobbyRows.h"

#include "platform/FileSystem.h"

#include <algorithm>

namespace lobby_pages {

namespace {

// The code points of UTF-8 text; a stray byte counts as itself.
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t point = byte;
        if (byte >= 0xF0) {
            extra = 3;
            point = byte & 0x07;
        } else if (byte >= 0xE0) {
            extra = 2;
            point = byte & 0x0F;
        } else if (byte >= 0xC0) {
            extra = 1;
            point = byte & 0x1F;
        }
        if (extra != 0 && i + extra >= text.size()) {
            points.push_back(byte);
            ++i;
            continue;
        }
        for (int k = 1; k <= extra; ++k) {
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        points.push_back(point);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return points;
}

std::string slashed(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

} // namespace

std::string statement(const std::string& function, const std::vector<std::string>& arguments) {
    std::string text = function + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        text += (i == 0 ? "" : ",") + jsQuote(arguments[i]);
    }
    return text + ")";
}

std::string spacedStatement(const std::string& function, const std::string& argument) {
    return function + "( " + jsQuote(argument) + " )";
}

std::string toPagePath(const std::string& path) {
    return platform::fs::resolvePath(slashed(path));
}

std::string toRelativePagePath(const std::string& relative, const std::string& folder) {
    std::string base = slashed(folder);
    if (!base.empty() && base.back() != '/') {
        base += '/';
    }
    const std::string resolved = platform::fs::resolvePath(base + slashed(relative));
    const std::string resolvedBase = platform::fs::resolvePath(base);
    if (resolved.rfind(resolvedBase, 0) == 0) {
        std::string rest = resolved.substr(resolvedBase.size());
        if (!rest.empty() && rest.front() == '/') {
            rest.erase(0, 1);
        }
        return rest;
    }
    return slashed(relative);
}

bool mixesHebrewAndLatin(const std::string& text) {
    bool hebrew = false;
    bool latin = false;
    for (const char32_t point : codePoints(text)) {
        hebrew = hebrew || (point >= 0x05D0 && point <= 0x05EA);
        latin = latin || (point >= 0x41 && point <= 0x7F);
    }
    return hebrew && latin;
}

std::string withoutLeadingHe(const std::string& name) {
    // U+05D4 in UTF-8.
    if (name.size() >= 2 && static_cast<unsigned char>(name[0]) == 0xD7 &&
        static_cast<unsigned char>(name[1]) == 0x94) {
        return name.substr(2);
    }
    return name;
}

} // namespace lobby_pages
