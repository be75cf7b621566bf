// The arena tables of the demo installation: every level the demo plays is complete, and every
// id one arena table gives another resolves, so a typo in content shows here and not in a game.

#include "tests/tools/DemoRows.h"

#include "core/tables/TableNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using demotest::Row;

// All rows in these tests come from this installation, whose path is set at compile time. One test
// walks the levels listed below and checks each for completeness; another walks whole tables and
// checks ids against sets built with column().
const std::string demoDir = DEDU_DEMO_DIR;
// Completeness is checked for these levels only. A level added to the tables needs an entry here
// to get the same checks.
const std::vector<std::string> demoLevels {"LVL_1", "LVL_2", "LVL_3", "LVL_4"};
// Start positions stay this far inside the motion's ±230 clamp.
constexpr double positionLimit = 200.0;

std::vector<Row> rows(const std::string& table) {
    return demotest::rowsOf(demoDir, table);
}

// Gathers the values of one column for membership tests. The set merges equal values, so it cannot
// reveal an id that occurs twice; duplicates need a check on insert, as for the level names below.
std::set<std::string> column(const std::string& table, const std::string& name) {
    std::set<std::string> values;
    for (const Row& row : rows(table)) {
        values.insert(row.at(name));
    }
    return values;
}

// Keeps the rows in table order. The comparison is exact, including letter case, and a level
// without rows gives an empty vector, which callers detect through their size checks.
std::vector<Row> ofLevel(const std::string& table, const std::string& levelColumn, const std::string& level) {
    std::vector<Row> found;
    for (const Row& row : rows(table)) {
        if (row.at(levelColumn) == level) {
            found.push_back(row);
        }
    }
    return found;
}

// "x y z" with three numbers, each within the limit.
void expectPosition(const std::string& text, const std::string& where) {
    // An ASSERT in this helper returns from the helper only, so the calling test carries on with
    // its next position.
    std::istringstream in(text);
    double v[3] {};
    in >> v[0] >> v[1] >> v[2];
    // Fails when fewer than three numbers can be read: "1 2" runs out of text, and "1,2,3" stops
    // at the first comma.
    ASSERT_FALSE(in.fail()) << where << ": \"" << text << "\" is no vector";
    std::string rest;
    // Reading one more word must fail. For "1 2 3 4" it yields "4" and the check reports it, while
    // trailing spaces yield nothing and pass.
    EXPECT_FALSE(in >> rest) << where << ": \"" << text << "\" has more than three values";
    for (const double c : v) {
        // The limit itself is allowed, so 200 and -200 pass, which leaves 30 units to the clamp.
        EXPECT_LE(std::abs(c), positionLimit) << where << ": " << text;
    }
}

TEST(DemoArenaTables, EveryArenaTableReads) {
    // A comma inside a value splits it: the row then has more values than the table has columns.
    for (const char* table :
         {db::LEVELS::TABLE, db::ARENATYPES::TABLE, db::MOTIONTYPES::TABLE, db::GRAPHICTYPES::TABLE,
          db::ENTITYTYPES::TABLE, db::ENTITYGRAPHICS::TABLE, db::BRAINTYPES::TABLE, db::ENTITYWEAPONS::TABLE,
          db::WEAPONTYPES::TABLE, db::LEVELENTITIES::TABLE, db::LEVELENEMIES::TABLE, db::LEVELGATES::TABLE,
          db::LEVELPODIUMS::TABLE, db::LEVELPODIUMGRAPHICS::TABLE, db::LEVELWUBPOSITIONS::TABLE,
          db::LEVELPARAMETERS::TABLE, db::LEVELMESSAGES::TABLE}) {
        // The outer macro turns an exception from the reader into a failure for this table and
        // lets the loop go on to the next one. A table that reads but has no rows fails too.
        EXPECT_NO_THROW(EXPECT_FALSE(rows(table).empty()) << table) << table;
    }
}

