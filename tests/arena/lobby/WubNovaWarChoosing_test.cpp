// The lobby's selection and start: picks shown on the page, the sums of the chosen characters,
// the refusals, and the three ways to the opponents (the local factory, the server, the debug list).

#include "LobbyRun.h"

#include "arena/game/VGGame.h"
#include "arena/lobby/WubNovaWarWnd.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/events/AgentEvents.h"
#include "core/events/CatalogueEvents.h"
#include "core/events/GameEvents.h"
#include "core/tables/TableNames.h"

#include <gtest/gtest.h>

namespace {

using lobbytest::LobbyRun;
using lobbytest::Options;

// Five characters fill the selection; TheRefusalsChangeNothing uses them up before trying a sixth.
const std::vector<std::string> fiveFriends {"Bumble-1", "Clover-1", "Puddle-1", "Tulip-1", "Shelly-1"};

// The last statement of the page that calls function.
std::string lastCall(const LobbyRun& lobby, const std::string& function) {
    const auto& scripts = lobby.page().scripts();
    for (auto it = scripts.rbegin(); it != scripts.rend(); ++it) {
        // The match must start at position 0, and the added parenthesis keeps longer names out:
        // "setWubTime" does not find "setWubTimeValue('60')". A function that was never called
        // gives an empty string.
        if (it->rfind(function + "(", 0) == 0) {
            return *it;
        }
    }
    return {};
}

// Constructing the LobbyRun is enough to request the page and clear the tree's selection.
// Readiness is separate: it turns true only when the navigation completes, and the level row is
// checked after that.
TEST(LobbyChoosing, TheStartPageOpensWithoutHistoryAndTheTreeLetsGo) {
    LobbyRun lobby;
    ASSERT_EQ(lobby.page().requests().size(), 1U);
    EXPECT_TRUE(lobby.page().requests()[0].noHistory);
    EXPECT_NE(lobby.page().requests()[0].url.find("gamePage.htm"), std::string::npos);
    EXPECT_TRUE(lobby.lobby->selectionOpen());
    // Compares the whole list, so one more recorded event of these kinds would fail here too.
    EXPECT_EQ(lobby.gui()->seen, (std::vector<std::string> {"SelectTreeItemEv:0"}));
    EXPECT_FALSE(lobby.window().pageReady());
    lobby.completeStartPage();
    EXPECT_TRUE(lobby.window().pageReady());
    // The game page shows the level reached.
    EXPECT_EQ(lastCall(lobby, "setLevelNumberDisplayRow"), "setLevelNumberDisplayRow('1')");
}

TEST(LobbyChoosing, AddedCharactersAreSummedAndShown) {
    LobbyRun lobby;
    lobby.completeStartPage();
    // Taken after the start page has completed, so its own statements, such as the level row, are
    // not counted.
    const std::size_t mark = lobby.page().scripts().size();
    lobby.add("Bumble-1"); // shield 5, time 60, weapon 150
    // The picture comes from the pick, the other four statements from the add. Weapon energy is
    // shown in hundredths, so 150 becomes 1.50, while shield and time appear as whole numbers.
    EXPECT_EQ(
        lobby.scriptsFrom(mark),
        (std::vector<std::string> {"setNewWubImage('" + lobby.run.installation() + "/Bumble/picBumble.gif')",
                                   "changeImageNumber()", "setWubShieldValue('5')", "setWubTimeValue('60')",
                                   "setWubWeaponValue('1.50')"}));
    lobby.add("Luna-1"); // weapon 200: 3.50 is capped
    // 150 + 200 = 350 would read 3.50, yet the page gets 3.00. The shield has not reached such a
    // limit: 5 and Luna-1's 4 give 9.
    EXPECT_EQ(lastCall(lobby, "setWubWeaponValue"), "setWubWeaponValue('3.00')");
    EXPECT_EQ(lastCall(lobby, "setWubShieldValue"), "setWubShieldValue('9')");
    EXPECT_EQ(lobby.lobby->chosenDedu().size(), 2U);
    EXPECT_EQ(lobby.lobby->stakeDedu().size(), 2U);
    // The tutorial hears of each add at the root's next tick, not during it.
    EXPECT_TRUE(lobby.boxes().empty());
}

// Runs into four refusals in a row, each with its own box, and then checks that selection and sums
// are those of the first five characters.
TEST(LobbyChoosing, TheRefusalsChangeNothing) {
    LobbyRun lobby;
    lobby.completeStartPage();
    lobby.lobby->onButton("BUTTON_ADDWUB"); // nothing picked yet
    for (const std::string& id : fiveFriends) {
        lobby.add(id);
        if (id == "Bumble-1") {
            lobby.add(id); // chosen already
        }
    }
    // The sums are read with the selection full, just before the sixth character is tried, so any
    // change afterwards comes from a refused add.
    const int shield = lobby.lobby->shieldSum();
    const float weapon = lobby.lobby->weaponSum();
    const std::size_t mark = lobby.page().scripts().size();
    lobby.add("Luna-1"); // a sixth
    // Luna-1 is already the current pick from the add above, so the double click tries the same
    // character by the second road.
    ActivateWubEv doubleClick(lobby.wub("Luna-1"));
    lobby.root().execEvent(doubleClick);
    // The order follows the attempts: nothing picked, Bumble-1 twice, the sixth by button, the
    // sixth by double click. The last two use different text keys.
    EXPECT_EQ(lobby.boxes(), (std::vector<std::string> {lobby.root().getText("SELECTOWNEDWUB"),
                                                        lobby.root().getText("ChooseTwice"),
                                                        lobby.root().getText("STARTGAMETEXT"),
                                                        lobby.root().getText("StartGameText")}));
    EXPECT_EQ(lobby.lobby->chosenDedu().size(), 5U);
    EXPECT_EQ(lobby.lobby->shieldSum(), shield);
    EXPECT_EQ(lobby.lobby->weaponSum(), weapon);
    // Only the pick's picture reached the page.
    EXPECT_EQ(lobby.scriptsFrom(mark).size(), 1U);
}

TEST(LobbyChoosing, APageOnItsWayTakesNothing) {
    LobbyRun lobby;
    // The start page has not completed: the add passes its checks but appends nothing.
    lobby.add("Bumble-1");
    // Unlike a refusal, this shows no box, and even the pick's picture is held back from the page.
    EXPECT_TRUE(lobby.lobby->chosenDedu().empty());
    EXPECT_TRUE(lobby.page().scripts().empty());
    EXPECT_TRUE(lobby.boxes().empty());
}

// After a double click exactly one pick goes unshown. The first pick of Puddle-1 leaves no
// statement, the second sends its picture, so the count from the same mark goes from 0 to 1.
TEST(LobbyChoosing, ADoubleClickAddsWithoutShowingTheNextPick) {
    LobbyRun lobby;
    lobby.completeStartPage();
    lobby.pick(lobby.wub("Clover-1"));
    ActivateWubEv doubleClick(lobby.wub("Clover-1"));
    lobby.root().execEvent(doubleClick);
    EXPECT_EQ(lobby.lobby->chosenDedu().size(), 1U);
    const std::size_t mark = lobby.page().scripts().size();
    lobby.pick(lobby.wub("Puddle-1"));
    EXPECT_TRUE(lobby.scriptsFrom(mark).empty());
    lobby.pick(lobby.wub("Puddle-1"));
    EXPECT_EQ(lobby.scriptsFrom(mark).size(), 1U);
}

TEST(LobbyChoosing, TooLittleWeaponPowerRefusesTheStart) {
    LobbyRun lobby({.cd = true});
    lobby.completeStartPage();
    // A character whose type carries 19 of weapon energy: 0.19 in all.
    const lobbytest::LooseCharacter weak(lobby.run.installation(), "Weak-1", "c", "Bumble",
                                         {{db::WUBTYPES::WEAPONENERGY, "19"}});
    // Picked by pointer, because add() looks ids up in the catalogue and this character belongs to
    // no collection.
    lobby.pick(weak.wub.get());
    lobby.lobby->onButton("BUTTON_ADDWUB");
    // The add itself is accepted; weapon power is judged only at the start. Without this check an
    // empty selection could be mistaken for the cause of the refusal.
    ASSERT_EQ(lobby.lobby->chosenDedu().size(), 1U);
    lobby.lobby->onButton("BUTTON_STARTGAME");
    EXPECT_EQ(lobby.boxes(), (std::vector<std::string> {lobby.root().getText("WEAPONPOWERTOOLOW")}));
    EXPECT_EQ(lobby.lobby->game(), nullptr);
    EXPECT_TRUE(lobby.lobby->selectionOpen());
    EXPECT_TRUE(lobby.gui()->loads.empty());
}

TEST(LobbyStart, ACdInstallationAsksTheFactoryAndLoadsTheGame) {
    LobbyRun lobby({.cd = true});
    lobby.factory()->answers = {{"101", "Bumble", "Bumble"}, {"102", "Clover", "Clover"}};
    lobby.completeStartPage();
    lobby.add("Puddle-1");
    lobby.add("Luna-1");
    lobby.lobby->onButton("BUTTON_STARTGAME");
    ASSERT_EQ(lobby.gui()->loads.size(), 1U);
    const auto& load = lobby.gui()->loads[0];
    // The factory's records hold no character id, so the entries are numbered by position, L0 and
    // L1. A plus sign closes each entry, the last one included.
    EXPECT_EQ(load.opponentList, "101*Bumble*L0*Bumble+102*Clover*L1*Clover+");
    EXPECT_EQ(load.podCount, 2);
    EXPECT_EQ(load.secondCount, 2);
    // The player's characters are passed on in the order they were added.
    EXPECT_EQ(load.wubIds, (std::vector<std::string> {"Puddle-1", "Luna-1"}));
    EXPECT_EQ(load.gameName, "WUBNovaWar");
    EXPECT_EQ(load.gameFolder, lobby.root().dataPath() + "\\WUBNovaWar\\");
    EXPECT_EQ(load.ownedCount, lobby.lobby->ownedCount());
    EXPECT_FALSE(load.fullScreen);
    // Input is switched off once, when the game loads. The online test expects this list to stay
    // empty while the server has not answered.
    EXPECT_EQ(lobby.gui()->inputs, (std::vector<int> {0}));
    ASSERT_NE(lobby.lobby->game(), nullptr);
    EXPECT_EQ(VGGame::current(), lobby.lobby->game());
    EXPECT_FALSE(lobby.lobby->selectionOpen());
    // A second press while the game runs starts nothing.
    lobby.lobby->onButton("BUTTON_STARTGAME");
    EXPECT_EQ(lobby.gui()->loads.size(), 1U);
}

// The factory's exception must not leave a half-made game behind: no current game, no waiting for
// opponents, and a selection that can be started again.
TEST(LobbyStart, AFactoryThatFailsLeavesNoGameAndTheSelectionOpen) {
    LobbyRun lobby({.cd = true});
    lobby.factory()->failure = "Error at Downloader/504:not enough dedu LEVELWUBPOSITIONS for levelLVL_1";
    lobby.completeStartPage();
    lobby.add("Comet-1");
    lobby.lobby->onButton("BUTTON_STARTGAME");
    EXPECT_EQ(lobby.lobby->game(), nullptr);
    EXPECT_EQ(VGGame::current(), nullptr);
    EXPECT_TRUE(lobby.lobby->selectionOpen());
    EXPECT_FALSE(lobby.lobby->awaitingOpponents());
    // The exception's text reaches the user unchanged and as the only box.
    EXPECT_EQ(lobby.boxes(), (std::vector<std::string> {lobby.factory()->failure}));
    // A second try goes through once the factory answers.
    lobby.factory()->failure.clear();
    // Comet-1 is not added again, so this start also shows that the selection survived the
    // failure.
    lobby.factory()->answers = {{"101", "Bumble", "Bumble"}};
    lobby.lobby->onButton("BUTTON_STARTGAME");
    EXPECT_NE(lobby.lobby->game(), nullptr);
}

TEST(LobbyStart, OnlineTheServersAnswerStartsTheGame) {
    LobbyRun lobby;
    lobby.completeStartPage();
    lobby.add("Bumble-1");
    lobby.add("Luna-1");
    lobby.lobby->onButton("BUTTON_STARTGAME");
    // The first request is the start page, so the question to the server is the one at index 1.
    ASSERT_EQ(lobby.page().requests().size(), 2U);
    // Every chosen id is followed by a plus sign, the last one too.
    EXPECT_EQ(lobby.page().requests()[1].address,
              std::string(lobbytest::site) +
                  "//getServerDedu.asp?u_id=tester&playerWubIdList=Bumble-1+Luna-1+");
    EXPECT_TRUE(lobby.page().requests()[1].noHistory);
    EXPECT_EQ(lobby.lobby->game(), nullptr) << "no game before the opponents are known";
    EXPECT_TRUE(lobby.gui()->inputs.empty()) << "the frame stays usable while the server answers";

    // Pages of other sites and answers without a list start nothing.
    lobby.complete("http://elsewhere.example/loadGame.htm?serverWubList=101*Bumble*S-9*Bumble+");
    lobby.complete(std::string(lobbytest::site) + "/loadGame.htm?list=101");
    // Neither page ends the wait: the proper answer below still starts the game.
    EXPECT_TRUE(lobby.gui()->loads.empty());

    // The escape %20 is decoded to a space in the name, while the plus sign stays as the end of
    // the entry and is not read as a space.
    lobby.complete(std::string(lobbytest::site) + "/loadGame.htm?serverWubList=103*Puddle*S-7*Puddle%20Pal+");
    ASSERT_EQ(lobby.gui()->loads.size(), 1U);
    EXPECT_EQ(lobby.gui()->loads[0].opponentList, "103*Puddle*S-7*Puddle Pal+");
    // Both counts as on the CD road: the chosen characters and the list's entries.
    EXPECT_EQ(lobby.gui()->loads[0].podCount, 2);
    EXPECT_EQ(lobby.gui()->loads[0].secondCount, 1);
    EXPECT_NE(lobby.lobby->game(), nullptr);
}

// Cancel empties the selection and ends the wait, so an answer that would otherwise start a game
// finds nobody waiting for it.
TEST(LobbyStart, CancelWhileTheServerIsSilentGivesTheStartUp) {
    LobbyRun lobby;
    lobby.completeStartPage();
    lobby.add("Bumble-1");
    lobby.lobby->onButton("BUTTON_STARTGAME");
    lobby.lobby->onButton("BUTTON_CANCEL");
    EXPECT_TRUE(lobby.lobby->chosenDedu().empty());
    EXPECT_EQ(lobby.lobby->weaponSum(), 0.0f);
    EXPECT_TRUE(lobby.lobby->selectionOpen());
    // The question to the server was sent without history, so this last request is a new one made
    // by the cancel, and it does enter the history.
    EXPECT_FALSE(lobby.page().requests().back().noHistory);
    // A late answer starts nothing.
    lobby.complete(std::string(lobbytest::site) + "/loadGame.htm?serverWubList=103*Puddle*S-7*Puddle+");
    EXPECT_TRUE(lobby.gui()->loads.empty());
    EXPECT_EQ(lobby.lobby->game(), nullptr);
}

TEST(LobbyStart, TheDebugListStartsWithoutTheServer) {
    // The setting is written while the installation is being prepared, before the lobby is
    // created.
    LobbyRun lobby({.prepare = [](const std::filesystem::path& install) {
        IniFile settings((install / "WUBNovaWar" / "WUBNovaWar.ini").string());
        settings.writeString("Debug", "ServerDeduHardcoded", "1");
    }});
    lobby.completeStartPage();
    EXPECT_TRUE(lobby.lobby->usesHardcodedServerList());
    lobby.add("Zap-1");
    lobby.lobby->onButton("BUTTON_STARTGAME");
    // No navigation follows the press here, so complete() is not called and the test has to run
    // the posted calls itself.
    lobby.page().runPosted();
    ASSERT_EQ(lobby.gui()->loads.size(), 1U);
    EXPECT_EQ(lobby.gui()->loads[0].opponentList, "101*Bumble*S-1*Bumble+102*Clover*S-2*Clover+");
    // The single request is the start page.
    EXPECT_EQ(lobby.page().requests().size(), 1U) << "nothing was asked of the server";
}

} // namespace
