// The lobby's page window: result requests to the server and to the local factory, the game log
// page's rows, level browsing and the store button.

#include "LobbyRun.h"

#include "arena/lobby/WubNovaWarPageHost.h"
#include "arena/lobby/WubNovaWarWnd.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/runtime/Clock.h"
#include "core/tables/TableNames.h"
#include "core/web/ScriptQuote.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using lobbytest::LobbyRun;
using lobbytest::Options;

// Adds no slash of its own. The addresses the window requests are expected with two slashes after
// the site, while the pages completed by the tests are given with one.
std::string siteUrl(const std::string& path) {
    return std::string(lobbytest::site) + path;
}

// Takes the number of requests seen before the step under test, so that loading the start page
// does not show up in the comparison.
std::vector<std::string> addresses(const LobbyRun& lobby, std::size_t from) {
    std::vector<std::string> seen;
    const auto& requests = lobby.page().requests();
    for (std::size_t i = from; i < requests.size(); ++i) {
        seen.push_back(requests[i].address);
    }
    return seen;
}

// The second argument tells a win (1) from a loss (2). Wins are requested under the user's account
// and losses under keeper. Passwords must be percent-encoded, as a raw ampersand or hash sign
// would cut the query short.
TEST(LobbyResults, OnlineWinsGoOneByOneAndLossesWithTheServiceAccount) {
    LobbyRun lobby;
    lobby.completeStartPage();
    const std::size_t mark = lobby.page().requests().size();
    lobby.window().reportGameResult("S-1", 1, "101", 2);
    lobby.window().reportGameResult("S-2", 1, "102", 2);
    lobby.window().reportGameResult("Bumble-1", 2, "101", 1);
    // The first went at once; the page has been on its way since.
    EXPECT_EQ(addresses(lobby, mark),
              (std::vector<std::string> {siteUrl("//system.asp?u_id=tester&u_pass=pa%20ss%261&n_id=S-1")}));
    // S-2 and Bumble-1 wait here, because only one result page can be under way at a time.
    ASSERT_EQ(lobby.window().pendingRequests().size(), 2U);

    // One request per completed result page, the last queued first.
    lobby.complete(siteUrl("/system.asp?u_id=tester&u_pass=x&n_id=S-1"));
    // Completing S-1 released Bumble-1, and this completion releases S-2. The third finds the
    // queue empty and sends nothing, so three requests are expected in total.
    lobby.complete(siteUrl("/system.asp?u_id=keeper&u_pass=x&n_id=Bumble-1"));
    lobby.complete(siteUrl("/system.asp?u_id=tester&u_pass=x&n_id=S-2"));
    EXPECT_EQ(addresses(lobby, mark),
              (std::vector<std::string> {siteUrl("//system.asp?u_id=tester&u_pass=pa%20ss%261&n_id=S-1"),
                                         siteUrl("//system.asp?u_id=keeper&u_pass=k%2Bep%232&n_id=Bumble-1"),
                                         siteUrl("//system.asp?u_id=tester&u_pass=pa%20ss%261&n_id=S-2")}));
    EXPECT_TRUE(lobby.window().pendingRequests().empty());
    // The trace named every address, never a password.
    const std::string errorsAndTrace = lobby.run.errors() + [&] {
        std::string all;
        for (const std::string& line : lobby.run.traceLines()) {
            all += line + "\n";
        }
        return all;
    }();
    // Shows first that the requests were traced at all; the two absence checks below would also
    // pass on an empty text.
    EXPECT_NE(errorsAndTrace.find("n_id=S-2"), std::string::npos);
    EXPECT_EQ(errorsAndTrace.find("pa%20ss"), std::string::npos);
    EXPECT_EQ(errorsAndTrace.find("k%2Bep"), std::string::npos);
}

TEST(LobbyResults, AnotherSitesResultPageSendsNothing) {
    LobbyRun lobby;
    lobby.window().reportGameResult("S-1", 1, "101", 2); // not ready: queued
    const std::size_t mark = lobby.page().requests().size();
    // The path is the same as that of a real result page and only the host differs. The queued
    // request must neither go out nor be dropped.
    lobby.complete("http://elsewhere.example/system.asp");
    EXPECT_TRUE(addresses(lobby, mark).empty());
    EXPECT_EQ(lobby.window().pendingRequests().size(), 1U);
}

