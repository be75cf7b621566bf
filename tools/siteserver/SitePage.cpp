/*
 * Builds HTML pages as strings and escapes text for them. pageHead makes everything up to the body
 * for both frames; sitePage and fittedPage differ in the "fit" class and in the latter's own
 * script and style. Only the title is escaped on the way: callers must escape text before placing
 * it in a body, and scriptString serves text that goes into a script.
 */
#include "tools/siteserver/SitePage.h"

namespace siteserver {

// Covers both quote characters, so the result fits quoted attributes as well as element text.
// Other bytes, UTF-8 included, pass through. Escaping twice would turn "&amp;" into "&amp;amp;".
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

// The quotes are part of the result. A raw line break would break a single-quoted literal, so it
// becomes an escape sequence.
std::string scriptString(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        switch (c) {
        case '\'':
        case '\\':
            out += '\\';
            out += c;
            break;
        case '<':
            out += "\\x3c";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    out += "'";
    return out;
}

namespace {

std::string pageHead(std::string_view title, bool hebrew, std::string_view script, std::string_view style) {
    std::string head = hebrew ? "<!DOCTYPE html>\n<html lang=\"he\" dir=\"rtl\">\n"
                              : "<!DOCTYPE html>\n<html lang=\"en\">\n";
    head += "<head>\n<meta charset=\"utf-8\">\n<title>";
    head += htmlEscape(title);
    head += "</title>\n<link rel=\"stylesheet\" href=\"/pages.css\">\n";
    // Script and style are inserted as they are, because escaping would change their code.
    if (!style.empty()) {
        head += "<style>\n";
        head += style;
        head += "\n</style>\n";
    }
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
    std::string page = pageHead(title, hebrew, {}, {});
    page += "<body>\n<div class=\"card\">\n";
    page += body;
    page += "\n</div>\n</body>\n</html>\n";
    return page;
}

std::string fittedPage(std::string_view title, std::string_view body, bool hebrew, std::string_view script,
                       std::string_view style) {
    std::string page = pageHead(title, hebrew, script, style);
    page += "<body class=\"fit\">\n<div class=\"card\">\n";
    page += body;
    page += "\n</div>\n</body>\n</html>\n";
    return page;
}

} // namespace siteserver
