#include "tools/siteserver/LobbyPages.h"

#include "tools/siteserver/DataFiles.h"
#include "tools/siteserver/SitePage.h"
#include "tools/siteserver/SitePath.h"

#include "core/tables/TableNames.h"

#include <algorithm>
#include <random>

namespace siteserver {

namespace {

// How long the system page waits for the hub to send the next result before it leads on.
constexpr int systemPageDelayMs = 300;

// A field of the server list (see serverListEntry).
std::string listField(std::string_view text) {
    std::string field;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ' ') {
            field += "%20";
        } else if (byte > ' ' && byte < 0x7F &&
                   std::string_view("*+&%#?").find(c) == std::string_view::npos) {
            field += c;
        }
    }
    return field;
}

// "<id>+<id>+…" as the query carries it: "+" ends each id, and each id is percent-decoded.
std::vector<std::string> idList(std::string_view raw) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= raw.size(); ++i) {
        if (i == raw.size() || raw[i] == '+') {
            std::string id = percentDecode(raw.substr(start, i - start));
            if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) {
                ids.push_back(std::move(id));
            }
            start = i + 1;
        }
    }
    return ids;
}

struct Opponent {
    std::string id;
    std::string entry;
};

// The pool's characters that can go into a server list for these players: ids of the plain form
// (an id names a package and a download page), not the players' own, of a type the library has.
std::vector<Opponent> candidates(const ArenaLobby& lobby, const TypeLibrary& library,
                                 const std::vector<std::string>& players) {
    std::vector<Opponent> found;
    for (const auto& [id, typeId] : lobby.pool) {
        if (!AccountStore::isValidName(id) ||
            std::find(players.begin(), players.end(), id) != players.end()) {
            continue;
        }
        const LibraryType* type = library.type(typeId);
        if (type == nullptr) {
            continue;
        }
        if (std::string entry = serverListEntry(*type, id); !entry.empty()) {
            found.push_back({id, std::move(entry)});
        }
    }
    return found;
}

// Where the last game over leads, with "?download=yes" when its user has something to download
// now: asked when the page is served, after the results before it were taken.
std::string gameLogLocation(const SiteContext& context) {
    const auto& target = context.state.lobby.gameOver;
    if (!target) {
        return {};
    }
    const SiteUser* user = context.state.accounts.find(target->user);
    return target->page + (user != nullptr && user->holdings.hasDownloads() ? "?download=yes" : "");
}

// A lost character of a game the server started goes from its owner's collection to the pool.
void takeLoss(SiteContext& context, const std::string& characterId) {
    ArenaLobby& lobby = context.state.lobby;
    const auto owner = lobby.takePlayer(characterId);
    if (!owner) {
        return;
    }
    context.state.markChanged();
    SiteUser* user = context.state.accounts.find(*owner);
    if (user == nullptr) {
        return;
    }
    auto& collection = user->holdings.collection;
    const auto it = collection.find(characterId);
    // A character on the market stays there.
    if (it != collection.end() && it->second.status == "owned") {
        lobby.pool[characterId] = it->second.typeId;
        collection.erase(it);
    }
}

// A won opponent of the user's game leaves the pool and arrives through the download loop.
void takeWin(SiteContext& context, SiteUser& user, const std::string& characterId) {
    ArenaLobby& lobby = context.state.lobby;
    if (!lobby.takeOpponent(user.id, characterId)) {
        return;
    }
    context.state.markChanged();
    // Another game may have been won with it first.
    const auto it = lobby.pool.find(characterId);
    if (it != lobby.pool.end()) {
        user.holdings.arrivals.push_back({characterId, it->second});
        lobby.pool.erase(it);
    }
}

} // namespace

std::string serverListEntry(const LibraryType& type, const std::string& characterId) {
    const std::string fields[] = {listField(type.id()), listField(type.dirName()), listField(characterId),
                                  listField(fieldOf(type.row, db::WUBTYPES::TYPENAME))};
    if (std::any_of(std::begin(fields), std::end(fields), [](const std::string& f) { return f.empty(); })) {
        return {};
    }
    return fields[0] + "*" + fields[1] + "*" + fields[2] + "*" + fields[3] + "+";
}

