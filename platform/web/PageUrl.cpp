// pageUrlFor: the URL navigate goes to for an address (declared in PageWindow.h).

#include "platform/FileSystem.h"
#include "platform/web/PageWindow.h"

#include <array>
#include <filesystem>

namespace platform::web {

namespace {

constexpr std::array<std::string_view, 5> webSchemes {"http:", "https:", "file:", "about:", "data:"};

bool isWebUrl(const std::string& address) {
    for (const auto scheme : webSchemes) {
        if (address.size() >= scheme.size() &&
            fs::equalsIgnoringCase(address.substr(0, scheme.size()), std::string(scheme))) {
            return true;
        }
    }
    return false;
}

// Keeps what a URL path may hold as it stands and percent-encodes every other byte (UTF-8 text
// byte by byte, so the browser decodes the same name back).
std::string encodePath(const std::string& path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') ||
                           std::string_view("/-._~!$&'()*+,;=:@").find(c) != std::string_view::npos;
        if (plain) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
}

} // namespace

std::string pageUrlFor(const std::string& address) {
    if (isWebUrl(address)) {
        return address;
    }
    // Nothing to show: an empty page rather than the working folder's listing.
    if (address.empty()) {
        return "about:blank";
    }
    const auto mark = address.find('?');
    std::string path = address.substr(0, mark);
    for (auto& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    const std::string resolved = fs::resolvePath(path);
    const std::string absolute = std::filesystem::absolute(resolved).lexically_normal().string();
    std::string url = "file://" + encodePath(absolute);
    if (mark != std::string::npos) {
        url += address.substr(mark);
    }
    return url;
}

} // namespace platform::web
