// Reading a level from the game tables: which rows belong to a level, how values convert, the
// entity type join, gates and podiums, the graphic type list, the parameters that carry over
// between levels, and the failures with what was read before them.

#include "arena/level/LevelLoader.h"

#include "core/settings/Exception.h"

#include "LevelDatabase.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

using leveltest::LevelDatabase;
using leveltest::LogCapture;

namespace {

// The text of the Exception that loading level n throws, or "" when the level loads.
std::string failureOf(LevelLoader& loader, int n) {
    // Only Exception is caught, so a different thrown type escapes to gtest and fails the test
    // there. Since "" stands for success, a loader error with an empty text would pass for a
    // loaded level.
    try {
        loader.loadLevel(n);
    } catch (const Exception& e) {
        return e.text();
    }
    return {};
}

// A located error of the loader's source file with exactly this text.
testing::AssertionResult isLoaderError(const std::string& thrown, const std::string& text) {
    // The line number may be any digits, so moving code within the loader does not break these
    // tests. regex_match needs the whole string to fit, and the captured text is compared with ==,
    // so characters that are special in a regex need no escaping in text.
    static const std::regex located("Error at LevelLoader/[0-9]+:(.*)");
    std::smatch match;
    if (std::regex_match(thrown, match, located) && match[1] == text) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << '"' << thrown << "\" is not the loader's error \"" << text << '"';
}

// EXPECT_DOUBLE_EQ tolerates only a few units in the last place of a double, so a value read at
// single precision must be expected as a float: 0.1f widened is about 0.1000000015 and does not
// equal 0.1. The label tells cases apart, as a failure is reported at these lines and not at the
// caller's.
void expectVec(const Vec3d& actual, const Vec3d& expected, const std::string& what) {
    EXPECT_DOUBLE_EQ(actual.x, expected.x) << what;
    EXPECT_DOUBLE_EQ(actual.y, expected.y) << what;
    EXPECT_DOUBLE_EQ(actual.z, expected.z) << what;
}

// Reduces the entities to their names in loader order, so that one vector comparison checks which
// were placed, how many and in what order.
std::vector<std::string> entityNames(const LevelLoader& loader) {
    std::vector<std::string> names;
    for (const EntityInfo& e : loader.entities()) {
        names.push_back(e.name);
    }
    return names;
}

// Keeps the loader's order and any repeats, so a graphic type listed twice would show up in a
// comparison.
std::vector<std::string> graphicIds(const LevelLoader& loader) {
    std::vector<std::string> ids;
    for (const GraphicTypeInfo& g : loader.graphicTypes()) {
        ids.push_back(g.id);
    }
    return ids;
}

// gtest builds a new fixture for each test, so rows added by one test and the logs it wrote do not
// reach the next. Tests add their rows first and load afterwards.
class LevelLoaderTest : public testing::Test {
protected:
    LevelLoaderTest() { db.addCommonTypes(); }

    // The level is the full key, such as "LVL_1", and is stored as given, which lets a test add
    // rows under near misses of a real key. Look-at and up are fixed; a test that cares about them
    // adds its row directly.
    void addEntity(const std::string& level, const std::string& id, const std::string& type,
                   const std::string& position = "0 0 0") {
        db.add("LEVELENTITIES", {{"ID", id},
                                 {"LEVELID", level},
                                 {"ENTITYTYPEID", type},
                                 {"STARTPOSITION", position},
                                 {"STARTLOOKAT", "0 0 1"},
                                 {"STARTUP", "0 1 0"}});
    }
    // The key column is spelled LevelID in this table but LEVELID in LEVELENTITIES and
    // LEVELPARAMETERS; the helpers keep each table's own spelling. No direction is stored for a
    // gate.
    void addGate(const std::string& level, const std::string& type, const std::string& name,
                 const std::string& position) {
        db.add("LEVELGATES",
               {{"LevelID", level}, {"EntityTypeID", type}, {"Name", name}, {"POSITION", position}});
    }
    // A second call with the same name adds a further row and does not replace the first, which
    // the tests of repeated parameters depend on.
    void addParameter(const std::string& level, const std::string& name, const std::string& value) {
        db.add("LEVELPARAMETERS", {{"LEVELID", level}, {"PARAMETER", name}, {"VALUE", value}});
    }

    // Declared before db, so the logs are emptied and opened before the tables are set up, and are
    // closed only after db has been destroyed.
    LogCapture logs;
    LevelDatabase db;
};

} // namespace