SiteResponse getServerDedu(const SiteRequest& request, SiteContext& context) {
    const std::size_t question = request.target.find('?');
    const std::string raw =
        question == std::string::npos
            ? std::string()
            : rawQueryValue(std::string_view(request.target).substr(question + 1), "playerWubIdList")
                  .value_or("");
    std::vector<std::string> players = idList(raw);
    ArenaLobby& lobby = context.state.lobby;

    std::vector<Opponent> opponents = candidates(lobby, context.library, players);
    // Handlers run one at a time under the state lock.
    static std::mt19937 generator {std::random_device {}()};
    std::shuffle(opponents.begin(), opponents.end(), generator);
    const std::size_t wanted =
        std::min(players.size(), static_cast<std::size_t>(std::max(lobby.minLevelPositions, 0)));
    opponents.resize(std::min(opponents.size(), wanted));

    std::string list;
    std::vector<std::string> opponentIds;
    for (const Opponent& opponent : opponents) {
        list += opponent.entry;
        opponentIds.push_back(opponent.id);
    }
    lobby.recordGame(request.query.value("u_id"), std::move(players), std::move(opponentIds));
    // The log page of the game before is no longer where results lead.
    lobby.gameOver.reset();
    context.state.markChanged();
    return SiteResponse::redirect("/loadGame.htm?serverWubList=" + list);
}

SiteResponse loadGamePage(const SiteRequest&, SiteContext&) {
    return SiteResponse::page(fittedPage(
        "Loading", "<h1>Loading …</h1>\n<p>Your friends are getting ready for the arena. Good luck!</p>"));
}

SiteResponse systemPage(const SiteRequest& request, SiteContext& context) {
    const std::string characterId = request.query.value("n_id");
    if (!request.query.has("ping") && !characterId.empty()) {
        if (context.state.lobby.isServiceAccount(request.query)) {
            takeLoss(context, characterId);
        } else if (SiteUser* user = context.state.accounts.authenticate(request.query)) {
            takeWin(context, *user, characterId);
        }
    }
    const std::string target = gameLogLocation(context);
    const bool hebrew = request.hebrew || target.rfind("/h_", 0) == 0;
    std::string script;
    if (!target.empty()) {
        script = "window.addEventListener('load', function () {\n"
                 "  setTimeout(function () { window.location.replace(" +
                 scriptString(target) + "); }, " + std::to_string(systemPageDelayMs) +
                 ");\n"
                 "});";
    }
    const std::string body =
        "<h1>" + std::string(inLanguage(hebrew, "Well played!", "כל הכבוד!")) + "</h1>\n<p>" +
        std::string(inLanguage(hebrew, "Counting your friends …", "סופרים את החברים …")) + "</p>";
    return SiteResponse::page(
        fittedPage(inLanguage(hebrew, "Game over", "המשחק נגמר"), body, hebrew, script));
}

SiteHandler gameOverPage(std::string size) {
    return [size = std::move(size)](const SiteRequest& request, SiteContext& context) {
        const std::string user = request.query.value("u_id");
        context.state.lobby.gameOver = GameOverTarget {user, std::string("/") + (request.hebrew ? "h_" : "") +
                                                                 "gameLog" + size + ".HTM"};
        context.state.markChanged();
        return SiteResponse::redirect("/system.asp?u_id=" + percentEscape(user, "._-") + "&ping=1");
    };
}

bool isLogPicturePath(std::string_view path) {
    if (path.empty() || path.front() != '/') {
        return false;
    }
    path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos || slash == 0) {
        return false;
    }
    return lowerAscii(path.substr(slash + 1)) == "pic" + lowerAscii(path.substr(0, slash)) + ".gif";
}

SiteResponse logPicture(const SiteRequest& request, SiteContext& context) {
    const std::string path = lowerAscii(request.path.substr(1));
    const std::size_t slash = path.find('/');
    const std::string dirName = path.substr(0, slash);
    const std::string name = path.substr(slash + 1);
    for (const LibraryType& type : context.library.types()) {
        if (lowerAscii(type.dirName()) != dirName) {
            continue;
        }
        for (const std::filesystem::path& file : type.files) {
            if (lowerAscii(file.filename().string()) == name) {
                SiteResponse response = serveFile(file);
                if (response.status == 200) {
                    response.contentType = "application/octet-stream";
                }
                return response;
            }
        }
    }
    return SiteResponse::notFound();
}

} // namespace siteserver
