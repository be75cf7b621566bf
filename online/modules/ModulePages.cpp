/*
 * Builds and examines addresses as plain text, without touching the disk or the network. A
 * configured start page either passes through unchanged or, once its path part has been checked,
 * is put under the installation folder; the other functions split an address at its "?" or search
 * it for markers. No state is kept, so the order of calls does not matter.
 */
#include "online/modules/ModulePages.h"

#include "core/web/UrlMarkers.h"

#include <algorithm>
#include <cctype>

namespace module_pages {

namespace {

bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // tolower is defined only for EOF and unsigned char values, so a negative char has
               // to be cast first.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Judges the text alone: a leading slash or backslash, a colon as the second character, or a part
// that is exactly ".." counts as leaving. "a..b/c" does not, and neither does an empty path.
bool leavesInstallation(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    if (path[0] == '\\' || path[0] == '/' || (path.size() > 1 && path[1] == ':')) {
        return true;
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = path.find_first_of("/\\", start);
        const std::string part =
            path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") {
            return true;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

bool isUrl(const std::string& address) {
    return startsWithIgnoringCase(address, "http://") || startsWithIgnoringCase(address, "https://") ||
           startsWithIgnoringCase(address, "file:");
}

std::string startAddress(const std::string& page, const std::string& installPath) {
    // The length counts the query too: "a.htm" comes back unchanged, while "a.htm?x=1" gets the
    // installation path.
    if (page.size() < 7 || isUrl(page)) {
        return page;
    }
    // Dots and slashes in a query value must not reject a page, so the check sees just the part
    // before "?".
    const std::string path = page.substr(0, page.find('?'));
    if (leavesInstallation(path)) {
        throw PageOutsideInstallation("The page \"" + path + "\" lies outside the installation");
    }
    return installPath + "\\" + page;
}

std::string starterVariant(const std::string& address) {
    const std::size_t query = address.find('?');
    const std::string path = address.substr(0, query);
    const std::string rest = query == std::string::npos ? std::string() : address.substr(query);
    const std::size_t dot = path.find_last_of('.');
    const std::size_t separator = path.find_last_of("/\\");
    // A dot before the last separator belongs to a folder: "v1.2/start" becomes "v1.2/start-ST",
    // while "a/start.htm?x=1" becomes "a/start-ST.htm?x=1".
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) {
        return path + "-ST" + rest;
    }
    return path.substr(0, dot) + "-ST" + path.substr(dot) + rest;
}

std::string querySeparator(const std::string& address) {
    return containsAfterFirst(address, "?") ? "&" : "?";
}

bool names(const std::string& upperUrl, const std::string& marker) {
    return containsAfterFirst(upperUrl, marker);
}

bool namesAccountMarker(const std::string& upperUrl) {
    return std::any_of(std::begin(accountMarkers), std::end(accountMarkers),
                       [&](const char* marker) { return names(upperUrl, marker); });
}

std::string pageAfterPutParams(const std::string& url) {
    // The position found in the upper-cased copy is used on the original, which relies on both
    // having each character at the same place.
    const std::size_t at = upperCaseUrl(url).find(putParams);
    if (at == std::string::npos) {
        return {};
    }
    return url.substr(at + std::string(putParams).size());
}

} // namespace module_pages
