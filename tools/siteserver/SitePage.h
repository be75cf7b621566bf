#pragma once
// The frame of the server's own pages: one small HTML document with the site's stylesheet, in
// English or, for the "h_" pages, Hebrew (right to left).

#include <string>
#include <string_view>

namespace siteserver {

// & < > " ' as entities.
std::string htmlEscape(std::string_view text);

// text as a script string literal in single quotes; "<" escaped too, so that nothing in it can
// end the script element.
std::string scriptString(std::string_view text);

// title is plain text; body is HTML.
std::string sitePage(std::string_view title, std::string_view body, bool hebrew = false);

// A page of the site or the factory as the hub shows it: one card that fits the hub's page area
// without scroll bars. title is plain text, body HTML, script the page's own script and style its
// own style sheet (none when empty), placed in the head.
std::string fittedPage(std::string_view title, std::string_view body, bool hebrew = false,
                       std::string_view script = {}, std::string_view style = {});

// The English or the Hebrew text, as the page's language asks.
inline std::string_view inLanguage(bool hebrew, std::string_view english, std::string_view hebrewText) {
    return hebrew ? hebrewText : english;
}

} // namespace siteserver
