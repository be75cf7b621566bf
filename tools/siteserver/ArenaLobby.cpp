/*
 * Keeps the arena's started games in one vector, oldest first, and strikes ids off them as results
 * come in. recordGame appends a game; takeOpponent and takePlayer later remove one id from the
 * first game that matches, so a repeated report finds nothing unless another game lists the same
 * id. After each of these changes dropFinishedGames removes the games whose two lists are empty,
 * so a game lives exactly as long as it has ids left. writeTo and readFrom carry the whole state
 * through JSON and must agree on the member names.
 */
#include "tools/siteserver/ArenaLobby.h"

#include "tools/siteserver/AccountStore.h"
#include "tools/siteserver/SitePath.h"

#include <algorithm>

namespace siteserver {

namespace {

// Removes value from values; true when it was there.
bool takeFrom(std::vector<std::string>& values, const std::string& value) {
    const auto it = std::find(values.begin(), values.end(), value);
    if (it == values.end()) {
        return false;
    }
    values.erase(it);
    return true;
}

} // namespace

Json ArenaGame::toJson() const {
    Json json;
    json["user"] = user;
    json["players"] = stringList(players);
    json["opponents"] = stringList(opponents);
    return json;
}

ArenaGame ArenaGame::fromJson(const Json& json) {
    return {json["user"].asString(), stringsOf(json["players"]), stringsOf(json["opponents"])};
}

bool ArenaLobby::isServiceAccount(const QueryParams& query) const {
    // An account with no user or no password set matches no query at all, so the
    // default-constructed lobby has no service account.
    if (serviceAccount.user.empty() || serviceAccount.password.empty() ||
        lowerAscii(query.value("u_id")) != lowerAscii(serviceAccount.user)) {
        return false;
    }
    // One matching key is enough. Unlike the user name, the password is compared with its case.
    for (const std::string_view key : AccountStore::passwordKeys) {
        if (query.get(key) == serviceAccount.password) {
            return true;
        }
    }
    return false;
}

void ArenaLobby::recordGame(std::string user, std::vector<std::string> players,
                            std::vector<std::string> opponents) {
    // Of 40 players the first 32 stay. Opponents are not cut, since the result of each one must
    // still be accepted.
    if (players.size() > maxPlayers) {
        players.resize(maxPlayers);
    }
    // The key must be made before the next line moves user away.
    const std::string key = lowerAscii(user);
    m_games.push_back({std::move(user), std::move(players), std::move(opponents)});
    std::size_t kept = 0;
    // Counting from the newest game back makes the oldest ones fall over the limit: a user's ninth
    // game brings kept to 9 at that user's oldest, which is emptied. Games of other users are not
    // counted. Emptying rather than erasing here keeps the reverse iterators valid.
    for (auto it = m_games.rbegin(); it != m_games.rend(); ++it) {
        if (lowerAscii(it->user) == key && ++kept > gamesPerUser) {
            // Emptied games are dropped below.
            it->players.clear();
            it->opponents.clear();
        }
    }
    dropFinishedGames();
}

bool ArenaLobby::takeOpponent(const std::string& user, const std::string& characterId) {
    const std::string key = lowerAscii(user);
    for (ArenaGame& game : m_games) {
        if (lowerAscii(game.user) == key && takeFrom(game.opponents, characterId)) {
            // This erases from the vector being looped over and may destroy game, so the return
            // has to follow at once.
            dropFinishedGames();
            return true;
        }
    }
    return false;
}

std::optional<std::string> ArenaLobby::takePlayer(const std::string& characterId) {
    for (ArenaGame& game : m_games) {
        if (takeFrom(game.players, characterId)) {
            // Copied first, because dropFinishedGames may erase the game that holds the name.
            std::string user = game.user;
            dropFinishedGames();
            return user;
        }
    }
    return std::nullopt;
}

void ArenaLobby::dropFinishedGames() {
    std::erase_if(m_games,
                  [](const ArenaGame& game) { return game.players.empty() && game.opponents.empty(); });
}

void ArenaLobby::writeTo(Json& json) const {
    Json account;
    account["user"] = serviceAccount.user;
    account["password"] = serviceAccount.password;
    json["serviceAccount"] = std::move(account);
    json["minLevelPositions"] = minLevelPositions;
    Json::Object characters;
    for (const auto& [id, typeId] : pool) {
        characters[id] = typeId;
    }
    json["opponentPool"] = std::move(characters);
    Json::Array games;
    for (const ArenaGame& game : m_games) {
        games.push_back(game.toJson());
    }
    json["arenaGames"] = std::move(games);
    // The member is written only when a target is set; readFrom takes its absence as none.
    if (gameOver) {
        Json target;
        target["user"] = gameOver->user;
        target["page"] = gameOver->page;
        json["gameOver"] = std::move(target);
    }
}

ArenaLobby ArenaLobby::readFrom(const Json& json) {
    // Every member is absent from the files of servers before the arena: no service account, no
    // opponents.
    ArenaLobby lobby;
    lobby.serviceAccount = {json["serviceAccount"]["user"].asString(),
                            json["serviceAccount"]["password"].asString()};
    lobby.minLevelPositions = static_cast<int>(json["minLevelPositions"].asNumber(0));
    if (json["opponentPool"].isObject()) {
        for (const auto& [id, typeId] : json["opponentPool"].asObject()) {
            lobby.pool[id] = typeId.asString();
        }
    }
    if (json["arenaGames"].isArray()) {
        for (const Json& game : json["arenaGames"].asArray()) {
            // Appended directly in file order, which keeps the oldest game first without going
            // through recordGame and its limits.
            lobby.m_games.push_back(ArenaGame::fromJson(game));
        }
    }
    if (json["gameOver"].isObject()) {
        lobby.gameOver =
            GameOverTarget {json["gameOver"]["user"].asString(), json["gameOver"]["page"].asString()};
    }
    return lobby;
}

} // namespace siteserver