TEST(DemoArenaTables, EveryDemoLevelIsComplete) {
    const auto graphics = column(db::GRAPHICTYPES::TABLE, db::GRAPHICTYPES::ID);
    const auto arenas = column(db::ARENATYPES::TABLE, db::ARENATYPES::ArenaTypeID);
    const auto wubTypes = column(db::WUBTYPES::TABLE, db::WUBTYPES::TYPEID);
    // Declared outside the loop so that it collects the names of all demo levels; inside, it could
    // never find a repeated one.
    std::set<std::string> names;
    for (const std::string& level : demoLevels) {
        SCOPED_TRACE(level);
        const auto levelRows = ofLevel(db::LEVELS::TABLE, db::LEVELS::LEVELID, level);
        // Must stop the test on failure, because row 0 is used next and does not exist when the
        // level is missing. Two rows with the same level id fail as well.
        ASSERT_EQ(levelRows.size(), 1u);
        EXPECT_TRUE(arenas.count(levelRows[0].at(db::LEVELS::ARENATYPEID)));
        EXPECT_TRUE(names.insert(levelRows[0].at(db::LEVELS::LEVELNAME)).second) << "two levels of one name";

        const auto podiumGraphics =
            ofLevel(db::LEVELPODIUMGRAPHICS::TABLE, db::LEVELPODIUMGRAPHICS::LEVELID, level);
        ASSERT_EQ(podiumGraphics.size(), 1u);
        for (const char* id :
             {db::LEVELPODIUMGRAPHICS::BASEGRAPHICTYPEID, db::LEVELPODIUMGRAPHICS::BASEENEMYGRAPHICTYPEID,
              db::LEVELPODIUMGRAPHICS::CAPGRAPHICTYPEID}) {
            EXPECT_TRUE(graphics.count(podiumGraphics[0].at(id))) << id;
        }

        // A lobby game makes one pod per chosen character, at most five.
        const auto podiums = ofLevel(db::LEVELPODIUMS::TABLE, db::LEVELPODIUMS::LevelID, level);
        EXPECT_EQ(podiums.size(), 5u);
        for (const Row& p : podiums) {
            expectPosition(p.at(db::LEVELPODIUMS::PodiumPosition), "podium " + p.at(db::LEVELPODIUMS::Name));
        }

        std::map<std::string, std::string> parameters;
        for (const Row& p : ofLevel(db::LEVELPARAMETERS::TABLE, db::LEVELPARAMETERS::LEVELID, level)) {
            // emplace keeps the first value and returns false for a parameter already present, so
            // a repeated row is reported instead of silently replacing the earlier one.
            EXPECT_TRUE(
                parameters.emplace(p.at(db::LEVELPARAMETERS::PARAMETER), p.at(db::LEVELPARAMETERS::VALUE))
                    .second)
                << p.at(db::LEVELPARAMETERS::PARAMETER) << " twice";
        }
        // Presence is tested before the lookups below, since operator[] on the map adds an empty
        // value for a missing name and count would then find it.
        for (const char* name : {"PLAYERGRAPHICTYPEID", "PLAYERPOSITION", "PLAYERLOOKAT", "ENEMYWUBSHIELD",
                                 "WUBSINCREASEWEIGHTPERCENT"}) {
            EXPECT_TRUE(parameters.count(name)) << name;
        }
        EXPECT_TRUE(graphics.count(parameters["PLAYERGRAPHICTYPEID"]));
        // If the parameter is missing, the empty text is reported as no vector.
        expectPosition(parameters["PLAYERPOSITION"], "the player");
        // Both sides are booleans that must agree: LVL_2 needs the value "1", and the other levels
        // may omit the parameter or give it another value, such as "0". Testing count first keeps
        // operator[] from adding an entry.
        EXPECT_EQ(parameters.count("LASTWUBSTANDING") && parameters["LASTWUBSTANDING"] == "1",
                  level == "LVL_2");

        // Fixed types: a random one is drawn from the time and would differ from run to run.
        const auto wubs = ofLevel(db::LEVELWUBPOSITIONS::TABLE, db::LEVELWUBPOSITIONS::LevelID, level);
        EXPECT_GE(wubs.size(), 4u);
        for (const Row& w : wubs) {
            EXPECT_TRUE(wubTypes.count(w.at(db::LEVELWUBPOSITIONS::WUBTypeID)))
                << w.at(db::LEVELWUBPOSITIONS::ID);
            expectPosition(w.at(db::LEVELWUBPOSITIONS::PositionInLevel),
                           "character " + w.at(db::LEVELWUBPOSITIONS::ID));
        }

        EXPECT_FALSE(ofLevel(db::LEVELGATES::TABLE, db::LEVELGATES::LevelID, level).empty());
        EXPECT_FALSE(ofLevel(db::LEVELENEMIES::TABLE, db::LEVELENEMIES::LevelID, level).empty());
        const auto messages = ofLevel(db::LEVELMESSAGES::TABLE, db::LEVELMESSAGES::LEVELID, level);
        EXPECT_GE(messages.size(), 2u);
    }
}

