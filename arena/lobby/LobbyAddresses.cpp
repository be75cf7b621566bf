/*
 * Builds the lobby's page and request addresses by plain joining, and classifies the addresses its
 * page goes to by searching for marker texts. The functions are independent and keep no state.
 * Except for the password in a result request, values go into an address exactly as given, so any
 * coding they need must be done beforehand.
 */
#include "arena/lobby/LobbyAddresses.h"

#include "core/web/UrlMarkers.h"

#include <array>
#include <cstdio>

namespace lobby_pages {

std::string passwordInQuery(const std::string& password) {
    std::string coded;
    for (const char c : password) {
        if (c == '&' || c == '#' || c == '%' || c == '+' || c == ' ') {
            // Room for "%", two hex digits and the terminating zero. The cast to unsigned char
            // keeps the value within two digits; "a&b" becomes "a%26b".
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            coded += hex;
        } else {
            coded += c;
        }
    }
    return coded;
}

std::string serverListRequest(const std::string& homeSiteUrl, const std::string& userId,
                              const std::vector<std::string>& wubIds) {
    std::string url = homeSiteUrl + "//getServerDedu.asp?u_id=" + userId + "&playerWubIdList=";
    for (const std::string& id : wubIds) {
        url += id + "+";
    }
    return url;
}

// Codes the password itself, so pass it plain: an already coded "%26" would become "%2526".
// storePage, in contrast, takes it ready coded.
std::string resultRequest(const std::string& homeSiteUrl, const std::string& accountId,
                          const std::string& password, const std::string& wubId) {
    return homeSiteUrl + "//system.asp?u_id=" + accountId + "&u_pass=" + passwordInQuery(password) +
           "&n_id=" + wubId;
}

std::string serverGameOverPage(const std::string& homeSiteUrl, const std::string& size,
                               const std::string& userId) {
    return homeSiteUrl + "//gameOver" + size + ".asp?u_id=" + userId;
}

std::string gameLogPage(const std::string& folder, const std::string& prefix, const std::string& size) {
    return folder + "\\" + prefix + "gameLog" + size + ".HTM";
}

std::string storePage(const std::string& homeSiteUrl, const std::string& storeLink, const std::string& userId,
                      const std::string& password) {
    return homeSiteUrl + "//" + storeLink + "?u_id=" + userId + "&password=" + password;
}

bool acceptableStoreLink(const std::string& storeLink) {
    if (storeLink.empty()) {
        return false;
    }
    // Characters such as ":", "?" and "&" are refused, so a link cannot bring a scheme or its own
    // query in front of the one storePage appends.
    for (const char c : storeLink) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '_' || c == '.' || c == '/' || c == '-';
        if (!allowed) {
            return false;
        }
    }
    // Two dots in a row are refused anywhere, so "a..b" fails as well as "../a".
    return storeLink.find("..") == std::string::npos;
}

std::string skinSize(const std::string& skinFile) {
    if (skinFile.find("MirabelQV600_800") != std::string::npos) {
        return "600_800";
    }
    if (skinFile.find("MirabelQV1152_864") != std::string::npos) {
        return "1152_864";
    }
    return "";
}

std::optional<std::string> serverListOf(const std::string& url) {
    if (!containsAfterFirst(url, loadGameMarker) || !containsAfterFirst(url, serverListMarker)) {
        return std::nullopt;
    }
    // Starts at 1 because a marker at the very beginning does not count. An address ending in
    // "serverWubList=" yields an empty list text, which differs from nullopt.
    const std::size_t at = url.find(serverListMarker, 1);
    return url.substr(at + std::string(serverListMarker).size());
}

bool namesSystemPage(const std::string& url) {
    return containsAfterFirst(url, systemMarker);
}

bool namesGameLog(const std::string& url) {
    return containsAfterFirst(url, gameLogMarker);
}

bool asksForDownload(const std::string& url) {
    return containsAfterFirst(url, downloadMarker);
}

bool namesGamePage(const std::string& url) {
    const std::string upper = upperCaseUrl(url);
    // These names are sought in the upper-cased address, so a new one must be written in capitals
    // too.
    for (const char* page : {"GAMEPAGE.HTM", "GAMEPAGE600X800.HTML", "GAMEPAGE1152X864.HTML"}) {
        if (containsAfterFirst(upper, page)) {
            return true;
        }
    }
    return false;
}

std::string blanksFor20(const std::string& url) {
    std::string text = url;
    // Each replacement shortens the text to one blank at this position, so the search resumes
    // right behind it and finds adjacent escapes: "a%20%20b" becomes "a", two blanks, "b". Other
    // escapes stay as they are.
    for (std::size_t at = text.find("%20"); at != std::string::npos; at = text.find("%20", at + 1)) {
        text.replace(at, 3, " ");
    }
    return text;
}

} // namespace lobby_pages