TEST(LobbyResults, ACdInstallationBuildsTheWonCharactersAfterTheLogPage) {
    LobbyRun lobby({.cd = true});
    lobby.completeStartPage();
    lobby.window().addDedu({lobby.wub("Luna-1"), lobby.wub("Zap-1")});
    lobby.window().reportGameResult("Luna-1", 1, "303", 2);
    lobby.window().reportGameResult("Zap-1", 1, "304", 2);
    lobby.window().reportGameResult("Comet-1", 2, "301", 1);
    // Type ids, not character ids, go to the factory, in the order reported. The lost Comet-1 adds
    // none, and nothing is queued for a server.
    EXPECT_EQ(lobby.factory()->prepared, (std::vector<std::string> {"303", "304"}));
    EXPECT_TRUE(lobby.window().pendingRequests().empty());
    // All three results get a row, the loss included, although only the two wins concern the
    // factory.
    EXPECT_EQ(lobby.window().logRows().size(), 3U);

    theClock().start();
    const double completed = theClock().time();
    // Completing the log page has two effects: its rows are handed over and cleared at once, while
    // the build follows only after a delay in game time.
    lobby.complete("file://" + lobby.run.installation() + "/gameLog600_800.HTM");
    EXPECT_TRUE(lobby.window().logRows().empty());
    double deliveredAt = -1;
    // The clock must move before each tick, or the delay would never run out. The limit on passes
    // ends the wait if no download comes; deliveredAt then stays at -1 and the time check fails.
    for (int pass = 0; pass < 64 * 8 && deliveredAt < 0; ++pass) {
        theClock().update();
        lobby.root().tick();
        if (!lobby.factory()->downloads.empty()) {
            deliveredAt = theClock().time();
        }
    }
    // False marks a build from the local installation; the online test below expects true for a
    // fetch from the server.
    EXPECT_EQ(lobby.factory()->downloads, (std::vector<bool> {false}));
    // Six seconds pass between the completed page and the build. Time advances in whole steps, so
    // the moment may be off by up to two of them.
    EXPECT_NEAR(deliveredAt - completed, 6.0, 2 * arenatest::HeadlessGame::step);
}

TEST(LobbyResults, OnlineALogPageAskingForDownloadsFetchesFromTheServer) {
    LobbyRun lobby;
    theClock().start();
    lobby.complete(siteUrl("/gameLog.HTM?download=yes"));
    // Unlike the loop above, this one does not stop at the first download, so a second one within
    // these passes would also show.
    for (int i = 0; i < 64 * 7; ++i) {
        theClock().update();
        lobby.root().tick();
    }
    EXPECT_EQ(lobby.factory()->downloads, (std::vector<bool> {true}));
}

// Three kinds of result are mixed here: plain text with -1 as its numbers, a win and a loss. The
// status comes first and the rows follow in reverse, so Comet, reported after Luna, is written
// before it.
TEST(LobbyGameLog, RowsArriveLastFirstAfterTheStatus) {
    LobbyRun lobby;
    lobby.window().setPlayerStatus("Well done\nand 'more'");
    lobby.window().addDedu({lobby.wub("Luna-1")});
    lobby.window().reportGameResult("R1 \\ back", -1, "", -1);
    lobby.window().reportGameResult("Luna-1", 1, "303", 2);
    lobby.window().reportGameResult("Comet-1", 2, "301", 1);
    lobby.window().reportGameResult("Nobody-9", 2, "301", 1); // not in the collection: no row
    const std::size_t mark = lobby.page().scripts().size();
    lobby.complete(siteUrl("/gameLog.HTM"));
    // Text has to survive inside a quoted script argument: the line break becomes \n, the
    // apostrophe gets a backslash and a backslash is doubled. The row colour also tells a loss
    // (#FFAAAA) from a win (#FFFFFF).
    EXPECT_EQ(
        lobby.scriptsFrom(mark),
        (std::vector<std::string> {"setPlayerStatusRow( 'Well done\\nand \\'more\\'' )",
                                   "setNewTableRow('Comet'," + jsQuote(lobby.root().getText("YOULOST")) +
                                       ",'Comet/picComet.gif','#FFAAAA')",
                                   "setNewTableRow('Luna'," + jsQuote(lobby.root().getText("YOUWON")) +
                                       ",'Luna/picLuna.gif','#FFFFFF')",
                                   "setNewLogDisplayRow('R1 \\\\ back')"}));
}

TEST(LobbyGameLog, HebrewRowsMixingLettersPutTheStatusFirst) {
    LobbyRun lobby({.language = "HEBREW"});
    lobby.window().reportGameResult("\xD7\x94\xD7\x99 Dedu", -1, "", -1);            // he, yod, then Latin
    lobby.window().reportGameResult("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", -1, "", -1); // Hebrew only
    const std::size_t mark = lobby.page().scripts().size();
    lobby.complete(siteUrl("/h_gameLog.HTM"));
    const auto scripts = lobby.scriptsFrom(mark);
    // One status script and two rows. As rows come out in reverse, the Hebrew-only text reported
    // second is at index 1.
    ASSERT_EQ(scripts.size(), 3U);
    EXPECT_EQ(scripts[1], "setNewLogDisplayRow('\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D')");
    // The mixed text goes through the table call with empty status and picture, while text in
    // Hebrew letters alone keeps the plain log call.
    EXPECT_EQ(scripts[2], "setNewTableRow('\xD7\x94\xD7\x99 Dedu','','')");
}

