#pragma once
// The arena's online games as the hub's lobby plays them with the site: "getServerDedu.asp" picks
// opponents from the pool and leads to "loadGame.htm" with their list; at the end
// "gameOver<size>.asp" remembers the game log page and leads to the system page, which takes the
// results ("system.asp": a won opponent comes to the user through the download loop, a lost
// character, reported by the service account, goes to the pool) and then leads to the log page,
// whose pictures "<DIRNAME>/Pic<DIRNAME>.gif" come from the type library.

#include "tools/siteserver/SiteContext.h"
#include "tools/siteserver/SiteRequest.h"
#include "tools/siteserver/SiteResponse.h"
#include "tools/siteserver/SiteRouter.h"

#include <string>
#include <string_view>

namespace siteserver {

// "TYPEID*DIRNAME*<id>*TYPENAME+": one opponent in the server list. The lobby splits the list at
// "*" and "+" and decodes only "%20": spaces go as "%20", and whatever could split or escape
// anything (or is no printable ASCII) is left out. Empty when a field would be.
std::string serverListEntry(const LibraryType& type, const std::string& characterId);

// "?u_id=U&playerWubIdList=<id>+<id>+…": a redirect to
// "/loadGame.htm?serverWubList=" + "TYPEID*DIRNAME*<id>*TYPENAME+" for each opponent.
SiteResponse getServerDedu(const SiteRequest& request, SiteContext& context);
// "/loadGame.htm?serverWubList=…": the page the lobby shows while the game loads.
SiteResponse loadGamePage(const SiteRequest& request, SiteContext& context);
// "?u_id&u_pass&n_id" (a result) or "?u_id&ping=1" (none): the page stays on its address and, when
// a game is over, goes to its log page after a moment unless the hub navigates first.
SiteResponse systemPage(const SiteRequest& request, SiteContext& context);
// "gameOver<size>.asp?u_id=U" for size "", "600_800" or "1152_864".
SiteHandler gameOverPage(std::string size);

// "/<DIRNAME>/Pic<DIRNAME>.gif" in any case: the picture a log row shows.
bool isLogPicturePath(std::string_view path);
SiteResponse logPicture(const SiteRequest& request, SiteContext& context);

} // namespace siteserver
