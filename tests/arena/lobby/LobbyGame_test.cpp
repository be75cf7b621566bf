// A whole game from the lobby of a CD installation without a display: three characters chosen,
// the factory's opponents, every opponent character captured, then the game log, the level gained
// and the won characters queued at the local factory.

#include "LobbyRun.h"

#include "arena/game/VGGame.h"
#include "arena/lobby/WubNovaWarWnd.h"
#include "core/events/GameEvents.h"
#include "core/runtime/Clock.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"
#include "core/web/ScriptQuote.h"

#include <gtest/gtest.h>

namespace {

using lobbytest::LobbyRun;

std::size_t rowsOf(const LobbyRun& lobby, const std::string& table) {
    DbTable rows(table, lobby.root().dataPath());
    rows.setFilter("", "");
    return static_cast<std::size_t>(rows.countMatching());
}

TEST(LobbyGame, ACdGameWonFromTheLobbyRaisesTheLevelAndQueuesTheWonCharacters) {
    LobbyRun lobby({.cd = true, .realDownloader = true});
    const std::size_t queuedBefore = rowsOf(lobby, db::WUBSTODOWNLOAD::TABLE);
    lobby.completeStartPage();
    for (const std::string id : {"Bumble-1", "Clover-1", "Puddle-1"}) {
        lobby.add(id);
    }
    lobby.lobby->onButton("BUTTON_STARTGAME");
    VGGame* game = lobby.lobby->game();
    ASSERT_NE(game, nullptr) << lobby.run.errors();
    ASSERT_EQ(lobby.gui()->loads.size(), 1U);
    EXPECT_EQ(lobby.gui()->loads[0].podCount, 3);
    const int opponents = lobby.gui()->loads[0].secondCount;
    ASSERT_GT(opponents, 0);
    EXPECT_EQ(lobby.window().gameDedu().size(), static_cast<std::size_t>(opponents));

    // As the debug script does: every opponent character is taken from 10 s on.
    bool posted = false;
    bool over = false;
    while (lobby.lobby->game() != nullptr && theClock().time() < 40.0) {
        lobby.run.pass();
        if (!posted && lobby.lobby->game() != nullptr && theClock().time() >= 10.0) {
            lobby.lobby->game()->addTimer(std::make_unique<MNavigatorSMEv>(), 0, 0);
            posted = true;
        }
        over = over || (lobby.lobby->game() != nullptr && lobby.lobby->game()->gameOver());
    }
    ASSERT_TRUE(over);
    ASSERT_EQ(lobby.lobby->game(), nullptr) << "the exit after the game over deleted the game";
    EXPECT_EQ(VGGame::current(), nullptr);
    EXPECT_TRUE(lobby.window().gameDedu().empty());
    EXPECT_TRUE(lobby.lobby->chosenDedu().empty());

    // The level is won: level 2, stored with its scrambled copy.
    EXPECT_EQ(lobby.root().currentLevel(), 2);
    lobby.root().decryptTable(db::GENERALPARAMS::TABLE);
    DbTable params(db::GENERALPARAMS::TABLE, lobby.root().dataPath());
    params.selectWhere(db::GENERALPARAMS::PARAM, "CURRENTLEVEL");
    ASSERT_TRUE(params.fetchNext());
    EXPECT_EQ(params.getField(db::GENERALPARAMS::VALUE), "2");
    // Each won character waits to be built at the local factory.
    EXPECT_EQ(rowsOf(lobby, db::WUBSTODOWNLOAD::TABLE), queuedBefore + static_cast<std::size_t>(opponents));

    // The local game log page of the skin's size.
    const auto& requests = lobby.page().requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().address, lobby.run.installation() + "\\gameLog600_800.HTM");
    EXPECT_TRUE(requests.back().noHistory);
    const std::size_t mark = lobby.page().scripts().size();
    lobby.complete(requests.back().url);
    const auto scripts = lobby.scriptsFrom(mark);
    ASSERT_EQ(scripts.size(), static_cast<std::size_t>(opponents) + 2);
    const GlobalControl& root = lobby.root();
    EXPECT_EQ(scripts[0], "setPlayerStatusRow( " +
                              jsQuote(root.getText("YOUPROGRESSLEVEL") + " 2. " + root.getText("GOODJOB")) +
                              " )");
    // The rows came in game order: the captures, then the text; the page gets them last first.
    EXPECT_EQ(scripts[1], "setNewLogDisplayRow(" + jsQuote(root.getText("NOLOSTOFPLAYER")) + ")");
    for (std::size_t i = 2; i < scripts.size(); ++i) {
        EXPECT_EQ(scripts[i].rfind("setNewTableRow(", 0), 0U) << scripts[i];
        EXPECT_NE(scripts[i].find(jsQuote(root.getText("YOUWON"))), std::string::npos) << scripts[i];
        EXPECT_NE(scripts[i].find("'#FFFFFF')"), std::string::npos) << scripts[i];
    }
}

} // namespace
