#include "ArenaWorldFixture.h"

#include "arena/world/PlayerManager.h"
#include "core/catalogue/Wub.h"
#include "core/events/GameEvents.h"
#include "core/tables/DbTable.h"

#include <fstream>

namespace {

class PlayerManagerTest : public ArenaWorldFixture {
protected:
    Player& addPlayer(int kind, const std::string& name, std::vector<Wub*> wubs = {}) {
        // To the manager's handler alone: the world would make a ship of a level this test has not.
        AddPlayerEv event(kind, std::move(wubs), name);
        players().onAddPlayerEv(event);
        return *event.player;
    }
    PlayerManager& players() { return *game->playerManager(); }
};

TEST_F(PlayerManagerTest, TheLastPlayerOfAKindIsTheLocalOneAndEveryRecordStays) {
    Player& first = addPlayer(1, "first");
    Player& second = addPlayer(1, "second");
    Player& server = addPlayer(2, "server");
    EXPECT_EQ(first.name, "first");
    EXPECT_EQ(players().localPlayer(), &second);
    EXPECT_EQ(players().opponent(), &server);
    EXPECT_EQ(players().players().size(), 3U);
}

TEST_F(PlayerManagerTest, ACapturedCharacterMovesOnceToTheWinnerWhileItsPodExists) {
    Wub* const shared = wub("W1", "server Wub #1");
    Wub* const other = wub("W2", "server Wub #2");
    Player& local = addPlayer(1, "tester", {shared});
    Player& server = addPlayer(2, "server", {other, shared, shared});
    add({.name = "server Wub #1"});

    WonWubOnGameEv won(shared, &local);
    players().execEvent(won);
    EXPECT_EQ(local.won, (std::vector<Wub*> {shared}));
    EXPECT_TRUE(local.brought.empty());
    // Only the first of two entries goes.
    EXPECT_EQ(server.brought, (std::vector<Wub*> {other, shared}));

    // A character whose pod is gone moves nowhere.
    WonWubOnGameEv gone(other, &local);
    players().execEvent(gone);
    EXPECT_EQ(local.won.size(), 1U);
    EXPECT_EQ(server.brought.size(), 2U);
}

} // namespace
