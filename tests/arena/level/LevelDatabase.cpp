/*
 * Builds a throw-away set of game tables on disk and points DbTable's process-wide default folder
 * at it, so that code opening tables by name alone reads the test's rows. The files are the only
 * state: each change opens its table afresh, edits it and lets it go. The two larger helpers just
 * compose rows whose keys refer to each other. A level names the arena AT_Bowl and graphics such
 * as GT_CAP, but those rows come from addCommonTypes, so a level that is to load in full needs
 * both calls.
 */
#include "LevelDatabase.h"

#include "core/tables/DbTable.h"

#include <filesystem>

namespace leveltest {

namespace {

// The constructor makes a file and a scrambled copy for these names only, so a further table that
// the level code comes to read has to be added here.
const char* const tables[] = {"GRAPHICTYPES",
                              "ENTITYGRAPHICS",
                              "ENTITYTYPES",
                              "BRAINTYPES",
                              "LEVELS",
                              "ARENATYPES",
                              "MOTIONTYPES",
                              "LEVELENTITIES",
                              "LEVELGATES",
                              "LEVELPODIUMS",
                              "LEVELPODIUMGRAPHICS",
                              "LEVELWUBPOSITIONS",
                              "LEVELPARAMETERS",
                              "LEVELMESSAGES",
                              "WEAPONTYPES",
                              "LEVELENEMIES",
                              "DEDU",
                              "WUBSTODOWNLOAD",
                              "SERVERWUBTYPES"};

} // namespace

// The old default is saved before the body replaces it. The new one is set last, once the schema
// and all the tables exist.
LevelDatabase::LevelDatabase() : m_previousFolder(DbTable::defaultFolder()) {
    // Comes before the loop, because DbTable opens tables in this folder there. copy_file throws
    // if the demo installation has no schema, which ends the test at once.
    std::filesystem::copy_file(std::filesystem::path(DEDU_DEMO_DIR) / "schema.ini",
                               m_dir.path() / "schema.ini");
    for (const char* table : tables) {
        testsupport::writeFile(m_dir.path() / table, "");
        // Even an empty table gets its copy, so a root that restores the plain tables from their
        // copies finds none missing.
        DbTable(table, m_dir.path().string()).saveEnciphered();
    }
    DbTable::setDefaultFolder(m_dir.path().string());
}

LevelDatabase::~LevelDatabase() {
    // Runs before the member folder is destroyed, so the default does not point at a deleted
    // folder. Objects that overlap must end in reverse order, or an older default would be put
    // back too early.
    DbTable::setDefaultFolder(m_previousFolder);
}

void LevelDatabase::add(const std::string& table, const Row& row) {
    DbTable t(table, m_dir.path().string());
    t.clearValues();
    for (const auto& [column, value] : row) {
        t.setField(column, value);
    }
    t.addRecord();
}

void LevelDatabase::remove(const std::string& table, const std::string& column, const std::string& value) {
    DbTable t(table, m_dir.path().string());
    // Has to come first: deleteMatching takes no condition of its own and goes by the filter.
    t.setFilter(column, value);
    t.deleteMatching();
}

void LevelDatabase::addPlayableLevel(int n, const std::string& name, bool withPlayerGraphic) {
    // The key joins the rows of a level over its tables; for n = 3 it is LVL_3, the same value the
    // tests use in rows they add themselves.
    const std::string key = "LVL_" + std::to_string(n);
    add("LEVELS",
        {{"LEVELID", key}, {"LEVELNAME", name}, {"ARENATYPEID", "AT_Bowl"}, {"LevelEnemiesNumber", "3"}});
    add("LEVELPODIUMGRAPHICS", {{"LEVELID", key},
                                {"BASEGRAPHICTYPEID", "GT_BASE"},
                                {"BASEENEMYGRAPHICTYPEID", "GT_ENEMYBASE"},
                                {"CAPGRAPHICTYPEID", "GT_CAP"}});
    if (withPlayerGraphic) {
        add("LEVELPARAMETERS",
            {{"LEVELID", key}, {"PARAMETER", "PLAYERGRAPHICTYPEID"}, {"VALUE", "GT_PLAYER"}});
    }
}

void LevelDatabase::addCommonTypes() {
    for (const char* id : {"GT_BONUS_BUBBLE", "GT_PLAYER", "GT_BASE", "GT_ENEMYBASE", "GT_CAP", "GT_GATE",
                           "GT_PODIUM", "GT_ENEMYPODIUM", "GT_ROCK", "GT_ENEMY"}) {
        add("GRAPHICTYPES",
            {{"ID", id}, {"DIRNAME", std::string(id) + "_dir"}, {"XFILENAME", "model.x"}, {"CULL", "1"}});
    }
    const struct {
        const char* id;
        const char* graphic;
        const char* brain;
    } types[] = {{"ETP_Gate", "GT_GATE", ""},
                 {"ETP_Podium", "GT_PODIUM", ""},
                 {"ETP_EnemyPodium", "GT_ENEMYPODIUM", ""},
                 {"ETP_Rock", "GT_ROCK", "BT_Rock"},
                 {"ETP_Enemy", "GT_ENEMY", "BT_Enemy"}};
    for (const auto& type : types) {
        // The type name is the id without its first four characters, so ETP_Gate gives Gate. All
        // the types refer to the motion type MT_Slow, whose MOTIONTYPES row is not added here; a
        // test that needs it adds it.
        add("ENTITYTYPES", {{"ID", type.id},
                            {"Type", std::string(type.id).substr(4)},
                            {"MotionTypeID", "MT_Slow"},
                            {"BrainTypeID", type.brain},
                            {"Collidable", "1"},
                            {"Shield", "10"}});
        add("ENTITYGRAPHICS", {{"EntityTypeID", type.id}, {"GraphicTypeID", type.graphic}});
    }
    add("BRAINTYPES", {{"BrainTypeID", "BT_Enemy"}, {"BrainDLL", "EnemyBrain.dll"}});
    add("ARENATYPES", {{"ArenaTypeID", "AT_Bowl"}, {"ArenaXFileName", "bowl.x"}, {"ArenaSize", "250.5"}});
}

} // namespace leveltest
