/*
 * Converts between the request's spelling of paths and texts and the forms the server compares.
 * normaliseSitePath chains the helpers: decode, unify the slashes, then cut the base path. The
 * work is done on single bytes, so UTF-8 letters pass through lower-casing unchanged and are
 * escaped byte by byte.
 */
#include "tools/siteserver/SitePath.h"

#include <cstdio>

#include "platform/Hex.h"

namespace siteserver {

namespace {

// "/a//b\c" → "/a/b/c", always with a leading '/'.
std::string oneSlashForm(std::string_view path) {
    // Starting with "/" gives out.back() something to read and swallows the path's own leading
    // slashes.
    std::string out = "/";
    for (char c : path) {
        if (c == '\\') {
            c = '/';
        }
        if (c == '/' && out.back() == '/') {
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

std::string percentEscape(std::string_view text, std::string_view alsoPlain) {
    std::string out;
    for (const char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           alsoPlain.find(c) != std::string_view::npos;
        if (plain) {
            out += c;
        } else {
            // Room for "%XX" and the terminating zero. The cast keeps a negative char from being
            // printed as a long value such as FFFFFFD7.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            out += escaped;
        }
    }
    return out;
}

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "%" without two hex digits after it stays as text. Decoded bytes aren't looked at
        // again: "%2541" gives "%41".
        if (text[i] == '%' && i + 2 < text.size() && platform::hex::digitValue(text[i + 1]) >= 0 &&
            platform::hex::digitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(platform::hex::digitValue(text[i + 1]) * 16 +
                                     platform::hex::digitValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string normaliseSitePath(std::string_view rawPath, std::string_view basePath) {
    // Decoding comes first so that "%2F" and "%5C" also count as slashes and are collapsed.
    std::string path = oneSlashForm(percentDecode(rawPath));
    std::string base = oneSlashForm(basePath);
    if (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    // With the base "/dedu", "/Dedu/news.asp" becomes "/news.asp" and "/dedu" becomes "/", while
    // "/deduction" stays, because the character after the prefix isn't "/". An empty base turns
    // into "/" and removes nothing.
    if (base.size() > 1 && path.size() >= base.size() &&
        lowerAscii(path.substr(0, base.size())) == lowerAscii(base) &&
        (path.size() == base.size() || path[base.size()] == '/')) {
        path = path.size() == base.size() ? "/" : path.substr(base.size());
    }
    return path;
}

} // namespace siteserver
