/*
 * Decides whether a page belongs to the site or to the installation by taking its URL apart as
 * text, without touching the network or the disk. A file: URL is turned into a decoded path and
 * compared with the install folder component by component. Other URLs are reduced to scheme, host
 * and port in one normal form, and the two results are compared field by field. Helpers answer
 * with an empty optional for text they can't parse, and that leads to "no match".
 */
#include "core/web/SiteOrigin.h"

#include "platform/Hex.h"

#include <optional>
#include <string_view>

namespace {

// Kept in comparable form: scheme and host in lower case, port as digits without leading zeros.
// The port is empty when none is written and the scheme is neither http nor https.
struct Origin {
    std::string scheme;
    std::string host;
    std::string port;
};

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// "scheme:" and what follows it, or nothing when url has no scheme.
std::optional<std::pair<std::string, std::string_view>> splitScheme(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) {
            return std::nullopt;
        }
    }
    // The second part is a view into url, so it must not outlive the caller's text.
    return std::pair {lowerCase(url.substr(0, colon)), url.substr(colon + 1)};
}

std::optional<Origin> originOf(std::string_view url) {
    const auto split = splitScheme(url);
    if (!split || !split->second.starts_with("//")) {
        return std::nullopt;
    }
    std::string_view authority = split->second.substr(2);
    // The authority is cut off before "@" is looked for, so an "@" in the path can't move the
    // host: "//one/@two" gives "one".
    authority = authority.substr(0, authority.find_first_of("/?#\\"));
    // Whatever stands before the last "@" is an account, not the host.
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    Origin origin {split->first, {}, {}};
    std::string_view port;
    // A bracketed host has colons of its own, so the port is looked for only after the "]".
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        origin.host = lowerCase(authority.substr(0, close + 1));
        const auto rest = authority.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':')) {
            return std::nullopt;
        }
        port = rest.empty() ? rest : rest.substr(1);
    } else {
        const auto colon = authority.find(':');
        origin.host = lowerCase(authority.substr(0, colon));
        port = colon == std::string_view::npos ? std::string_view {} : authority.substr(colon + 1);
    }
    // A second colon in an unbracketed authority also fails here, because it ends up in port:
    // "a:1:2" gives port "1:2".
    if (origin.host.empty() || port.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    // Ports are compared as text, so "0080" has to become "80"; the size test leaves one digit of
    // "000".
    while (port.size() > 1 && port.front() == '0') {
        port.remove_prefix(1);
    }
    origin.port = port;
    if (origin.port.empty()) {
        origin.port = origin.scheme == "https" ? "443" : origin.scheme == "http" ? "80" : "";
    }
    return origin;
}

std::optional<std::string> percentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // Both hex digits must be there: "%4" at the end of the text fails the whole decoding.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = platform::hex::digitValue(text[i + 1]);
        const int low = platform::hex::digitValue(text[i + 2]);
        // A zero byte is refused because C file functions would end the path at it. "%2F" gives 2
        // * 16 + 15 = 47, a "/".
        if (high < 0 || low < 0 || (high == 0 && low == 0)) {
            return std::nullopt;
        }
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

// The decoded local path of a file: URL ("file:///p", "file://localhost/p" or "file:/p").
std::optional<std::filesystem::path> filePathOf(std::string_view url) {
    const auto split = splitScheme(url);
    if (!split || split->first != "file") {
        return std::nullopt;
    }
    std::string_view rest = split->second;
    // Query and fragment go before decoding, so a "?" written as "%3F" stays part of the file
    // name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        if (slash == std::string_view::npos) {
            return std::nullopt;
        }
        const auto host = lowerCase(rest.substr(0, slash));
        if (!host.empty() && host != "localhost") {
            return std::nullopt;
        }
        // The slash itself stays, which keeps the path absolute for the test below.
        rest.remove_prefix(slash);
    }
    const auto decoded = percentDecoded(rest);
    if (!decoded || !decoded->starts_with('/')) {
        return std::nullopt;
    }
    return std::filesystem::path(*decoded);
}

bool hasParentStep(const std::filesystem::path& path) {
    for (const auto& part : path) {
        if (part == "..") {
            return true;
        }
    }
    return false;
}

bool liesInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // Parent steps are looked for before lexically_normal, which would fold them away. As the path
    // is already decoded, "%2e%2e" is caught as well.
    if (folder.empty() || !folder.is_absolute() || hasParentStep(path) || hasParentStep(folder)) {
        return false;
    }
    const auto normalPath = path.lexically_normal();
    const auto normalFolder = folder.lexically_normal();
    auto p = normalPath.begin();
    for (auto f = normalFolder.begin(); f != normalFolder.end(); ++f) {
        if (f->empty()) { // the trailing separator of "/demo/"
            continue;
        }
        // Whole components are compared, so "/demo2/x" fails against "/demo" at "demo2". A path
        // equal to the folder counts as inside.
        if (p == normalPath.end() || *p != *f) {
            return false;
        }
        ++p;
    }
    return true;
}

} // namespace

bool isSiteOrigin(const std::string& url, const std::string& homeSiteUrl,
                  const std::filesystem::path& installFolder) {
    if (const auto path = filePathOf(url)) {
        return liesInside(*path, installFolder);
    }
    const auto site = originOf(homeSiteUrl);
    const auto page = originOf(url);
    // Both URLs must parse: two that fail don't count as equal.
    return site && page && site->scheme == page->scheme && site->host == page->host &&
           site->port == page->port;
}
