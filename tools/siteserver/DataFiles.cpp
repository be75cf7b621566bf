/*
 * Answers a request path with a file's bytes. DataFolder turns the path into a file on disk,
 * serveFile reads it whole, and the extension decides between a text page and a binary answer.
 */
#include "tools/siteserver/DataFiles.h"

#include "tools/siteserver/SitePath.h"

#include "platform/WholeFile.h"

namespace siteserver {

namespace {

// The text types the site's pages use; anything else is binary.
std::string_view textTypeOf(const std::filesystem::path& file) {
    // Lower-cased first, so "INDEX.HTM" and "index.htm" get the same type.
    const std::string extension = lowerAscii(file.extension().string());
    if (extension == ".htm" || extension == ".html") {
        return "text/html; charset=utf-8";
    }
    if (extension == ".css") {
        return "text/css; charset=utf-8";
    }
    if (extension == ".js") {
        return "text/javascript; charset=utf-8";
    }
    if (extension == ".txt") {
        return "text/plain; charset=utf-8";
    }
    // The empty view is the sign for binary that serveFile tests.
    return {};
}

} // namespace

SiteResponse serveFile(const std::filesystem::path& file) {
    // A file that was indexed but cannot be read now also ends as 404.
    auto bytes = platform::fs::readFile(file.string());
    if (!bytes) {
        return SiteResponse::notFound();
    }
    const std::string_view textType = textTypeOf(file);
    if (textType.empty()) {
        return SiteResponse::binary(std::move(*bytes));
    }
    SiteResponse response = SiteResponse::page(std::move(*bytes));
    // Replaces the type page() chose, so stylesheets and scripts do not go out under it.
    response.contentType = textType;
    return response;
}

SiteResponse serveDataFile(const DataFolder& data, std::string_view relativePath) {
    const auto file = data.find(relativePath);
    return file ? serveFile(*file) : SiteResponse::notFound();
}

} // namespace siteserver