// Both near misses of LVL_7 stand in LEVELS before the real row. A lookup that compared numbers or
// ignored case would therefore meet "Zero seven" or "Lower case" first, and the name check would
// show it.
TEST_F(LevelLoaderTest, ReadsOnlyTheRowsKeyedExactlyWithItsNumber) {
    db.add("LEVELS", {{"LEVELID", "LVL_07"}, {"LEVELNAME", "Zero seven"}, {"ARENATYPEID", "AT_Bowl"}});
    db.add("LEVELS", {{"LEVELID", "lvl_7"}, {"LEVELNAME", "Lower case"}, {"ARENATYPEID", "AT_Bowl"}});
    db.addPlayableLevel(7, "Seven");
    for (const char* other : {"LVL_07", "lvl_7"}) {
        addEntity(other, std::string("rock of ") + other, "ETP_Rock");
        addGate(other, "ETP_Gate", other, "0 0 0");
        // Read as part of level 7, these would fail it.
        db.add("LEVELWUBPOSITIONS", {{"LevelID", other}, {"ID", "w"}, {"PositionInLevel", "1 2"}});
        db.add("LEVELMESSAGES", {{"LEVELID", other}, {"LEVELMESSAGE", other}, {"TIME", "1"}});
        // Level 7 has no shield row of its own, so the last check expects the loader's initial
        // value and not this 99.
        addParameter(other, "ENEMYWUBSHIELD", "99");
    }
    addEntity("LVL_7", "rock", "ETP_Rock");
    db.add("LEVELWUBPOSITIONS",
           {{"LevelID", "LVL_7"}, {"ID", "w7"}, {"PositionInLevel", "1 2 3"}, {"WUBTypeID", "Kiwi"}});
    db.add("LEVELMESSAGES", {{"LEVELID", "LVL_7"}, {"LEVELMESSAGE", "Hello"}, {"TIME", "1"}});

    LevelLoader loader;
    ASSERT_EQ(failureOf(loader, 7), "");
    EXPECT_EQ(loader.levelNumber(), 7);
    EXPECT_EQ(loader.levelName(), "Seven");
    EXPECT_EQ(entityNames(loader), std::vector<std::string> {"rock"});
    EXPECT_TRUE(loader.gates().empty());
    // An ASSERT and not an EXPECT, because indexing [0] in an empty vector would be undefined
    // behaviour. The same holds for the other size checks that stand before an index.
    ASSERT_EQ(loader.wubPositions().size(), 1u);
    EXPECT_EQ(loader.wubPositions()[0].id, "w7");
    EXPECT_EQ(loader.wubPositions()[0].wubTypeId, "Kiwi");
    EXPECT_EQ(loader.wubPositionCount(), 1);
    ASSERT_EQ(loader.messages().size(), 1u);
    EXPECT_EQ(loader.messages()[0].text, "Hello");
    EXPECT_EQ(loader.enemyWubShield(), LevelLoader::initialEnemyWubShield);
}

TEST_F(LevelLoaderTest, LevelRowGivesNameEnemyCountThresholdAndArena) {
    // The count is read leniently and then raised to at least 1: "abc" and "" read as 0 and give
    // 1, as does "-3", while " 4 enemies" skips the blank, stops at the text and gives 4.
    const struct {
        int level;
        const char* enemies;
        int expected;
    } cases[] = {{1, "0", 1}, {2, "-3", 1}, {3, "abc", 1}, {4, " 4 enemies", 4}, {5, "", 1}};
    for (const auto& c : cases) {
        db.add("LEVELS", {{"LEVELID", "LVL_" + std::to_string(c.level)},
                          {"LEVELNAME", "Fire#Ice"},
                          {"ARENATYPEID", "AT_Bowl"},
                          {"THRESHOLDNUMBEROFWUBS", "12"},
                          {"LevelEnemiesNumber", c.enemies}});
        // The LEVELS row is written by hand here to set its columns, so the other rows a load
        // insists on must be added as well. Without podium graphics the load ends with an error.
        db.add("LEVELPODIUMGRAPHICS", {{"LEVELID", "LVL_" + std::to_string(c.level)},
                                       {"BASEGRAPHICTYPEID", "GT_BASE"},
                                       {"BASEENEMYGRAPHICTYPEID", "GT_BASE"},
                                       {"CAPGRAPHICTYPEID", "GT_CAP"}});
        // A new loader knows no player graphic type, so the first level loaded must name one.
        addParameter("LVL_" + std::to_string(c.level), "PLAYERGRAPHICTYPEID", "GT_PLAYER");
    }
    LevelLoader loader;
    for (const auto& c : cases) {
        loader.clear();
        ASSERT_EQ(failureOf(loader, c.level), "") << c.enemies;
        EXPECT_EQ(loader.enemyCount(), c.expected) << c.enemies;
        EXPECT_EQ(loader.levelName(), "Fire,Ice");
        EXPECT_EQ(loader.thresholdNumberOfWubs(), 12);
        EXPECT_EQ(loader.arenaModelFile(), "bowl.x");
        EXPECT_FLOAT_EQ(loader.arenaSize(), 250.5f);
    }

    // An arena type without its ARENATYPES row keeps the arena of the level before.
    db.add("LEVELS", {{"LEVELID", "LVL_9"}, {"LEVELNAME", "a#b#c"}, {"ARENATYPEID", "AT_Gone"}});
    // No player graphic type is given for level 9. The loader still holds GT_PLAYER from the
    // levels before, since clear keeps it, and so the load succeeds.
    db.add("LEVELPODIUMGRAPHICS", {{"LEVELID", "LVL_9"},
                                   {"BASEGRAPHICTYPEID", "GT_BASE"},
                                   {"BASEENEMYGRAPHICTYPEID", "GT_BASE"},
                                   {"CAPGRAPHICTYPEID", "GT_CAP"}});
    loader.clear();
    ASSERT_EQ(failureOf(loader, 9), "");
    // Every hash is replaced, not just the first.
    EXPECT_EQ(loader.levelName(), "a,b,c");
    // The row has no THRESHOLDNUMBEROFWUBS value; a missing number reads as 0 and does not keep
    // the 12 of the level before.
    EXPECT_EQ(loader.thresholdNumberOfWubs(), 0);
    EXPECT_EQ(loader.arenaModelFile(), "bowl.x");
    EXPECT_FLOAT_EQ(loader.arenaSize(), 250.5f);
}

