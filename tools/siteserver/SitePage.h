#pragma once
// The frame of the server's own pages: one small HTML document with the site's stylesheet, in
// English or, for the "h_" pages, Hebrew (right to left).

#include <string>
#include <string_view>

namespace siteserver {

// & < > " ' as entities.
std::string htmlEscape(std::string_view text);

// title is plain text; body is HTML.
std::string sitePage(std::string_view title, std::string_view body, bool hebrew = false);

} // namespace siteserver
