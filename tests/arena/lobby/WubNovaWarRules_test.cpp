// The level rules after a game: which characters are reported won or lost, the status of the game
// log and the level the user plays next.

#include "LobbyRun.h"

#include "arena/lobby/WubNovaWarWnd.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/Wubker.h"
#include "core/settings/IniFile.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"
#include "platform/Profile.h"

#include <gtest/gtest.h>

namespace {

using lobbytest::LobbyRun;
using lobbytest::Options;

// The demo collection's ids count 14 characters as owned: thirteen losses leave one, below
// every demo level's threshold of two.
const std::vector<std::string> thirteenCharacters {
    "Bumble-1", "Bumble-2", "Clover-1", "Puddle-1", "Tulip-1", "Bubbles-1", "Shelly-1",
    "Shelly-2", "Comet-1",  "Nimbus-1", "Luna-1",   "Coral-1", "Zap-1"};

// Each row is one finished game: the fields down to forgotten set it up and the rest give the
// outcome. The table below fills them by position, so a field added or moved in the middle shifts
// the values of every row.
struct RulesCase {
    const char* name;
    int level;
    // Goes in before level and may lie above it. In the row with level 5 and highest 7 the user
    // replays an earlier level, so winning it opens nothing new.
    int highest;
    // Handed unchanged to applyLevelRules. In the table 0 goes with TIMEEXPIRED, 1 with
    // NOMOREWUBS, 2 with NOHEALTHLOSTALL, and 3 with a won level or the last level.
    int reason;
    bool loseAll;
    // Matters when reason is 2: the two Orbit rows differ only in this flag, and without it the
    // captured character gets no log row.
    bool keepWonOnHealthLoss;
    std::vector<std::string> chosen;
    std::vector<std::string> lost; // captured from the local player
    std::vector<std::string> won;  // captured from the opponent, taking part in the game
    // Counts from the front of thirteenCharacters, so it must not exceed that list's size. Four
    // forgotten out of fourteen leave ten, the count at which a loss is waived.
    int forgotten;                 // characters taken out of the count beforehand
    // Expected: the status as text ids joined, the log rows ("lost:<name>", "won:<name>" or a
    // text id with what follows it), the level afterwards and the stored level.
    std::vector<std::string> status;
    // Names here are the displayed ones, not ids, so Bumble-1 and Bumble-2 both appear as Bumble.
    // The order counts, since the whole list is compared.
    std::vector<std::string> rows;
    // Kept apart from stored because the two can differ: after winning level 5 with 7 reached, the
    // user stays on 5 while the table still holds 7.
    int levelAfter;
    std::string stored;
};

// Opens the parameter table afresh from the data folder, so the test sees what was written and not
// just what the running game remembers. A missing row gives "none", which matches no expected
// level.
std::string storedLevel(const LobbyRun& lobby) {
    DbTable params(db::GENERALPARAMS::TABLE, lobby.root().dataPath());
    params.selectWhere(db::GENERALPARAMS::PARAM, "CURRENTLEVEL");
    return params.fetchNext() ? params.getField(db::GENERALPARAMS::VALUE) : std::string("none");
}

class LobbyRules : public ::testing::TestWithParam<RulesCase> {};

TEST_P(LobbyRules, DecideTheResultsAndTheLevel) {
    const RulesCase& c = GetParam();
    // This switch goes into the ini file through the installation folder handed to the callback,
    // while the profile switch below is written once the lobby exists.
    LobbyRun lobby({.prepare = [&c](const std::filesystem::path& install) {
        IniFile((install / "WUBNovaWar" / "WUBNovaWar.ini").string())
            .writeString("Debug", "winDEDuOnGameLost", c.keepWonOnHealthLoss ? "1" : "0");
    }});
    // Asserted, because after a failed write the row would run with whatever value was there
    // before and prove nothing about its own setting.
    ASSERT_TRUE(lobby.run.profileFolder.profile().writeString(platform::Profile::installUS,
                                                              "LoseAllOnNoHealth", c.loseAll ? "1" : "0"));
    // The highest level goes in alone first, then the pair puts the user on the level being
    // played. With 5 and 7 the user plays level 5 while 7 remains the level reached.
    lobby.root().setCurrentLevel(c.highest);
    lobby.root().setLevels(c.level, c.highest);
    // Lowers the owned count before the game without recording any loss, so the rule for few
    // characters can be tested apart from the captures.
    for (int i = 0; i < c.forgotten; ++i) {
        lobby.root().wubker()->forgetId(thirteenCharacters[static_cast<std::size_t>(i)]);
    }
    lobby.completeStartPage();
    for (const std::string& id : c.chosen) {
        lobby.add(id);
    }
    // An opponent's character is needed twice: as a capture for the rules and in the window's list
    // of game characters.
    std::vector<Wub*> gameCharacters;
    for (const std::string& id : c.won) {
        gameCharacters.push_back(lobby.wub(id));
        // The last two numbers are reversed for the lost captures below: 1, 2 is a capture from
        // the opponent and 2, 1 one from the local player.
        lobby.lobby->recordCapture({id, lobby.wub(id)->getTypeId(), 1, 2});
    }
    lobby.window().addDedu(gameCharacters);
    for (const std::string& id : c.lost) {
        lobby.lobby->recordCapture({id, lobby.wub(id)->getTypeId(), 2, 1});
    }

    // Levels, choices and captures must all be in place by now, since this one call decides
    // everything that is checked afterwards.
    lobby.lobby->applyLevelRules(c.reason);

    std::string status;
    for (const std::string& part : c.status) {
        // A search that may only match at position 0 serves as a prefix test. "text: 2. " yields "
        // 2. " with its spaces, while other parts are looked up as text ids, so the expectation
        // follows the installed wording.
        status += part.rfind("text:", 0) == 0 ? part.substr(5) : lobby.root().getText(part);
    }
    EXPECT_EQ(lobby.window().playerStatus(), status);
    std::vector<std::string> rows;
    for (const GameLogRow& row : lobby.window().logRows()) {
        // Character rows are flattened to "name:status" and plain rows to their text alone, which
        // lets one list of strings hold both kinds in order.
        rows.push_back(row.characterRow ? row.name + ":" + row.status : row.status);
    }
    std::vector<std::string> expected;
    for (const std::string& row : c.rows) {
        if (row.rfind("lost:", 0) == 0) {
            expected.push_back(row.substr(5) + ":" + lobby.root().getText("YOULOST"));
        } else if (row.rfind("won:", 0) == 0) {
            expected.push_back(row.substr(4) + ":" + lobby.root().getText("YOUWON"));
        } else {
            // "YOUGODOWNLEVEL 2" splits into the text id and " 2", keeping the space. An id with
            // nothing after it has no space, and the test for npos keeps substr from throwing.
            const auto space = row.find(' ');
            expected.push_back(lobby.root().getText(row.substr(0, space)) +
                               (space == std::string::npos ? "" : row.substr(space)));
        }
    }
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(lobby.root().currentLevel(), c.levelAfter);
    EXPECT_EQ(storedLevel(lobby), c.stored);
    // Holds for each row, also where the loss was waived: the rules use up the recorded losses
    // whether or not they take the characters.
    EXPECT_TRUE(lobby.lobby->lostRecords().empty());
}

// Neighbouring rows mark the edges of a rule. With fourteen owned, two losses at level 2 are taken
// and the level stays; thirteen at level 3 leave one and send the user down to 2. At level 21
// neither the level nor the log changes, even with a capture lost. Row names become test names, so
// they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, LobbyRules,
    ::testing::Values(
        RulesCase {"LevelOneTakesNothing",
                   1,
                   1,
                   1,
                   false,
                   true,
                   {},
                   {"Bumble-1"},
                   {},
                   0,
                   {"NOMOREWUBS"},
                   {"YOUDONTLOOSE"},
                   1,
                   "1"},
        RulesCase {"TenOrFewerTakeNothing",
                   3,
                   3,
                   0,
                   false,
                   true,
                   {},
                   {"Clover-1"},
                   {},
                   4,
                   {"TIMEEXPIRED"},
                   {"YOUDONTLOOSE"},
                   3,
                   "3"},
        RulesCase {"HealthOutWithoutLossesKeepsAll",
                   1,
                   1,
                   2,
                   true,
                   true,
                   {"Bumble-1"},
                   {},
                   {},
                   0,
                   {"NOHEALTHLOSTALL"},
                   {"YOUDONTLOOSE", "ALLYOURWUBSLOSTTOO"},
                   1,
                   "1"},
        RulesCase {"HealthOutLosesEveryChosen",
                   3,
                   3,
                   2,
                   true,
                   true,
                   {"Bumble-1", "Clover-1", "Puddle-1"},
                   {"Tulip-1"},
                   {},
                   0,
                   {"NOHEALTHLOSTALL"},
                   {"lost:Bumble", "lost:Clover", "lost:Puddle", "ALLYOURWUBSLOSTTOO"},
                   3,
                   "3"},
        RulesCase {"LostCapturesAreTaken",
                   2,
                   2,
                   1,
                   false,
                   true,
                   {},
                   {"Tulip-1", "Comet-1"},
                   {},
                   0,
                   {"NOMOREWUBS"},
                   {"lost:Tulip", "lost:Comet"},
                   2,
                   "2"},
        RulesCase {"LostUnderTheThresholdGoesDown",
                   3,
                   3,
                   1,
                   false,
                   true,
                   {},
                   thirteenCharacters,
                   {},
                   0,
                   {"NOMOREWUBS"},
                   {"lost:Bumble", "lost:Bumble", "lost:Clover", "lost:Puddle", "lost:Tulip", "lost:Bubbles",
                    "lost:Shelly", "lost:Shelly", "lost:Comet", "lost:Nimbus", "lost:Luna", "lost:Coral",
                    "lost:Zap", "YOUGODOWNLEVEL 2"},
                   2,
                   "2"},
        RulesCase {"WonLevelGoesUp",
                   1,
                   1,
                   3,
                   false,
                   true,
                   {},
                   {},
                   {"Luna-1"},
                   0,
                   {"YOUPROGRESSLEVEL", "text: 2. ", "GOODJOB"},
                   {"won:Luna", "NOLOSTOFPLAYER"},
                   2,
                   "2"},
        RulesCase {"WonBelowTheHighestKeepsTheLevel",
                   5,
                   7,
                   3,
                   false,
                   true,
                   {},
                   {},
                   {},
                   0,
                   {"YOUPROGRESSLEVEL", "text: 6. ", "GOODJOB"},
                   {"NOLOSTOFPLAYER"},
                   5,
                   "7"},
        RulesCase {
            "TheLastLevelStays", 21, 21, 3, false, true, {}, {"Zap-1"}, {}, 0, {"LASTLEVEL"}, {}, 21, "21"},
        RulesCase {"WonCapturesOfAHealthLossMayStay",
                   2,
                   2,
                   2,
                   false,
                   false,
                   {},
                   {},
                   {"Orbit-1"},
                   0,
                   {"NOHEALTHLOSTALL"},
                   {},
                   2,
                   "2"},
        RulesCase {"WonCapturesOfAHealthLossCount",
                   2,
                   2,
                   2,
                   false,
                   true,
                   {},
                   {},
                   {"Orbit-1"},
                   0,
                   {"NOHEALTHLOSTALL"},
                   {"won:Orbit"},
                   2,
                   "2"}),
    [](const ::testing::TestParamInfo<RulesCase>& info) { return std::string(info.param.name); });

TEST(LobbyRulesEffects, LostCharactersLeaveTheCollectionOnlyWithTheGame) {
    LobbyRun lobby({.cd = true});
    // Level 1 would waive the loss, as the table above shows, so the test needs a higher level.
    lobby.root().setCurrentLevel(2);
    lobby.completeStartPage();
    const int before = lobby.lobby->ownedCount();
    lobby.lobby->recordCapture({"Tulip-1", "105", 2, 1});
    lobby.lobby->applyLevelRules(1);
    EXPECT_EQ(lobby.lobby->ownedCount(), before - 1) << "the loss counts at once";
    EXPECT_NE(lobby.root().wubker()->findWubById("Tulip-1"), nullptr) << "but the character is still there";
    // The id waits in the window's list of removals. Taking it from there is a later step, which
    // is why the count drops while the lookup above still finds the character.
    EXPECT_EQ(lobby.window().takeLostRemovals(), (std::vector<std::string> {"Tulip-1"}));
}

} // namespace
