/*
 * Rewrites an address in a single pass: scheme and host are copied, the rest is escaped byte by
 * byte up to the fragment.
 */
#include "platform/net/RequestUrl.h"

#include "platform/Hex.h"

namespace platform::net {

namespace {

// '%' lies between the limits, so an existing "%20" is not escaped a second time.
bool needsEscape(const unsigned char byte) {
    return byte <= 0x20 || byte >= 0x7F;
}

// Where the path begins: after "scheme://host[:port]", which ends at the first '/', '\', '?' or
// '#'; a URL without "://" is taken whole.
std::size_t pathStart(const std::string& url) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) {
        return 0;
    }
    const std::size_t authorityEnd = url.find_first_of("/\\?#", schemeEnd + 3);
    return authorityEnd == std::string::npos ? url.size() : authorityEnd;
}

} // namespace

std::string requestUrl(const std::string& url) {
    const std::size_t start = pathStart(url);
    const std::size_t fragment = url.find('#', start);
    const std::size_t end = fragment == std::string::npos ? url.size() : fragment;
    const std::size_t query = url.find('?', start);

    std::string result = url.substr(0, start);
    result.reserve(url.size() + 16);
    for (std::size_t i = start; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(url[i]);
        if (byte == '\\' && i < query) {
            result += '/';
        } else if (needsEscape(byte)) {
            result += '%';
            hex::appendByte(result, byte, hex::Case::Upper);
        } else {
            result += url[i];
        }
    }
    return result;
}

} // namespace platform::net
