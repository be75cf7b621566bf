#pragma once
// What the lobby keeps of a game's results: the characters that changed hands, the requests that
// tell the server of them, and the rows of the next game log page.

#include <cstdint>
#include <string>

// One captured character. Kinds are the players' (1 the local player, 2 the opponent).
struct GameResultRecord {
    std::string wubId;
    std::string typeId;
    std::int32_t capturingKind {0};
    std::int32_t ownerKind {0};
};

// A result the server has still to hear of: kind 1 won, 2 lost.
struct PendingServerRequest {
    std::string wubId;
    std::int32_t kind {0};
    std::string typeId;
};

// A row of the game log page: a character won or lost, or a line of text.
struct GameLogRow {
    std::string name;
    std::string status;
    std::string picture;
    bool characterRow {false};
};
