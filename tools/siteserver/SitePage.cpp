#include "tools/siteserver/SitePage.h"

namespace siteserver {

std::string htmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string sitePage(std::string_view title, std::string_view body, bool hebrew) {
    std::string page = hebrew ? "<!DOCTYPE html>\n<html lang=\"he\" dir=\"rtl\">\n"
                              : "<!DOCTYPE html>\n<html lang=\"en\">\n";
    page += "<head>\n<meta charset=\"utf-8\">\n<title>";
    page += htmlEscape(title);
    page +=
        "</title>\n<link rel=\"stylesheet\" href=\"/pages.css\">\n</head>\n<body>\n<div class=\"card\">\n";
    page += body;
    page += "\n</div>\n</body>\n</html>\n";
    return page;
}

} // namespace siteserver