TEST_F(LevelLoaderTest, MessagesKeepTableOrderWithHashesReadAsCommas) {
    db.addPlayableLevel(1);
    db.add("LEVELMESSAGES", {{"LEVELID", "LVL_1"}, {"LEVELMESSAGE", "Ready#steady#go"}, {"TIME", "2.5"}});
    // The exponent counts and reading stops at the x, so "-1e1x" is -10. A negative time is taken
    // as it is, neither refused nor raised to 0.
    db.add("LEVELMESSAGES", {{"LEVELID", "LVL_1"}, {"LEVELMESSAGE", "Catch them"}, {"TIME", "-1e1x"}});
    LevelLoader loader;
    ASSERT_EQ(failureOf(loader, 1), "");
    ASSERT_EQ(loader.messages().size(), 2u);
    EXPECT_EQ(loader.messages()[0].text, "Ready,steady,go");
    EXPECT_DOUBLE_EQ(loader.messages()[0].time, 2.5);
    EXPECT_EQ(loader.messages()[1].text, "Catch them");
    EXPECT_DOUBLE_EQ(loader.messages()[1].time, -10);
}

// A comma cannot stand in a table value, so "1,2,3" reaches the loader only through the
// conversion, whose count LevelValues_test checks.
TEST_F(LevelLoaderTest, PositionInLevelNeedsThreeNumbersOrIsLoggedAndThrown) {
    // A row loads when the conversion finds three numbers. "1 2" yields two, and "" and "x 1 2"
    // yield none, because reading ends at the first thing that is no number. The expected vector
    // is not looked at when loads is false.
    const struct {
        const char* value;
        bool loads;
        Vec3d expected;
    } cases[] = {{"1 2 3", true, {1, 2, 3}},
                 {"1   2   3", true, {1, 2, 3}},
                 {"1.5 0 -20", true, {1.5, 0, -20}},
                 {"0.1 0 0", true, {0.1f, 0, 0}},
                 {"1 2", false, {}},
                 {"", false, {}},
                 {"x 1 2", false, {}}};
    int level = 1;
    for (const auto& c : cases) {
        // Every case gets a level of its own, as one bad position fails the whole level it belongs
        // to.
        db.addPlayableLevel(level);
        db.add("LEVELWUBPOSITIONS", {{"LevelID", "LVL_" + std::to_string(level)},
                                     {"ID", "here"},
                                     {"PositionInLevel", c.value},
                                     {"WUBTypeID", "Kiwi"}});
        // A new loader for every case, so the empty position list checked after a failure cannot
        // be confused with what an earlier case left.
        LevelLoader loader;
        const std::string failure = failureOf(loader, level);
        const std::string text = std::string("PositionInLevel format error:") + c.value;
        if (c.loads) {
            ASSERT_EQ(failure, "") << c.value;
            ASSERT_EQ(loader.wubPositions().size(), 1u);
            // Single precision widened: 0.1 reads as 0.1f.
            expectVec(loader.wubPositions()[0].position, c.expected, c.value);
        } else {
            EXPECT_TRUE(isLoaderError(failure, text));
            // The log runs on through all cases, so the search text reaches to the end of the
            // line. For the value "" it ends right after the colon, which keeps it from matching
            // the line logged for "1 2".
            EXPECT_EQ(LogCapture::count(LogCapture::errors(), " -- " + text + "\n"), 1) << c.value;
            EXPECT_TRUE(loader.wubPositions().empty());
        }
        ++level;
    }
}

