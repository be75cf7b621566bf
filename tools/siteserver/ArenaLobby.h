#pragma once
// What the server keeps for the arena's online games: the service account that reports lost
// characters, the opponents it sends (the pool), the fewest character positions any level has, the
// games it started (so that a result is taken only for a character of such a game, and once) and
// where the last game over leads, with their place in the state file.

#include "tools/siteserver/Json.h"
#include "tools/siteserver/QueryParams.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace siteserver {

// The account the hub reports lost characters with; its password ships with every hub, so it
// proves nothing beyond the games the server started itself.
struct ServiceAccount {
    std::string user;
    std::string password;
};

// A game the server sent opponents for. Each id leaves its list when its result is taken.
struct ArenaGame {
    std::string user;
    std::vector<std::string> players;
    std::vector<std::string> opponents;

    Json toJson() const;
    static ArenaGame fromJson(const Json& json);
};

// Where the system page leads once the results are in: a game log page of the user's size and
// language.
struct GameOverTarget {
    std::string user;
    // "/gameLog<size>.HTM" or "/h_gameLog<size>.HTM".
    std::string page;
};

class ArenaLobby {
public:
    // Games kept per user: results come right after their game.
    static constexpr std::size_t gamesPerUser = 8;
    // Player ids kept of one game.
    static constexpr std::size_t maxPlayers = 32;

    ServiceAccount serviceAccount;
    // The fewest LEVELWUBPOSITIONS rows of any level: more opponents than a level has places
    // break its world. 0 (not known) sends none.
    int minLevelPositions {0};
    // character id → TYPEID
    std::map<std::string, std::string> pool;
    // Set by the game-over page, cleared when the next game starts.
    std::optional<GameOverTarget> gameOver;

    // True when the query's "u_id" is the service account's (any case) and a password key holds
    // its password.
    bool isServiceAccount(const QueryParams& query) const;

    // Remembers a game of user; the oldest games of that user beyond gamesPerUser are forgotten.
    void recordGame(std::string user, std::vector<std::string> players, std::vector<std::string> opponents);
    // True once for an opponent of a recorded game of user (ids exact, users ignoring case).
    bool takeOpponent(const std::string& user, const std::string& characterId);
    // The user of the recorded game that had characterId as a player, once; nothing otherwise.
    std::optional<std::string> takePlayer(const std::string& characterId);

    const std::vector<ArenaGame>& games() const { return m_games; }

    // Adds its members to json (the state's object).
    void writeTo(Json& json) const;
    static ArenaLobby readFrom(const Json& json);

private:
    void dropFinishedGames();

    // Oldest first.
    std::vector<ArenaGame> m_games;
};

} // namespace siteserver
