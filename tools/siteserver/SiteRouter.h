#pragma once
// The routes of the server by name, looked up ignoring case: pages ("createWub.asp", also reached
// as "h_createWub.asp" with the Hebrew flag), folders ("GamePics/…") and, last, paths of a shape
// ("<DIRNAME>/Pic<DIRNAME>.gif"). Adding an endpoint is one registration line in SiteRoutes.cpp.

#include "tools/siteserver/SiteRequest.h"
#include "tools/siteserver/SiteResponse.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace siteserver {

class SiteContext;

using SiteHandler = std::function<SiteResponse(const SiteRequest&, SiteContext&)>;

class SiteRouter {
public:
    // name is the page's path below the site ("createWub.asp", "QV_Site/store.htm").
    void page(std::string_view name, SiteHandler handler);
    // Every path below the folder name; the handler finds the remainder in SiteRequest::rest.
    void folder(std::string_view name, SiteHandler handler);
    // Every path for which matches (given the normalised path) is true, tried in the order
    // registered after pages and folders.
    void shape(std::function<bool(std::string_view path)> matches, SiteHandler handler);

    // The handler of request.path, setting request.hebrew and request.rest; null when no route
    // matches (the path may still name a data file).
    const SiteHandler* find(SiteRequest& request) const;

private:
    std::unordered_map<std::string, SiteHandler> m_pages;
    std::unordered_map<std::string, SiteHandler> m_folders;
    std::vector<std::pair<std::function<bool(std::string_view)>, SiteHandler>> m_shapes;
};

} // namespace siteserver