TEST(LobbyGameLog, NamesLoseApostrophesAndALeadingHe) {
    LobbyRun lobby;
    // A won character whose type name, as a Hebrew table could hold it, begins with he.
    const lobbytest::LooseCharacter won(lobby.run.installation(), "S-5", "", "Luna",
                                        {{db::WUBTYPES::TYPENAME, "\xD7\x94O'Neil"}});
    // The window gets a bare pointer and the character stays owned by won, so won must live until
    // the log page has been completed.
    lobby.window().addDedu({won.wub.get()});
    lobby.window().reportGameResult("S-5", 1, "999", 2);
    const std::size_t mark = lobby.page().scripts().size();
    lobby.complete(siteUrl("/gameLog.HTM"));
    const auto scripts = lobby.scriptsFrom(mark);
    ASSERT_EQ(scripts.size(), 2U);
    // Both the leading he and the apostrophe are gone from the type name, leaving ONeil. The
    // picture path comes from Luna and is untouched by this.
    EXPECT_EQ(scripts[1], "setNewTableRow('ONeil','" + lobby.root().getText("YOUWON") +
                              "','Luna/picLuna.gif','#FFFFFF')");
}

TEST(LobbyLevels, TheGamePageShowsTheLevelAndItsButtons) {
    LobbyRun lobby({.prepare = [](const std::filesystem::path& install) {
        // A level name with an apostrophe, which the page never gets.
        std::string levels;
        {
            // The inner block closes the input before the same file is opened for writing. Binary
            // mode on both sides keeps the line endings as they were.
            std::ifstream in(install / "LEVELS", std::ios::binary);
            levels.assign(std::istreambuf_iterator<char>(in), {});
        }
        const std::string from = "Moon Meadow";
        // If the name were not in the table, find would give npos and replace would throw, so the
        // test cannot go on with an unchanged file.
        levels.replace(levels.find(from), from.size(), "Moon's Meadow");
        std::ofstream(install / "LEVELS", std::ios::binary) << levels;
    }});
    lobby.root().setCurrentLevel(3);
    // Level 2 lies between the first level and the highest reached, 3, so both browsing buttons
    // start enabled.
    lobby.root().setLevels(2, 3);
    lobby.completeStartPage();
    const std::string data = lobby.run.installation();
    EXPECT_EQ(
        lobby.scriptsFrom(0),
        (std::vector<std::string> {
            "setLevelStartImage('" + data + "/WUBNovaWar/LvlImages/lvlImg_2.jpg')",
            "setLevelNumberDisplayRow('2')", "setLevelLogDisplayRow('Moons Meadow,Last Friend Standing')",
            "enableBtn('lvlUp')", "swapBtnImg('" + data + "/WUBNovaWar/GamePage/enabled_forward_button.jpg')",
            "enableBtn('lvlDown')",
            "swapBtnImg('" + data + "/WUBNovaWar/GamePage/enabled_back_button.jpg')"}));
    // Up to the highest level reached: that button goes grey.
    const std::size_t mark = lobby.page().scripts().size();
    // One click moves from 2 to 3, the highest level, so forward is switched off while back stays
    // on. The two clicks on the other button then lead from 3 down to 1.
    ASSERT_TRUE(lobby.page().playClick(WubNovaWarPageHost::levelUpButton));
    EXPECT_EQ(lobby.root().currentLevel(), 3);
    const auto scripts = lobby.scriptsFrom(mark);
    EXPECT_NE(std::find(scripts.begin(), scripts.end(), "disableBtn('lvlUp')"), scripts.end());
    EXPECT_NE(std::find(scripts.begin(), scripts.end(), "enableBtn('lvlDown')"), scripts.end());
    ASSERT_TRUE(lobby.page().playClick(WubNovaWarPageHost::levelDownButton));
    ASSERT_TRUE(lobby.page().playClick(WubNovaWarPageHost::levelDownButton));
    EXPECT_EQ(lobby.root().currentLevel(), 1);
}

TEST(LobbyStore, TheStoreOpensOnlyForAPathOfTheSite) {
    LobbyRun lobby;
    lobby.completeStartPage();
    ASSERT_TRUE(
        lobby.page().playClick(WubNovaWarPageHost::storeButton, {{"storeLink", "qv_site/store.htm"}}));
    // An accepted link is joined to the site and given the account's name and encoded password,
    // which is why the form of the link matters.
    EXPECT_EQ(lobby.gui()->seen.back(),
              "NavigateToSiteEv:" + siteUrl("//qv_site/store.htm?u_id=tester&password=pa%20ss%261"));
    const std::size_t seen = lobby.gui()->seen.size();
    // A path that climbs out of its folder, one with its own query, a full address and an empty
    // link are all refused. The click's result is not checked, only that no further event reaches
    // the interface.
    for (const std::string link : {"../etc/passwd", "store.htm?x=1", "http://evil/x", ""}) {
        lobby.page().playClick(WubNovaWarPageHost::storeButton, {{"storeLink", link}});
    }
    EXPECT_EQ(lobby.gui()->seen.size(), seen);
}

} // namespace