// The index is the row's place among the level's gates, starting from 0, and becomes the last part
// of the name. In level 2 the undescribed type still uses up index 1, so the third gate is
// "ETP_Gate:c:2" in both lists although only two entities are placed.
TEST_F(LevelLoaderTest, GatesAreNamedTypeNameIndexAndCountEveryRow) {
    db.addPlayableLevel(1);
    addGate("LVL_1", "ETP_Gate", "a", "1 0 0");
    addGate("LVL_1", "ETP_Gate", "b", "2 0 0");
    addGate("LVL_1", "ETP_Gate", "c", "3 0 0");
    // The middle gate's type is not described: it still is a gate and counts.
    db.addPlayableLevel(2);
    addGate("LVL_2", "ETP_Gate", "a", "1 0 0");
    addGate("LVL_2", "ETP_Unknown", "b", "2 0 0");
    addGate("LVL_2", "ETP_Gate", "c", "3 0 0");
    // Has no gates at all; it is used at the end to show that the gate index is then left alone.
    db.addPlayableLevel(3);

    const struct {
        int level;
        std::vector<std::string> gates;
        std::vector<std::string> entities;
    } cases[] = {
        {1,
         {"ETP_Gate:a:0", "ETP_Gate:b:1", "ETP_Gate:c:2"},
         {"ETP_Gate:a:0", "ETP_Gate:b:1", "ETP_Gate:c:2"}},
        {2, {"ETP_Gate:a:0", "ETP_Unknown:b:1", "ETP_Gate:c:2"}, {"ETP_Gate:a:0", "ETP_Gate:c:2"}},
    };
    LevelLoader loader;
    for (const auto& c : cases) {
        loader.clear();
        // Moved away from 0 first, so that the 0 expected after the load proves that loading a
        // level with gates starts the round again.
        loader.setNextGateIndex(2);
        ASSERT_EQ(failureOf(loader, c.level), "");
        EXPECT_EQ(loader.nextGateIndex(), 0);
        ASSERT_EQ(loader.gates().size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const GateInfo& gate = loader.gates()[static_cast<std::size_t>(i)];
            EXPECT_EQ(gate.index, i);
            EXPECT_EQ(gate.name, c.gates[static_cast<std::size_t>(i)]);
            // The rows put gate i at x = i + 1, which ties each position to its own row: a
            // position taken from a neighbouring gate would fail.
            expectVec(gate.position, {i + 1.0, 0, 0}, gate.name);
        }
        EXPECT_EQ(entityNames(loader), c.entities);
        // The gate rows hold only a position, so the look-at 0 0 1 and up 0 1 0 expected here are
        // supplied by the loader.
        for (const EntityInfo& e : loader.entities()) {
            expectVec(e.lookAt, {0, 0, 1}, e.name);
            expectVec(e.up, {0, 1, 0}, e.name);
            EXPECT_EQ(e.graphicTypeId, "GT_GATE");
        }
    }
    // A level without gates leaves the enemy manager's round where it was.
    loader.clear();
    // Set after clear, so whatever clear does to the index has no part in the result.
    loader.setNextGateIndex(1);
    ASSERT_EQ(failureOf(loader, 3), "");
    EXPECT_EQ(loader.nextGateIndex(), 1);
}

// An entity's name is the type id here, so the two placed podiums share the name "ETP_Podium" and
// it cannot serve as a unique key. The row's own name is kept only in the podium list. The third
// row's type is not described: it gives a podium but no entity.
TEST_F(LevelLoaderTest, PodiumEntitiesAreNamedByTypeAndPodiumsKeepTheirNames) {
    db.addPlayableLevel(1);
    const char* const rows[][3] = {{"first", "1 0 5", "ETP_Podium"},
                                   {"second", "2 0 5", "ETP_Podium"},
                                   {"third", "3 0 5", "ETP_Unknown"}};
    for (const auto& row : rows) {
        db.add(
            "LEVELPODIUMS",
            {{"LevelID", "LVL_1"}, {"Name", row[0]}, {"PodiumPosition", row[1]}, {"EntityTypeID", row[2]}});
    }
    LevelLoader loader;
    ASSERT_EQ(failureOf(loader, 1), "");
    ASSERT_EQ(loader.entities().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(loader.entities()[i].name, "ETP_Podium");
        expectVec(loader.entities()[i].position, {i + 1.0, 0, 5}, "podium entity");
    }
    ASSERT_EQ(loader.podiums().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(loader.podiums()[i].name, rows[i][0]);
        expectVec(loader.podiums()[i].position, {i + 1.0, 0, 5}, rows[i][0]);
    }
    // The enemy podium type is described apart, not placed.
    ASSERT_EQ(loader.enemyPodiumTypes().size(), 1u);
    // No LEVELPODIUMS row refers to this type, so its pose is a fixed one: at the origin, looking
    // along z with y up.
    const EntityInfo& enemyPodium = loader.enemyPodiumTypes()[0];
    EXPECT_EQ(enemyPodium.name, "ETP_EnemyPodium");
    EXPECT_EQ(enemyPodium.graphicTypeId, "GT_ENEMYPODIUM");
    expectVec(enemyPodium.position, {0, 0, 0}, "enemy podium");
    expectVec(enemyPodium.lookAt, {0, 0, 1}, "enemy podium");
    expectVec(enemyPodium.up, {0, 1, 0}, "enemy podium");
}

