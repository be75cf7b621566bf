#pragma once
// The names the arena's tables and settings give weapon and enemy types: the weapon-name table (a
// weapon type is its index), the enemy type of an "ETP_" entity-type name, and the weapon an enemy
// type may carry by default. All are matched exactly, case and whole text.

#include <array>
#include <string>
#include <string_view>

inline constexpr int weaponTypeCount = 11;

inline constexpr std::array<std::string_view, weaponTypeCount> weaponNames {
    "WPN_HOMING_MISSILE",  "WPN_LASER_BEAM",  "WPN_MACHINE_GUN", "WPN_ELECTRIC_SHOCK",
    "WPN_SENSOR_MINE",     "WPN_SHIELD",      "WPN_NITRO",       "WPN_XPLODE_ON_TOUCH",
    "WPN_DEFAULT_MISSILE", "WPN_BAD_MISSILE", "WPN_NOWEAPON"};

// The enemy type 1..18 of an entity-type name; 0 for any other text.
int entityTypeFromName(const std::string& name);
// The weapon type of one of the six names an enemy may carry by default; 10 (no weapon) for any
// other text, weapon names outside those six included.
int weaponTypeFromName(const std::string& name);
