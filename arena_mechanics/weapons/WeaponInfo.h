#pragma once
// One weapon type's record as the weapon-type table gives it: what it shows, what its ammunition
// looks like, and the numbers of its shots. Weapon parts keep their own copies.

#include "core/math/Vec3d.h"

#include <string>

struct WeaponInfo {
    WeaponInfo() = default;
    WeaponInfo(const WeaponInfo&) = default;
    WeaponInfo& operator=(const WeaponInfo&) = default;
    ~WeaponInfo() = default;

    // The same as the assignment: every field, the firing graphic included.
    void copyFrom(const WeaponInfo& other);

    int weaponId {0};
    std::string name;
    // The cockpit's label of the weapon.
    std::string displayName;
    std::string displayGraphic;
    std::string ammoGraphic;
    // Read with the others; nothing shows it.
    std::string firingGraphic;
    // Seconds of pause after a volley.
    double delay {0};
    // Ammunition left; one per shot.
    int numItems {0};
    // Launch speed along the shooter's look direction, in whole units per second.
    double velocity {0};
    int burstSize {0};
    // Seconds between the shots of a volley.
    double burstDelay {0};
    int damage {0};
    int shieldPower {0};
    // Seconds an ammunition entity lives, or a shield, shock or nitro lasts.
    double ttl {0};
    // Nitro: the engine factor in percent.
    int weight {0};
    // Where the weapon display sits.
    Vec3d displayOffset;
    int ready {0};
};
