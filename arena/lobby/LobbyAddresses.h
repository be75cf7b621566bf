#pragma once
// The addresses the arena lobby builds and the markers it looks for in the addresses its page
// goes to: the server's list of opponents, result requests, the game over and game log pages and
// the store.

#include <optional>
#include <string>
#include <vector>

namespace lobby_pages {

inline constexpr char loadGameMarker[] = "loadGame.htm";
inline constexpr char serverListMarker[] = "serverWubList=";
inline constexpr char systemMarker[] = "system.asp";
inline constexpr char gameLogMarker[] = "gameLog";
inline constexpr char downloadMarker[] = "download=yes";

// A password as it goes into a query: only the characters that would end or change the query
// ("&", "#", "%", "+" and the space) are percent-encoded, so every other password reaches the
// server byte for byte as before.
std::string passwordInQuery(const std::string& password);

// HomeSiteURL//getServerDedu.asp?u_id=<user>&playerWubIdList=<id>+<id>+...
std::string serverListRequest(const std::string& homeSiteUrl, const std::string& userId,
                              const std::vector<std::string>& wubIds);
// HomeSiteURL//system.asp?u_id=<account>&u_pass=<password>&n_id=<character>
std::string resultRequest(const std::string& homeSiteUrl, const std::string& accountId,
                          const std::string& password, const std::string& wubId);
// HomeSiteURL//gameOver<size>.asp?u_id=<user>
std::string serverGameOverPage(const std::string& homeSiteUrl, const std::string& size,
                               const std::string& userId);
// <folder>\<prefix>gameLog<size>.HTM: the installation's page, or the site's in the debug set-up.
std::string gameLogPage(const std::string& folder, const std::string& prefix, const std::string& size);
// homeSiteUrl//<storeLink>?u_id=<user>&password=<password>; the values as the caller coded them.
std::string storePage(const std::string& homeSiteUrl, const std::string& storeLink, const std::string& userId,
                      const std::string& password);
// A store link names a page below the site: letters, digits, "_", ".", "/" and "-" only, and no
// ".." part.
bool acceptableStoreLink(const std::string& storeLink);

// "600_800" or "1152_864" for the skins of those sizes, else empty.
std::string skinSize(const std::string& skinFile);

// The server's list of opponents in an answer address (loadGame.htm and serverWubList=, both after
// the first character): everything after "serverWubList=". None for any other address.
std::optional<std::string> serverListOf(const std::string& url);
// Marker tests after the first character, in the letter case the pages use.
bool namesSystemPage(const std::string& url);
bool namesGameLog(const std::string& url);
bool asksForDownload(const std::string& url);
// "gamePage.htm", "gamePage600x800.html" or "gamepage1152x864.html", ignoring case.
bool namesGamePage(const std::string& url);

// Every "%20" as a blank, as the lobby reads the addresses it arrives at.
std::string blanksFor20(const std::string& url);

} // namespace lobby_pages