// The join starts at ENTITYTYPEID of the level's row, finds the ENTITYTYPES row by ID and takes
// the graphic from the first ENTITYGRAPHICS row of that type. BrainTypeID is followed on to the
// library's file name, while MotionTypeID is kept as an id; the test adds no MOTIONTYPES row for
// MT_Fast and the load still succeeds.
TEST_F(LevelLoaderTest, EntityTypeJoinFillsEveryFieldOfThePlacedEntity) {
    db.addPlayableLevel(1);
    db.add("ENTITYTYPES", {{"ID", "ETP_Spinner"},
                           {"Type", "Spinner"},
                           {"MotionTypeID", "MT_Fast"},
                           {"BrainTypeID", "BT_Enemy"},
                           {"Collidable", "1"},
                           {"Shield", "25"},
                           {"ANIMATIONCYCLE", "0.25"},
                           {"AnimTimeScaler", "3"}});
    db.add("ENTITYGRAPHICS", {{"EntityTypeID", "ETP_Spinner"}, {"GraphicTypeID", "GT_ROCK"}});
    db.add("ENTITYGRAPHICS", {{"EntityTypeID", "ETP_Spinner"}, {"GraphicTypeID", "GT_ENEMY"}}); // not used
    db.add("LEVELENTITIES", {{"ID", "spinner"},
                             {"LEVELID", "LVL_1"},
                             {"ENTITYTYPEID", "ETP_Spinner"},
                             {"STARTPOSITION", "1.5 0 -20"},
                             {"STARTLOOKAT", "0 0 -1"},
                             {"STARTUP", "0 1"}}); // a missing component is 0
    // Collidable is true for "1" alone; BT_Rock has no BRAINTYPES row.
    const struct {
        const char* collidable;
        bool expected;
    } flags[] = {{"1", true}, {"1.0", false}, {"yes", false}, {"", false}, {" 1", false}};
    for (const auto& f : flags) {
        // The flag's text becomes part of the type id to keep the ids apart: "" gives "ETP_Flag",
        // "1" gives "ETP_Flag1" and " 1" gives "ETP_Flag 1".
        const std::string type = std::string("ETP_Flag") + f.collidable;
        db.add("ENTITYTYPES",
               {{"ID", type}, {"Type", "Rock"}, {"BrainTypeID", "BT_Rock"}, {"Collidable", f.collidable}});
        db.add("ENTITYGRAPHICS", {{"EntityTypeID", type}, {"GraphicTypeID", "GT_ROCK"}});
        addEntity("LVL_1", type, type);
    }

    LevelLoader loader;
    ASSERT_EQ(failureOf(loader, 1), "");
    // Entities come in the order of their rows, so the spinner is at 0 and flag i is at i + 1.
    ASSERT_EQ(loader.entities().size(), 1 + std::size(flags));
    const EntityInfo& spinner = loader.entities()[0];
    EXPECT_EQ(spinner.name, "spinner");
    EXPECT_EQ(spinner.type, "Spinner");
    EXPECT_EQ(spinner.graphicTypeId, "GT_ROCK");
    EXPECT_EQ(spinner.motionTypeId, "MT_Fast");
    EXPECT_EQ(spinner.brainLibrary, "EnemyBrain.dll");
    EXPECT_TRUE(spinner.collidable);
    EXPECT_EQ(spinner.shield, 25);
    EXPECT_FLOAT_EQ(spinner.animationCycle, 0.25f);
    EXPECT_EQ(spinner.animTimeScaler, 3);
    expectVec(spinner.position, {1.5, 0, -20}, "position");
    expectVec(spinner.lookAt, {0, 0, -1}, "look-at");
    expectVec(spinner.up, {0, 1, 0}, "up");
    for (std::size_t i = 0; i < std::size(flags); ++i) {
        const EntityInfo& e = loader.entities()[i + 1];
        EXPECT_EQ(e.collidable, flags[i].expected) << '"' << flags[i].collidable << '"';
        // A brain type that has no row leaves the library name empty; it does not fail the level.
        EXPECT_EQ(e.brainLibrary, "");
    }
}

// The expected order shows the order of the load: placed entities, the enemy podium, the three
// podium graphics, weapons, the level's enemies, the player and last the bonus bubble. An id met
// again keeps its first place, so the second rock, the first weapon's ammo, the second weapon's
// display and the second enemy row add nothing, which leaves ten.
TEST_F(LevelLoaderTest, GraphicTypesAreListedOnceInTheOrderFirstNeeded) {
    db.addPlayableLevel(1);
    addEntity("LVL_1", "rock 1", "ETP_Rock");
    addEntity("LVL_1", "rock 2", "ETP_Rock");
    for (const char* id : {"GT_GUN", "GT_SHOT"}) {
        db.add("GRAPHICTYPES", {{"ID", id}, {"DIRNAME", "Weapons"}, {"XFILENAME", "gun.x"}, {"CULL", "0"}});
    }
    db.add("WEAPONTYPES",
           {{"WeaponID", "W1"}, {"DisplayGraphicTypeID", "GT_GUN"}, {"AmmoGraphicTypeID", "GT_GUN"}});
    db.add("WEAPONTYPES",
           {{"WeaponID", "W2"}, {"DisplayGraphicTypeID", "GT_ROCK"}, {"AmmoGraphicTypeID", "GT_SHOT"}});
    db.add("LEVELENEMIES", {{"LevelID", "LVL_1"}, {"EntityTypeID", "ETP_Enemy"}});
    db.add("LEVELENEMIES", {{"LevelID", "LVL_1"}, {"EntityTypeID", "ETP_Enemy"}});

    LevelLoader loader;
    ASSERT_EQ(failureOf(loader, 1), "");
    EXPECT_EQ(graphicIds(loader),
              (std::vector<std::string> {"GT_ROCK", "GT_ENEMYPODIUM", "GT_BASE", "GT_ENEMYBASE", "GT_CAP",
                                         "GT_GUN", "GT_SHOT", "GT_ENEMY", "GT_PLAYER", "GT_BONUS_BUBBLE"}));
    // GT_GUN follows the rock, the enemy podium and the three podium graphics, hence index 5.
    const GraphicTypeInfo& gun = loader.graphicTypes()[5];
    EXPECT_EQ(gun.folder, "Weapons");
    EXPECT_EQ(gun.modelFile, "gun.x");
    EXPECT_FALSE(gun.cull);
    EXPECT_TRUE(loader.graphicTypes()[0].cull);

    // Ids compare exactly: another spelling is another graphic type.
    loader.addGraphicType(GraphicTypeInfo("gt_rock", "", "", false));
    // The first entry of an id wins: this one is dropped, so the list grows from 10 to 11 through
    // "gt_rock" alone and the rock's folder stays unchanged.
    loader.addGraphicType(GraphicTypeInfo("GT_ROCK", "Elsewhere", "", false));
    EXPECT_EQ(loader.graphicTypes().size(), 11u);
    EXPECT_EQ(loader.graphicTypes()[0].folder, "GT_ROCK_dir");
}

