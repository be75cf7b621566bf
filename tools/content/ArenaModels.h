#pragma once
// The arena's models: a toy-coloured .x model for every graphic type of the arena tables, its
// shape chosen by the model's name, and the crater the levels are played in.

#include <filesystem>
#include <string>

class ArenaModels {
public:
    enum class Shape {
        PlayerShip,
        HoverShip,
        Missile,
        Ammo,
        Mine,
        WeaponDisplay,
        BonusBubble,
        PodBase,
        PodBaseEnemy,
        PodCap,
        Podium,
        EnemyPodium,
        Gate,
        Rock,
        Plain, // anything else: a new graphic type still gets a model
    };

    // The arena ground, under the arena folder of the installation.
    static constexpr char craterFile[] = "Arena/crater.x";
    static constexpr char arenaFolder[] = "WUBNovaWar";
    // The crater's playing floor lies at this height; standing models reach down to it.
    static constexpr double groundHeight = -1.0;
    static constexpr double floorRadius = 185.0;
    // The rim's outer foot: the whole crater stays inside the motion's ±230 clamp.
    static constexpr double rimOuterRadius = 226.0;

    // The shape a model name asks for (a file name or a graphic type id; letter case ignored).
    static Shape shapeOf(const std::string& name);
    // The .x text of the shape, its root frame named rootName.
    static std::string modelText(Shape shape, const std::string& rootName);
    static std::string craterText();

    // Writes the model of every GRAPHICTYPES row of the installation's tables to
    // WUBNovaWar/<DIRNAME>/<XFILENAME>, and the crater; throws std::runtime_error on failure.
    static void write(const std::filesystem::path& installation);
};
