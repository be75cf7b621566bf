/*
 * Files pages and folders under lower-cased names without leading slashes, and shapes in a list.
 * Registration and lookup build the key the same way, so the letter case of a page or folder name
 * does not matter. A lookup goes from the exact page to the page without "h_", then the folder,
 * then the shapes, and the first match wins.
 */
#include "tools/siteserver/SiteRouter.h"

#include "tools/siteserver/SitePath.h"

namespace siteserver {

namespace {

constexpr std::string_view hebrewPrefix = "h_";

std::string routeKey(std::string_view name) {
    while (!name.empty() && name.front() == '/') {
        name.remove_prefix(1);
    }
    return lowerAscii(name);
}

} // namespace

void SiteRouter::page(std::string_view name, SiteHandler handler) {
    m_pages[routeKey(name)] = std::move(handler);
}

void SiteRouter::folder(std::string_view name, SiteHandler handler) {
    m_folders[routeKey(name)] = std::move(handler);
}

void SiteRouter::shape(std::function<bool(std::string_view path)> matches, SiteHandler handler) {
    m_shapes.emplace_back(std::move(matches), std::move(handler));
}

// The pointer leads into the router's own storage; registering another shape can move the stored
// shapes.
const SiteHandler* SiteRouter::find(SiteRequest& request) const {
    const std::string key = routeKey(request.path);
    if (const auto it = m_pages.find(key); it != m_pages.end()) {
        return &it->second;
    }
    // "h_" before the last component: "/h_createWub.asp", "/QV_Site/h_page.asp".
    const std::size_t nameStart = key.rfind('/') + 1;
    // Without a slash nameStart is 0, as npos + 1 wraps round. "qv_site/h_page.asp" has nameStart
    // 8 and becomes "qv_site/page.asp".
    if (key.compare(nameStart, hebrewPrefix.size(), hebrewPrefix) == 0) {
        const std::string plain = key.substr(0, nameStart) + key.substr(nameStart + hebrewPrefix.size());
        if (const auto it = m_pages.find(plain); it != m_pages.end()) {
            request.hebrew = true;
            return &it->second;
        }
    }
    const std::size_t slash = key.find('/');
    // For "/GamePics/Kiwi/GamePic.gif" the key has 25 characters and its slash at 8, so rest is
    // the last 16 of the path.
    if (slash != std::string::npos) {
        if (const auto it = m_folders.find(key.substr(0, slash)); it != m_folders.end()) {
            // The same length in any case: the remainder keeps the request's spelling.
            request.rest = request.path.substr(request.path.size() - (key.size() - slash - 1));
            return &it->second;
        }
    }
    for (const auto& [matches, handler] : m_shapes) {
        if (matches(request.path)) {
            return &handler;
        }
    }
    return nullptr;
}

} // namespace siteserver