// A missing ENTITYTYPES row is tolerated for an enemy, but a type that has its row and lacks an
// ENTITYGRAPHICS row ends the load, as the failure cases below show.
TEST_F(LevelLoaderTest, EnemyTypeWithoutEntityTypeRowIsSkippedAndLogged) {
    db.addPlayableLevel(1);
    db.add("LEVELENEMIES", {{"LevelID", "LVL_1"}, {"EntityTypeID", "ETP_Enemy"}});
    db.add("LEVELENEMIES", {{"LevelID", "LVL_1"}, {"EntityTypeID", "ETP_Ghost"}});
    LevelLoader loader;
    ASSERT_EQ(failureOf(loader, 1), "");
    const std::vector<std::string> ids = graphicIds(loader);
    EXPECT_NE(std::find(ids.begin(), ids.end(), "GT_ENEMY"), ids.end());
    // The seven are the enemy podium, the three podium graphics, the enemy, the player and the
    // bonus bubble. No rock is among them, as no entity is placed.
    EXPECT_EQ(ids.size(), 7u); // nothing of a stale ENTITYTYPES row
    EXPECT_EQ(LogCapture::count(LogCapture::errors(), "ETP_Ghost"), 1);
}

TEST_F(LevelLoaderTest, ParametersApplyIgnoringCaseAndSomeCarryOverToTheNextLevel) {
    db.addPlayableLevel(1);
    addParameter("LVL_1", "playerposition", "0 5 -10");
    addParameter("LVL_1", "PlayerLookAt", "1 0 0");
    addParameter("LVL_1", "ENEMYWUBSHIELD", "75");
    // Read as a whole number although the result is a double, so the fraction is cut off and 12
    // remains.
    addParameter("LVL_1", "WUBSINCREASEWEIGHTPERCENT", "12.9");
    addParameter("LVL_1", "LASTWUBSTANDING", "0");
    // An unknown parameter name is passed over and does not fail the load.
    addParameter("LVL_1", "SOMETHINGELSE", "1");
    // A later row overrides; the flag is only ever set.
    db.add("GRAPHICTYPES", {{"ID", "GT_OTHERPLAYER"}});
    db.addPlayableLevel(2);
    // addPlayableLevel has already given level 2 a player graphic type, so this is the second row
    // of that name. The GRAPHICTYPES row added above is needed, since a player type that is not in
    // that table ends the load.
    addParameter("LVL_2", "PLAYERGRAPHICTYPEID", "GT_OTHERPLAYER");
    addParameter("LVL_2", "LASTWUBSTANDING", "1");
    // The "1" before this row has set the flag and a "0" does not take it back, so level 2 ends
    // with true.
    addParameter("LVL_2", "LASTWUBSTANDING", "0");
    // With false the level gets no player graphic type of its own, which leaves it to inherit one.
    db.addPlayableLevel(3, "Bare", false);

    LevelLoader loader;
    ASSERT_EQ(failureOf(loader, 1), "");
    expectVec(loader.playerPosition(), {0, 5, -10}, "player position");
    expectVec(loader.playerLookAt(), {1, 0, 0}, "player look-at");
    EXPECT_EQ(loader.enemyWubShield(), 75);
    EXPECT_DOUBLE_EQ(loader.weightIncreasePercent(), 12);
    EXPECT_FALSE(loader.lastWubStanding());
    EXPECT_EQ(loader.playerGraphicTypeId(), "GT_PLAYER");

    loader.clear();
    ASSERT_EQ(failureOf(loader, 2), "");
    EXPECT_EQ(loader.playerGraphicTypeId(), "GT_OTHERPLAYER");
    EXPECT_TRUE(loader.lastWubStanding());
    // The percentage is not carried over: level 2 has no row for it and reads 0 after level 1 read
    // 12.
    EXPECT_DOUBLE_EQ(loader.weightIncreasePercent(), 0);

    // What clear resets, and what stays for the next level.
    loader.clear();
    EXPECT_FALSE(loader.lastWubStanding());
    EXPECT_EQ(loader.podiumGraphics(), nullptr);
    EXPECT_TRUE(loader.graphicTypes().empty());
    EXPECT_TRUE(loader.motionTypeRecords().empty());
    // Level 3 sets none of the values checked below. Position, look-at and shield come from level
    // 1 and have outlasted two calls of clear, while the graphic type comes from level 2.
    ASSERT_EQ(failureOf(loader, 3), "");
    EXPECT_EQ(loader.playerGraphicTypeId(), "GT_OTHERPLAYER");
    expectVec(loader.playerPosition(), {0, 5, -10}, "carried player position");
    expectVec(loader.playerLookAt(), {1, 0, 0}, "carried player look-at");
    EXPECT_EQ(loader.enemyWubShield(), 75);
    EXPECT_FALSE(loader.lastWubStanding());
}

