/*
 * Checks the fixed texts that tie weapon and entity names to numbers. The weapon table is read by
 * index, while the two lookups go from a text to a number and fall back to a default when the text
 * is not an exact match. Each test walks a table of cases and prints the failing text in quotes,
 * so stray blanks show.
 */
#include "arena_mechanics/weapons/TypeNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    std::string name;
    int expected;
};

TEST(TypeNamesTest, WeaponNamesAreIndexedByWeaponType) {
    const std::vector<Case> cases {
        {"WPN_HOMING_MISSILE", 0}, {"WPN_LASER_BEAM", 1},      {"WPN_MACHINE_GUN", 2},
        {"WPN_ELECTRIC_SHOCK", 3}, {"WPN_SENSOR_MINE", 4},     {"WPN_SHIELD", 5},
        {"WPN_NITRO", 6},          {"WPN_XPLODE_ON_TOUCH", 7}, {"WPN_DEFAULT_MISSILE", 8},
        {"WPN_BAD_MISSILE", 9},    {"WPN_NOWEAPON", 10},
    };
    // The sizes are compared first, so a name added to the table without a case here fails, and
    // the indexing below stays in range.
    ASSERT_EQ(weaponNames.size(), cases.size());
    for (const Case& c : cases) {
        EXPECT_EQ(weaponNames.at(c.expected), c.name);
    }
}

// An unknown text gives 0, which is why the enemy types start at 1.
TEST(TypeNamesTest, EnemyTypesComeFromExactEntityTypeNames) {
    const std::vector<Case> cases {
        {"ETP_HoverEnemyShip", 1},
        {"ETP_Miner", 2},
        {"ETP_Domer", 3},
        {"ETP_DomerBlue", 4},
        {"ETP_DomerOrange", 5},
        {"ETP_WUBHunter", 6},
        {"ETP_ProtectorEnemy", 7},
        {"ETP_ProtectorDomer", 8},
        {"ETP_HoverEnemyBlue", 9},
        {"ETP_HoverEnemyOrange", 10},
        {"ETP_BadDomerBlack", 11},
        {"ETP_BadHoverEnemyBlack", 12},
        {"ETP_BadDomerBlue", 13},
        {"ETP_BadHoverEnemyBlue", 14},
        {"ETP_BadHoverEnemyWhite", 15},
        {"ETP_BadDomerWhite", 16},
        {"ETP_ProtectorDomerWhite", 17},
        {"ETP_ProtectorDomerBlack", 18},
        // Case, a longer or shorter text and other tables' names are no enemy type.
        {"etp_miner", 0},
        {"ETP_MINER", 0},
        {"ETP_MinerX", 0},
        {"ETP_Mine", 0},
        {" ETP_Miner", 0},
        {"ETP_Gate", 0},
        {"WPN_SHIELD", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entityTypeFromName(c.name), c.expected) << '"' << c.name << '"';
    }
}

// The fallback is 10, the index of WPN_NOWEAPON. A real weapon such as WPN_SHIELD therefore gives
// 10 here, although its own index is 5.
TEST(TypeNamesTest, OnlySixWeaponNamesAreDefaultWeapons) {
    const std::vector<Case> cases {
        {"WPN_DEFAULT_MISSILE", 8},
        {"WPN_BAD_MISSILE", 9},
        {"WPN_NOWEAPON", 10},
        {"WPN_MACHINE_GUN", 2},
        {"WPN_ELECTRIC_SHOCK", 3},
        {"WPN_XPLODE_ON_TOUCH", 7},
        // Valid weapon names, but not ones an enemy carries by default.
        {"WPN_SHIELD", 10},
        {"WPN_HOMING_MISSILE", 10},
        {"WPN_LASER_BEAM", 10},
        {"WPN_SENSOR_MINE", 10},
        {"WPN_NITRO", 10},
        {"wpn_machine_gun", 10},
        {"WPN_MACHINE_GUN ", 10},
        {"", 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(weaponTypeFromName(c.name), c.expected) << '"' << c.name << '"';
    }
}

} // namespace
