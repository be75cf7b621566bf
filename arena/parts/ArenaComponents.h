#pragma once
// The makers of the parts that the arena's mechanics and presentation supply: entity motions,
// graphics, weapons, brains, navigators and hit checkers, the level's models and the game's
// managers. A game gets one table; a maker left empty is filled with its stand-in, except the
// motions, the weapon manager and the bonus manager, which the program always supplies from the
// mechanics, and the graphics, particle effects and sound, which it supplies from the presentation.

#include "arena/level/LevelRecords.h"
#include "core/events/EventTarget.h"
#include "core/math/Vec3d.h"

#include <functional>
#include <memory>
#include <string>

class BonusCatalogue;
class EnemySpawner;
class GameSurface;
class LoadGameEv;
class Entity;
class EntityGraphic;
class EntityMotion;
class EntityNavigator;
class EntityWeapon;
class LevelGraphic;
class ParticleEffects;
class SpaceManager;
class VGGame;
class WeaponCatalogue;

// Which motion an entity gets, with what each kind needs.
struct MotionRequest {
    enum class Kind { Plain, Missile, Obstacle, Bonus, Spin, Ammo, Attached };
    Kind kind {Kind::Plain};
    const MotionType* motionType {nullptr};
    Entity* entity {nullptr};
    // Ammunition: its name, shot direction and start speed; attached: the shooter.
    std::string name;
    Vec3d position;
    Vec3d direction;
    double speed {0};
    // Ammunition: the box of its hit test; bonus: half the bubble's height.
    Vec3d box;
    double halfHeight {0};
    Entity* shooter {nullptr};
};

// Which graphic an entity gets: holders of the level's graphic types for each kind.
struct GraphicRequest {
    enum class Kind { Plain, ReleaseablePod, Bonus, LaserBeam, ShockBeam, WeaponDisplay };
    Kind kind {Kind::Plain};
    Entity* entity {nullptr};
    // Plain and weapon display: the model; pod: the cap; bonus: the item.
    LevelGraphic* holder {nullptr};
    // Pod: the base and the opponent's base; bonus: the bubble in second.
    LevelGraphic* second {nullptr};
    LevelGraphic* third {nullptr};
    // Beams: the texture file.
    std::string texturePath;
};

// The collision checker of a piece of ammunition.
struct HitCheckerRequest {
    enum class Kind { Sweep, Burst, Radius };
    Kind kind {Kind::Sweep};
    Entity* entity {nullptr};
    Vec3d position;
    double radiusMargin {0};
    double checkPeriod {0.07};
    // Clear: the checker never reports the shooting entity.
    bool shooterHit {false};
    // Mines: the two values of the radius checker.
    double mineFirst {0};
    double mineSecond {0};
};

struct ArenaComponents {
    std::function<std::unique_ptr<EntityMotion>(const MotionRequest&)> motion;
    std::function<std::unique_ptr<EntityGraphic>(const GraphicRequest&)> graphic;
    std::function<std::unique_ptr<LevelGraphic>(const GraphicTypeInfo&, const std::string& gameFolder)>
        graphicHolder;
    // The weapon of an entity: parent target, entity, weapon id.
    std::function<std::unique_ptr<EntityWeapon>(EventTarget*, Entity&, int)> weapon;
    // The brain bridge of a ship: entity, brain library, think period.
    std::function<std::unique_ptr<EventTarget>(Entity&, const std::string&, double)> brain;
    std::function<std::unique_ptr<EntityNavigator>(Entity&)> navigator;
    std::function<std::unique_ptr<EventTarget>(const HitCheckerRequest&)> hitChecker;
    std::function<std::unique_ptr<EnemySpawner>(SpaceManager&)> enemyManager;

    // The game's managers; each becomes a child of the game.
    std::function<std::unique_ptr<EventTarget>(VGGame&)> collisionManager;
    std::function<std::unique_ptr<WeaponCatalogue>(VGGame&)> weaponManager;
    std::function<std::unique_ptr<BonusCatalogue>(VGGame&)> bonusManager;
    std::function<std::unique_ptr<EventTarget>(VGGame&)> cockpitViewer;
    std::function<std::unique_ptr<EventTarget>(VGGame&)> soundManager;
    std::function<std::unique_ptr<ParticleEffects>(VGGame&)> particleManager;
    // The game's window: on screen, or one that draws nothing.
    std::function<std::unique_ptr<GameSurface>(VGGame&, LoadGameEv&)> gameWindow;

    // This table with every empty maker that has a stand-in filled with it.
    ArenaComponents withStandIns() const;
    // Whether the makers without a stand-in are there: a game cannot run without them.
    bool hasMechanics() const { return motion && weapon && weaponManager; }
    bool hasPresentation() const { return graphic && graphicHolder && particleManager && soundManager; }
};
