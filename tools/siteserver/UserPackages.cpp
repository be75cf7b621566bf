/*
 * Answers a request for one package of one user. serveUserPackage cuts the rest of the path at its
 * first slash, has factoryFolderUser turn the folder part into an account id, tests the file part
 * with isPackageName, and then lists that account's folder for a match. The requested name is
 * compared with the names found there and is not itself joined to a path.
 */
#include "tools/siteserver/UserPackages.h"

#include "tools/siteserver/DataFiles.h"
#include "tools/siteserver/SitePath.h"

namespace siteserver {

namespace {

// Gives -1 for anything but a hex digit, which the decoder uses to tell a coded byte from a plain
// space.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// "1 D7 90+x" → "\xD7\x90 x": the URL coder's output with "%" as a space, after the leading "1".
std::string decodeHebrewFolder(std::string_view coded) {
    std::string plain;
    for (std::size_t i = 0; i < coded.size(); ++i) {
        // With " D7" at i = 0 the digits give 13 * 16 + 7 = 215, the byte 0xD7, and i skips both
        // of them. A space without two hex digits after it stays a space.
        if (coded[i] == ' ' && i + 2 < coded.size() && hexValue(coded[i + 1]) >= 0 &&
            hexValue(coded[i + 2]) >= 0) {
            plain += static_cast<char>(hexValue(coded[i + 1]) * 16 + hexValue(coded[i + 2]));
            i += 2;
        } else if (coded[i] == '+') {
            plain += ' ';
        } else {
            plain += coded[i];
        }
    }
    return plain;
}

// Package names are [A-Za-z0-9_.-]; "." and ".." are folders, not packages.
bool isPackageName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (const char c : name) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '_' || c == '-';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string factoryFolderUser(std::string_view component, const AccountStore& accounts) {
    if (const SiteUser* user = accounts.find(component)) {
        return user->id;
    }
    // Tried second, so an account whose id itself begins with "1" is found as spelt. For "1 D7 90"
    // the decoder gets " D7 90".
    if (!component.empty() && component.front() == '1') {
        if (const SiteUser* user = accounts.find(decodeHebrewFolder(component.substr(1)))) {
            return user->id;
        }
    }
    return {};
}

SiteResponse serveUserPackage(const SiteRequest& request, SiteContext& context) {
    const std::size_t slash = request.rest.find('/');
    if (slash == std::string::npos) {
        return SiteResponse::notFound();
    }
    const std::string userId = factoryFolderUser(request.rest.substr(0, slash), context.state.accounts);
    const std::string name = request.rest.substr(slash + 1);
    // A further slash in the path ends up in name and fails the test, so nothing in a subfolder
    // can be asked for.
    if (userId.empty() || !isPackageName(name)) {
        return SiteResponse::notFound();
    }
    // A user's folder holds a handful of packages: looked up as the request spells the name, then
    // ignoring case.
    const std::filesystem::path folder = context.userPackageFolder(userId);
    // Errors land here instead of being thrown: a folder that does not exist ends the loop before
    // its first entry, and the answer is "not found".
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // symlink_status does not follow links, so a symbolic link is passed over just like a
        // folder.
        if (it->symlink_status(error).type() == std::filesystem::file_type::regular &&
            lowerAscii(it->path().filename().string()) == lowerAscii(name)) {
            SiteResponse response = serveFile(it->path());
            if (response.status == 200) {
                response.contentType = "application/octet-stream";
            }
            return response;
        }
    }
    return SiteResponse::notFound();
}

} // namespace siteserver
