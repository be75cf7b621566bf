#pragma once
// What a route answers, before it is written to the connection: a page, binary bytes, a redirect
// or "not found".

#include <string>

namespace siteserver {

struct SiteResponse {
    int status {200};
    std::string body;
    std::string contentType {"text/html; charset=utf-8"};
    // The target of a redirect (status 302).
    std::string location;

    static SiteResponse page(std::string html);
    // application/octet-stream (every answer is sent with Cache-Control: no-store).
    static SiteResponse binary(std::string bytes);
    static SiteResponse redirect(std::string location);
    // 404 with no body.
    static SiteResponse notFound();
};

} // namespace siteserver
