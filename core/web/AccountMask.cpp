/*
 * Copies a URL character by character and, right after each "?" or "&", checks whether a listed
 * key follows; if so, it keeps the key and puts a fixed mask in place of the value, so
 * "?a=1&PWD=xy&b=2" becomes "?a=1&PWD=****&b=2".
 */
#include "core/web/AccountMask.h"

#include <array>
#include <string_view>

namespace {

constexpr const char* passwordMask = "****";
// "pass" is the stand-in site's own key for the password in the sign-up's last address.
constexpr std::array<std::string_view, 5> passwordKeys {"password", "pwd", "ssma", "u_pass", "pass"};

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only text is lowered, so prefix must already be lower case, as the entries of passwordKeys are.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[i]) != prefix[i]) {
            return false;
        }
    }
    return true;
}

bool endsValue(char c) {
    return c == '&' || c == '?' || c == '#' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' ||
           c == '\'';
}

} // namespace

std::string maskAccountInUrl(const std::string& url) {
    std::string masked;
    masked.reserve(url.size());
    std::size_t i = 0;
    while (i < url.size()) {
        const char c = url[i];
        masked += c;
        ++i;
        if (c != '?' && c != '&') {
            continue;
        }
        const std::string_view rest = std::string_view(url).substr(i);
        for (const std::string_view key : passwordKeys) {
            // The "=" must follow the key at once: "passage=" begins with "pass" but is not
            // masked.
            if (startsWithIgnoringCase(rest, key) && rest.size() > key.size() && rest[key.size()] == '=') {
                masked.append(url, i, key.size() + 1);
                i += key.size() + 1;
                // The ending character is left for the outer loop, which copies it and, after "&"
                // or "?", looks for the next key.
                while (i < url.size() && !endsValue(url[i])) {
                    ++i;
                }
                masked += passwordMask;
                break;
            }
        }
    }
    return masked;
}