TEST_F(LevelLoaderTest, PlayerGraphicTypeIsNeededFromTheFirstLevelOnAndThenInherited) {
    db.addPlayableLevel(1);
    db.addPlayableLevel(3, "No player", false);
    LevelLoader fresh;
    // Nothing follows the colon because the id looked up is still the empty one of a new loader.
    EXPECT_TRUE(isLoaderError(failureOf(fresh, 3), "no graphic type for :"));
    EXPECT_EQ(fresh.playerGraphicTypeId(), "");

    LevelLoader loader;
    ASSERT_EQ(failureOf(loader, 1), "");
    // Unlike the fresh loader above, this one has loaded level 1, and clear leaves the player
    // graphic type in place, so the same level 3 now loads.
    loader.clear();
    EXPECT_EQ(failureOf(loader, 3), "");
    EXPECT_EQ(loader.levelName(), "No player");
    EXPECT_EQ(loader.playerGraphicTypeId(), "GT_PLAYER");
}

// Motion types have no level key, so the whole table is read whatever the level is. Names that
// differ only in case remain two records.
TEST_F(LevelLoaderTest, MotionTypesAreEveryRecordInFileOrderWithNamesAsStored) {
    db.addPlayableLevel(1);
    db.add("MOTIONTYPES", {{"Type", "MT_Slow"},
                           {"EngineForce", "10"},
                           {"Mass", "2.5"},
                           {"FRICTION", "0.5"},
                           {"TurningForce", "3"}});
    // An unreadable force is accepted and reads as 0, but the mass must be above 0, which is why
    // this row has one.
    db.add("MOTIONTYPES", {{"Type", "mt_slow"}, {"EngineForce", "abc"}, {"Mass", "1"}});
    LevelLoader loader;
    ASSERT_EQ(failureOf(loader, 1), "");
    ASSERT_EQ(loader.motionTypeRecords().size(), 2u);
    const MotionType& slow = loader.motionTypeRecords()[0];
    EXPECT_EQ(slow.name, "MT_Slow");
    EXPECT_DOUBLE_EQ(slow.engineForce, 10);
    EXPECT_DOUBLE_EQ(slow.mass, 2.5);
    EXPECT_DOUBLE_EQ(slow.friction, 0.5);
    EXPECT_DOUBLE_EQ(slow.turningForce, 3);
    EXPECT_EQ(loader.motionTypeRecords()[1].name, "mt_slow");
    EXPECT_DOUBLE_EQ(loader.motionTypeRecords()[1].engineForce, 0);
}

TEST_F(LevelLoaderTest, TracesWhetherTheLevelHasParametersAndMessages) {
    db.addPlayableLevel(1);
    LevelLoader loader;
    ASSERT_EQ(failureOf(loader, 1), "");
    const std::string trace = LogCapture::trace();
    // The search text ends with the line break, so the value must be exactly 1. The level has a
    // parameter because addPlayableLevel stores its player graphic type as one; it stores no
    // message, hence the 0 below.
    EXPECT_EQ(LogCapture::count(trace, " -- levelParams, bFOund =  1\n"), 1) << trace;
    EXPECT_EQ(LogCapture::count(trace, " -- levelMessages, bFOund =  0\n"), 1) << trace;
}

