/*
 * Turns the type names of enemies and weapons into the numbers the rest of the code compares. Both
 * lookups go through a constant table, match the whole name with its case, and answer an unknown
 * name with a "none" number instead of an error.
 */
#include "arena_mechanics/weapons/TypeNames.h"

#include <utility>

namespace {

// The enemy type of a name is its index plus one.
constexpr std::array<std::string_view, 18> enemyTypeNames {"ETP_HoverEnemyShip",
                                                           "ETP_Miner",
                                                           "ETP_Domer",
                                                           "ETP_DomerBlue",
                                                           "ETP_DomerOrange",
                                                           "ETP_WUBHunter",
                                                           "ETP_ProtectorEnemy",
                                                           "ETP_ProtectorDomer",
                                                           "ETP_HoverEnemyBlue",
                                                           "ETP_HoverEnemyOrange",
                                                           "ETP_BadDomerBlack",
                                                           "ETP_BadHoverEnemyBlack",
                                                           "ETP_BadDomerBlue",
                                                           "ETP_BadHoverEnemyBlue",
                                                           "ETP_BadHoverEnemyWhite",
                                                           "ETP_BadDomerWhite",
                                                           "ETP_ProtectorDomerWhite",
                                                           "ETP_ProtectorDomerBlack"};

// Lies outside the range 1 to 18 that the table gives.
constexpr int noEnemyType = 0;
constexpr int noWeapon = 10;

// The numbers have to agree with the weapon constants in MWeapon.cpp. Types without an entry, such
// as shield and nitro, cannot be had by name.
constexpr std::array<std::pair<std::string_view, int>, 6> defaultWeapons {{{"WPN_DEFAULT_MISSILE", 8},
                                                                           {"WPN_BAD_MISSILE", 9},
                                                                           {"WPN_NOWEAPON", noWeapon},
                                                                           {"WPN_MACHINE_GUN", 2},
                                                                           {"WPN_ELECTRIC_SHOCK", 3},
                                                                           {"WPN_XPLODE_ON_TOUCH", 7}}};

} // namespace

// "ETP_Miner" at index 1 gives 2. A name inserted in the middle would shift the later numbers, and
// hunterEnemyType in MWeaponPowers.cpp relies on one of them; new names belong at the end.
int entityTypeFromName(const std::string& name) {
    for (std::size_t i = 0; i < enemyTypeNames.size(); ++i) {
        if (name == enemyTypeNames[i]) {
            return static_cast<int>(i) + 1;
        }
    }
    return noEnemyType;
}

// An unknown name and "WPN_NOWEAPON" both give 10, so a caller cannot tell them apart;
// onActivateWeaponEv fires nothing for that number.
int weaponTypeFromName(const std::string& name) {
    for (const auto& [weaponName, type] : defaultWeapons) {
        if (name == weaponName) {
            return type;
        }
    }
    return noWeapon;
}
