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

namespace {

std::string pageHead(std::string_view title, bool hebrew, std::string_view script) {
    std::string head = hebrew ? "<!DOCTYPE html>\n<html lang=\"he\" dir=\"rtl\">\n"
                              : "<!DOCTYPE html>\n<html lang=\"en\">\n";
    head += "<head>\n<meta charset=\"utf-8\">\n<title>";
    head += htmlEscape(title);
    head += "</title>\n<link rel=\"stylesheet\" href=\"/pages.css\">\n";
    if (!script.empty()) {
        head += "<script>\n";
        head += script;
        head += "\n</script>\n";
    }
    head += "</head>\n";
    return head;
}

} // namespace

std::string sitePage(std::string_view title, std::string_view body, bool hebrew) {
    std::string page = pageHead(title, hebrew, {});
    page += "<body>\n<div class=\"card\">\n";
    page += body;
    page += "\n</div>\n</body>\n</html>\n";
    return page;
}

std::string fittedPage(std::string_view title, std::string_view body, bool hebrew, std::string_view script) {
    std::string page = pageHead(title, hebrew, script);
    page += "<body class=\"fit\">\n<div class=\"card\">\n";
    page += body;
    page += "\n</div>\n</body>\n</html>\n";
    return page;
}

} // namespace siteserver
