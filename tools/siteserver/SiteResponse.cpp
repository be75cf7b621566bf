/*
 * Starts each answer as the default 200 HTML page and changes just the fields in which its kind
 * differs, so callers never set a status themselves.
 */
#include "tools/siteserver/SiteResponse.h"

namespace siteserver {

SiteResponse SiteResponse::page(std::string html) {
    SiteResponse response;
    response.body = std::move(html);
    return response;
}

SiteResponse SiteResponse::binary(std::string bytes) {
    SiteResponse response;
    response.body = std::move(bytes);
    response.contentType = "application/octet-stream";
    return response;
}

SiteResponse SiteResponse::redirect(std::string location) {
    SiteResponse response;
    response.status = 302;
    response.location = std::move(location);
    // With body and type both empty, SiteServer::answer sets no content.
    response.contentType.clear();
    return response;
}

SiteResponse SiteResponse::notFound() {
    SiteResponse response;
    response.status = 404;
    response.contentType.clear();
    return response;
}

} // namespace siteserver