// Works on whole tables rather than on the demo levels, so a row for a level outside demoLevels
// has its references checked too.
TEST(DemoArenaTables, EveryIdOneArenaTableGivesAnotherResolves) {
    const auto graphics = column(db::GRAPHICTYPES::TABLE, db::GRAPHICTYPES::ID);
    const auto motions = column(db::MOTIONTYPES::TABLE, db::MOTIONTYPES::Type);
    const auto brains = column(db::BRAINTYPES::TABLE, db::BRAINTYPES::BrainTypeID);
    const auto entities = column(db::ENTITYTYPES::TABLE, db::ENTITYTYPES::ID);
    const auto weapons = column(db::WEAPONTYPES::TABLE, db::WEAPONTYPES::WeaponID);
    const auto levels = column(db::LEVELS::TABLE, db::LEVELS::LEVELID);

    for (const Row& e : rows(db::ENTITYTYPES::TABLE)) {
        SCOPED_TRACE(e.at(db::ENTITYTYPES::ID));
        EXPECT_TRUE(motions.count(e.at(db::ENTITYTYPES::MotionTypeID)));
        const std::string brain = e.at(db::ENTITYTYPES::BrainTypeID);
        // An entity type may go without a brain, so an empty id passes; a filled one must exist.
        EXPECT_TRUE(brain.empty() || brains.count(brain)) << brain;
    }
    std::set<std::string> drawn;
    for (const Row& g : rows(db::ENTITYGRAPHICS::TABLE)) {
        EXPECT_TRUE(entities.count(g.at(db::ENTITYGRAPHICS::EntityTypeID)))
            << g.at(db::ENTITYGRAPHICS::EntityTypeID);
        EXPECT_TRUE(graphics.count(g.at(db::ENTITYGRAPHICS::GraphicTypeID)))
            << g.at(db::ENTITYGRAPHICS::GraphicTypeID);
        drawn.insert(g.at(db::ENTITYGRAPHICS::EntityTypeID));
    }
    // The loop has checked that each drawn id is an entity type. Comparing the sets adds the other
    // direction: an entity type that no graphics row mentions makes them differ.
    EXPECT_EQ(drawn, entities) << "an entity type without a graphic";

    for (const Row& w : rows(db::ENTITYWEAPONS::TABLE)) {
        EXPECT_TRUE(entities.count(w.at(db::ENTITYWEAPONS::EntityTypeID)))
            << w.at(db::ENTITYWEAPONS::EntityTypeID);
        EXPECT_TRUE(weapons.count(w.at(db::ENTITYWEAPONS::WeaponTypeID)))
            << w.at(db::ENTITYWEAPONS::WeaponTypeID);
        const std::string deploys = w.at(db::ENTITYWEAPONS::DeploysEntityType);
        // ETP_NOENTITY is accepted without a row of its own. An empty value does not get this
        // exception and must resolve like any other id.
        EXPECT_TRUE(deploys == "ETP_NOENTITY" || entities.count(deploys)) << deploys;
    }
    // The weapon manager keeps a record of every weapon and loads both graphics of each.
    EXPECT_EQ(weapons, (std::set<std::string> {"WPN_HOMING_MISSILE", "WPN_LASER_BEAM", "WPN_MACHINE_GUN",
                                               "WPN_ELECTRIC_SHOCK", "WPN_SENSOR_MINE", "WPN_SHIELD",
                                               "WPN_NITRO", "WPN_XPLODE_ON_TOUCH", "WPN_DEFAULT_MISSILE",
                                               "WPN_BAD_MISSILE", "WPN_NOWEAPON"}));
    // The display and ammo graphics are required for each weapon, while the firing graphic may be
    // left empty.
    for (const Row& w : rows(db::WEAPONTYPES::TABLE)) {
        SCOPED_TRACE(w.at(db::WEAPONTYPES::WeaponID));
        EXPECT_TRUE(graphics.count(w.at(db::WEAPONTYPES::DisplayGraphicTypeID)));
        EXPECT_TRUE(graphics.count(w.at(db::WEAPONTYPES::AmmoGraphicTypeID)));
        const std::string firing = w.at(db::WEAPONTYPES::FiringGraphicTypeID);
        EXPECT_TRUE(firing.empty() || graphics.count(firing)) << firing;
    }

    // What the levels place, on levels that exist.
    struct Placement {
        // The three fields after the table hold column names, not values. They let one loop serve
        // four tables whose columns are named separately.
        const char* table;
        const char* level;
        const char* entity;
        const char* position; // nullptr: none
    };
    for (const Placement& p : {Placement {db::LEVELENTITIES::TABLE, db::LEVELENTITIES::LEVELID,
                                          db::LEVELENTITIES::ENTITYTYPEID, db::LEVELENTITIES::STARTPOSITION},
                               Placement {db::LEVELGATES::TABLE, db::LEVELGATES::LevelID,
                                          db::LEVELGATES::EntityTypeID, db::LEVELGATES::POSITION},
                               Placement {db::LEVELPODIUMS::TABLE, db::LEVELPODIUMS::LevelID,
                                          db::LEVELPODIUMS::EntityTypeID, db::LEVELPODIUMS::PodiumPosition},
                               Placement {db::LEVELENEMIES::TABLE, db::LEVELENEMIES::LevelID,
                                          db::LEVELENEMIES::EntityTypeID, nullptr}}) {
        for (const Row& r : rows(p.table)) {
            // Names the table and level in each failure below, which the shared loop would
            // otherwise leave unclear.
            SCOPED_TRACE(std::string(p.table) + " " + r.at(p.level));
            EXPECT_TRUE(levels.count(r.at(p.level)));
            EXPECT_TRUE(entities.count(r.at(p.entity))) << r.at(p.entity);
            // Enemy rows are registered with nullptr here, so only their level and entity type are
            // checked.
            if (p.position != nullptr) {
                expectPosition(r.at(p.position), p.table);
            }
        }
    }
    for (const char* table :
         {db::LEVELPARAMETERS::TABLE, db::LEVELMESSAGES::TABLE, db::LEVELPODIUMGRAPHICS::TABLE}) {
        for (const Row& r : rows(table)) {
            // These three tables share the column name LEVELID, so one loop with a literal name
            // covers them.
            EXPECT_TRUE(levels.count(r.at("LEVELID"))) << table << " " << r.at("LEVELID");
        }
    }
    // Only the level is checked here; character types and positions are checked per demo level in
    // EveryDemoLevelIsComplete.
    for (const Row& r : rows(db::LEVELWUBPOSITIONS::TABLE)) {
        EXPECT_TRUE(levels.count(r.at(db::LEVELWUBPOSITIONS::LevelID)))
            << r.at(db::LEVELWUBPOSITIONS::LevelID);
    }
}

} // namespace
