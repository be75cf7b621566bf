#pragma once
// The effect ids the game starts effects by, and the file each reads from the particle folder.
// Ids 0 and 19 share one file.

#include <array>
#include <string_view>

inline constexpr int particleEffectCount = 29;

inline constexpr std::array<std::string_view, particleEffectCount> particleEffectFiles {
    "explosion.txt",       "fireball.txt",      "fireballhit.txt",
    "flare.txt",           "highlight.txt",     "jet.txt",
    "laser.txt",           "lightningaura.txt", "machinegunbullethit.txt",
    "mineexplosion.txt",   "minemarker.txt",    "mineplop.txt",
    "wubsparkle.txt",      "rainbowburst.txt",  "shield.txt",
    "shothit.txt",         "shotsparkle.txt",   "starsplash.txt",
    "stunned.txt",         "explosion.txt",     "Test_FX.txt",
    "redflare.txt",        "bonusfireball.txt", "bonuslaser.txt",
    "bonusmachinegun.txt", "bonusmine.txt",     "bonusnitro.txt",
    "bonusshock.txt",      "bonusshield.txt"};
