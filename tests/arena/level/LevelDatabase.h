#pragma once
// A small game database in a folder of its own for the level tests: the demo installation's
// schema, a file for every table the level code reads, and rows added by column name.

#include "support/TempDir.h"

#include <string>
#include <utility>
#include <vector>

namespace leveltest {

using Row = std::vector<std::pair<std::string, std::string>>;

class LevelDatabase {
public:
    // Also makes the folder the tables' default folder until the object goes.
    LevelDatabase();
    LevelDatabase(const LevelDatabase&) = delete;
    LevelDatabase& operator=(const LevelDatabase&) = delete;
    ~LevelDatabase();

    const std::filesystem::path& folder() const { return m_dir.path(); }
    std::string path(const std::string& table) const { return m_dir.file(table); }

    // Appends a record (columns not named stay empty); the scrambled copy follows.
    void add(const std::string& table, const Row& row);
    // Removes every record whose column equals value.
    void remove(const std::string& table, const std::string& column, const std::string& value);

    // The rows a level needs to load: its LEVELS row (arena AT_Bowl), its podium graphics and,
    // unless told otherwise, the player graphic type GT_PLAYER.
    void addPlayableLevel(int n, const std::string& name = "Level", bool withPlayerGraphic = true);
    // Graphic, entity and brain types shared by the levels of the tests: GT_* graphics including
    // GT_BONUS_BUBBLE, and the entity types ETP_Gate, ETP_Podium, ETP_EnemyPodium, ETP_Rock (brain
    // BT_Rock without a BRAINTYPES row) and ETP_Enemy (brain BT_Enemy, "EnemyBrain.dll").
    void addCommonTypes();

private:
    testsupport::TempDir m_dir;
    std::string m_previousFolder;
};

} // namespace leveltest
