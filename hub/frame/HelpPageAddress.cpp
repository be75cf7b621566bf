/*
 * Joins a base site, a page and, for the home site alone, a query with the user's id into one
 * address string.
 */
#include "hub/frame/HelpPageAddress.h"

#include "platform/Hex.h"

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

} // namespace

std::string percentEncodeQueryValue(const std::string& value) {
    std::string coded;
    // Three characters per byte is the worst case, so the string grows without a second
    // allocation.
    coded.reserve(value.size() * 3);
    for (const char c : value) {
        // The cast keeps bytes above 127 from turning negative where char is signed.
        const auto byte = static_cast<unsigned char>(c);
        if (unreserved(byte)) {
            coded += c;
        } else {
            coded += '%';
            platform::hex::appendByte(coded, byte, platform::hex::Case::Upper);
        }
    }
    return coded;
}

std::string helpPageAddress(const HelpPageSource& source) {
    std::string base = source.fromCd ? source.localSitePath : source.homeSiteUrl;
    // A user id of "a b" gives "?u_id=a%20b"; a local page takes no query.
    const std::string query =
        source.fromCd ? std::string() : "?u_id=" + percentEncodeQueryValue(source.userId);
    // The site server takes "\" as a path separator, as it always has.
    if (base.empty() || base.back() != '\\') {
        base += '\\';
    }
    const std::string page = source.helpPage.empty() ? std::string(defaultHelpPage) : source.helpPage;
    return base + page + query;
}
