/*
 * Prepares what the lobby hands to its page: script calls as text, file paths with forward
 * slashes, and two checks on Hebrew text made directly on the UTF-8 bytes. The path functions
 * switch the slashes before resolving, so both separators are accepted.
 */
#include "arena/lobby/LobbyRows.h"

#include "platform/FileSystem.h"

#include <algorithm>

namespace lobby_pages {

namespace {

std::string slashed(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

} // namespace

// Every argument goes through jsQuote, and commas stand only between arguments; an empty list
// gives "name()".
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
    // An empty folder gets no slash, which would otherwise turn the relative path into one from
    // the root.
    if (!base.empty() && base.back() != '/') {
        base += '/';
    }
    const std::string resolved = platform::fs::resolvePath(base + slashed(relative));
    const std::string resolvedBase = platform::fs::resolvePath(base);
    if (resolved.rfind(resolvedBase, 0) == 0) {
        std::string rest = resolved.substr(resolvedBase.size());
        // The resolved base may come back without its final slash, so a leftover one is removed to
        // keep the result relative.
        if (!rest.empty() && rest.front() == '/') {
            rest.erase(0, 1);
        }
        return rest;
    }
    // A path that resolves outside the folder, for instance through "..", is returned unresolved
    // with only its slashes switched.
    return slashed(relative);
}

bool mixesHebrewAndLatin(const std::string& text) {
    // The Hebrew letters are the UTF-8 pairs D7 90 to D7 AA; U+0041 to U+007F are single bytes, which
    // never occur inside a longer sequence.
    bool hebrew = false;
    bool latin = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A last byte has no successor and is paired with 0, so a cut-off letter does not count as
        // Hebrew.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        hebrew = hebrew || (byte == 0xD7 && next >= 0x90 && next <= 0xAA);
        latin = latin || (byte >= 0x41 && byte <= 0x7F);
    }
    return hebrew && latin;
}

std::string withoutLeadingHe(const std::string& name) {
    // U+05D4 in UTF-8.
    if (name.size() >= 2 && static_cast<unsigned char>(name[0]) == 0xD7 &&
        static_cast<unsigned char>(name[1]) == 0x94) {
        // Drops two bytes, which is one letter, and only once; a name of just that letter becomes
        // empty.
        return name.substr(2);
    }
    return name;
}

} // namespace lobby_pages