// Each failure ends the load with its located error; what was read before it stays.
TEST(LevelLoaderFailures, EachFailureHasItsTextAndKeepsWhatWasReadBefore) {
    // Opened once for all cases, while the database is made anew for each.
    LogCapture logs;
    // Each case names one change to a level that loads, the exact error it must lead to, and a
    // check of what the loader holds after the throw. Together the checks fix the order in which
    // the tables are read.
    const struct {
        const char* what;
        std::function<void(LevelDatabase&)> change;
        std::string text;
        std::function<void(const LevelLoader&)> readBefore;
    } cases[] = {
        {"no LEVELS row", [](LevelDatabase& db) { db.remove("LEVELS", "LEVELID", "LVL_1"); },
         "no LEVELS row for LVL_1", [](const LevelLoader& l) { EXPECT_TRUE(l.motionTypeRecords().empty()); }},
        {"no podium graphics",
         [](LevelDatabase& db) { db.remove("LEVELPODIUMGRAPHICS", "LEVELID", "LVL_1"); },
         "LEVELPODIUMGRAPHICS_LEVELID Not found",
         [](const LevelLoader& l) {
             // Entities, gates and podiums are placed in this order before the podium graphics are
             // looked up; the wub positions come later and are therefore still empty.
             EXPECT_EQ(entityNames(l), (std::vector<std::string> {"rock", "ETP_Gate:g:0", "ETP_Podium"}));
             EXPECT_EQ(l.gates().size(), 1u);
             EXPECT_EQ(l.podiums().size(), 1u);
             EXPECT_EQ(l.enemyPodiumTypes().size(), 1u);
             EXPECT_EQ(l.podiumGraphics(), nullptr);
             EXPECT_TRUE(l.wubPositions().empty());
         }},
        {"no bonus bubble", [](LevelDatabase& db) { db.remove("GRAPHICTYPES", "ID", "GT_BONUS_BUBBLE"); },
         "no graphic type for :GT_BONUS_BUBBLE",
         [](const LevelLoader& l) {
             // The bonus bubble is the last graphic type looked up, so messages and positions are
             // already there and the player's type ends the list.
             EXPECT_EQ(l.messages().size(), 1u);
             EXPECT_EQ(l.wubPositionCount(), 1);
             EXPECT_EQ(l.graphicTypes().back().id, "GT_PLAYER");
         }},
        {"entity type without graphics",
         [](LevelDatabase& db) { db.remove("ENTITYGRAPHICS", "EntityTypeID", "ETP_Podium"); },
         "no entitygraphic for ETP_Podium",
         [](const LevelLoader& l) {
             // The podium whose type has no graphics adds no entity, and those placed before it
             // stay.
             EXPECT_EQ(entityNames(l), (std::vector<std::string> {"rock", "ETP_Gate:g:0"}));
         }},
        {"enemy type without graphics",
         [](LevelDatabase& db) { db.remove("ENTITYGRAPHICS", "EntityTypeID", "ETP_Enemy"); },
         "no entitygraphic for ETP_Enemy", [](const LevelLoader& l) { EXPECT_EQ(l.messages().size(), 1u); }},
        {"podium graphic type missing", [](LevelDatabase& db) { db.remove("GRAPHICTYPES", "ID", "GT_CAP"); },
         "no graphic type for :GT_CAP", [](const LevelLoader& l) { ASSERT_NE(l.podiumGraphics(), nullptr); }},
        {"a motion type without mass",
         [](LevelDatabase& db) {
             // The mass reads as 0 and is refused. The level's name is set by then, whereas
             // without a LEVELS row no motion type has been read, so the motion types come after
             // that row.
             db.add("MOTIONTYPES", {{"Type", "MTP_FLOAT"}, {"Mass", "0.0"}});
         },
         "MOTIONTYPES row MTP_FLOAT: Mass must be above 0",
         [](const LevelLoader& l) { EXPECT_EQ(l.levelName(), "Level"); }},
    };
    for (const auto& c : cases) {
        LevelDatabase db;
        db.addCommonTypes();
        db.addPlayableLevel(1);
        // Start position and directions are left out and the control load still succeeds, whereas
        // the PositionInLevel below must hold three numbers.
        db.add("LEVELENTITIES", {{"ID", "rock"}, {"LEVELID", "LVL_1"}, {"ENTITYTYPEID", "ETP_Rock"}});
        db.add("LEVELGATES", {{"LevelID", "LVL_1"}, {"EntityTypeID", "ETP_Gate"}, {"Name", "g"}});
        db.add("LEVELPODIUMS", {{"LevelID", "LVL_1"}, {"Name", "p"}, {"EntityTypeID", "ETP_Podium"}});
        db.add("LEVELWUBPOSITIONS", {{"LevelID", "LVL_1"}, {"ID", "w"}, {"PositionInLevel", "1 2 3"}});
        db.add("LEVELMESSAGES", {{"LEVELID", "LVL_1"}, {"LEVELMESSAGE", "Go"}, {"TIME", "1"}});
        db.add("LEVELENEMIES", {{"LevelID", "LVL_1"}, {"EntityTypeID", "ETP_Enemy"}});
        {
            LevelLoader control;
            ASSERT_EQ(failureOf(control, 1), "") << c.what; // the level loads before the change
        }
        c.change(db);
        // Created after the change, so nothing carries over from the control load; an inherited
        // player graphic type, for one, could hide a failure.
        LevelLoader loader;
        EXPECT_TRUE(isLoaderError(failureOf(loader, 1), c.text)) << c.what;
        // An ASSERT that fails inside the callback leaves only the callback, so the log check
        // below still runs.
        c.readBefore(loader);
        // Only the position format error goes to the error log.
        EXPECT_EQ(LogCapture::errors(), "") << c.what;
    }
}
