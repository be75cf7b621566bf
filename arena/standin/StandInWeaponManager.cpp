/*
 * Finds a weapon name in a fixed table whose order gives the ids, so entries must keep their
 * places. WPN_SHIELD gives 5; a name not listed gives 8.
 */
#include "arena/standin/StandInWeaponManager.h"

#include <array>

int StandInWeaponManager::findWeaponId(const std::string& weaponName) const {
    static constexpr std::array<const char*, 11> names {
        "WPN_HOMING_MISSILE",  "WPN_LASER_BEAM",  "WPN_MACHINE_GUN", "WPN_ELECTRIC_SHOCK",
        "WPN_SENSOR_MINE",     "WPN_SHIELD",      "WPN_NITRO",       "WPN_XPLODE_ON_TOUCH",
        "WPN_DEFAULT_MISSILE", "WPN_BAD_MISSILE", "WPN_NOWEAPON"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (weaponName == names[i]) {
            return static_cast<int>(i);
        }
    }
    return defaultMissile;
}
