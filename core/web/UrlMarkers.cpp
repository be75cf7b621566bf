/*
 * Searches from index 1: "#GO" is found in "x#GO" but not in "#GO", and a URL under two characters
 * never matches.
 */
#include "core/web/UrlMarkers.h"

bool containsAfterFirst(std::string_view url, std::string_view marker) {
    if (url.size() < 2) {
        return false;
    }
    return url.find(marker, 1) != std::string_view::npos;
}

std::string upperCaseUrl(std::string_view url) {
    std::string upper(url);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}
