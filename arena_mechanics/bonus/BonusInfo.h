#pragma once
// What the bonus manager keeps of one weapon type that has a bonus: its settings from
// "BonusManager.ini", the bonuses of it alive now, and the sound played when one is collected.

#include <string>

struct BonusInfo {
    // The weapon type's name, which is also its section in the settings and the start of the name
    // of each of its bonus entities.
    std::string weaponName;
    std::string graphicType;
    // Live bonuses of this type allowed at once; -1 never makes the type.
    int maximum {-1};
    int liveCount {0};
    int weaponType {0};
    // Seconds a bonus lives when nobody collects it.
    double duration {120};
    // The sound manager's number of the selection sound; -1 while none is registered (the demo).
    int musicId {-1};
};
