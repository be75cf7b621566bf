#pragma once
// The world of one arena game: the owner of every entity, the place where parts find an entity
// by name or the nearest one of a kind, and the handler of the events that add and remove
// entities. Entities are deleted only by removeEntity and deleteLists, never inside a delivery
// to them; other code asks for removal with a RemoveEntityEv on the game's timer list.

#include "core/events/EventTarget.h"
#include "core/math/Vec3d.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AddEnemyEv;
class AddEnemyWUBEv;
class AddPlayerEv;
class AddPlayerWUBEv;
class IniFile;
class VGGame;
class LoadGameEv;
class MissileHitEv;
class MissileReleasedEv;
class WeaponDisplaySelectedEv;
class WonWubOnGameEv;
class AddEntityEv;
class EnemySpawner;
class Entity;
class ExitGameEv;
class KillMissileEv;
class LevelGraphic;
class Player;
class RemoveEnemyEntityEv;
class RemoveEntityEv;
class StartSpawnEnemiesEv;
class Wub;
struct MotionType;
namespace platform::gfx {
class Device3D;
}

class SpaceManager : public EventTarget {
public:
    static constexpr double defaultFarClippingDistance = 150.0;
    static constexpr double farClippingBeforeLoad = 60.0;
    static constexpr double noEnemyDistance = 9999.0;
    static constexpr double visibleDot = 0.707;
    static constexpr int firstOwnPodHitCount = 3;

    struct VisibleRecord {
        float distance {0};
        Entity* entity {nullptr};
    };

    // gameFolder ends in a backslash.
    SpaceManager(EventTarget* parent, std::string gameFolder);
    ~SpaceManager() override;

    // Takes the entity, makes it a child and appends it to the entity list. A ship also joins
    // the ship list.
    Entity& addEntity(std::unique_ptr<Entity> entity);
    // Adds an entity to the pod list (the local ship, every pod and enemy podium).
    void addToPodList(Entity& entity);
    void removeEntity(const std::string& name);
    void deleteLists();

    Entity* getEntityByName(const std::string& name) const;
    Entity* getClosestPod(const Entity& reference) const;
    Entity* getClosestEnemy(const Entity& reference) const;
    Entity* getClosestTargetShip(const Entity& reference) const;
    Entity* getNextPlayerShip();
    std::string makeUniqueName(const std::string& base);
    double getBrainSetting(const std::string& section, const std::string& key, double defaultValue) const;
    // The section "BrainSettings"; -1 when absent.
    double getBrainSetting(const std::string& key) const;
    void setBrainSetting(const std::string& section, const std::string& key, double value);
    const std::string& getGameFolder() const { return m_gameFolder; }

    void advanceAnimations(float frameTime);
    // look is the camera's normalised direction; up is not used.
    void buildVisibleList(const Vec3d& look, const Vec3d& up, const Vec3d& cameraPosition);
    const std::vector<VisibleRecord>& visibleList() const { return m_visible; }
    void restoreTextures(platform::gfx::Device3D& device);

    // Entities in insertion order (owning), the pod list and the ship list (not owning).
    const std::vector<std::unique_ptr<Entity>>& entities() const { return m_entities; }
    const std::vector<Entity*>& pods() const { return m_pods; }
    const std::vector<Entity*>& ships() const { return m_ships; }
    // The level's models and motion types, shared with the level cache.
    std::vector<LevelGraphic*>& graphicTypes() { return m_graphicTypes; }
    std::vector<MotionType*>& motionTypes() { return m_motionTypes; }
    EnemySpawner& enemyManager() const { return *m_enemyManager; }

    double farClippingDistance() const { return m_farClippingDistance; }
    void setFarClippingDistance(double distance) { m_farClippingDistance = distance; }
    const std::string& settingsPath() const { return m_settingsPath; }
    void setSettingsPath(std::string path) { m_settingsPath = std::move(path); }
    bool movingReleasedPods() const { return m_movingReleasedPods; }
    void setMovingReleasedPods(bool moving) { m_movingReleasedPods = moving; }
    int releasedPodCount() const { return m_releasedPodCount; }
    Entity* weaponDisplay() const { return m_weaponDisplay; }
    int ownPodHitCount() const { return m_ownPodHitCount; }
    // [NavigationTestSettings] Enable of the level's load.
    int navigationTest() const { return m_navigationTest; }

    // A pod whose health ran out: put back (demo), captured by the other side, or released.
    void onPodEmptied(double time, Entity& pod, Wub* wub, Player* capturer, const std::string& name);
    Entity& createMissile(const std::string& name, Entity& shooter, const Vec3d& position,
                          const Vec3d& lookAt, const Vec3d& up, const Vec3d& velocity);

    // The level's set-up and its population.
    void onLoadGameEv(LoadGameEv& event);
    void readBrainSettings(const IniFile& settings);
    void onAddPlayerEv(AddPlayerEv& event);
    // The local ship's graphic type and start pose; false for a player that is not local.
    bool readShipStart(const AddPlayerEv& event, std::string& graphicTypeId, Vec3d& position, Vec3d& lookAt,
                       Vec3d& up) const;
    void onAddPlayerWubEv(AddPlayerWUBEv& event);
    void onAddEnemyWubEv(AddEnemyWUBEv& event);
    void createEnemyPodium(const Vec3d& position, int index);
    // Restarts the entity's animation now and then every animation cycle.
    void startAnimationCycle(Entity& entity);

    // Combat.
    void onMissileReleasedEv(MissileReleasedEv& event);
    void onMissileHitEv(MissileHitEv& event);
    void onWonWubOnGameEv(WonWubOnGameEv& event);
    void onWeaponDisplaySelectedEv(WeaponDisplaySelectedEv& event);

    void onExitGameEv(ExitGameEv& event);
    void onKillMissileEv(KillMissileEv& event);
    void onRemoveEntityEv(RemoveEntityEv& event);
    void onAddEntityEv(AddEntityEv& event);
    void onAddEnemyEv(AddEnemyEv& event);
    void onRemoveEnemyEntityEv(RemoveEnemyEntityEv& event);
    void onStartSpawnEnemiesEv(StartSpawnEnemiesEv& event);

private:
    using EntityList = std::vector<std::unique_ptr<Entity>>;
    EntityList::iterator findEntity(const std::string& name);
    // Hands a new pod to the collision manager; a level whose pods overlap ends the game.
    void addPodToCollisions(VGGame& game, Entity& pod);
    Entity& addPod(const std::string& name, const Vec3d& position, const Vec3d& lookAt, const Vec3d& up,
                   int health, Player* player, Wub* wub);
    // The nearest wanted entity strictly nearer than limit, or nullptr.
    Entity* closest(const Entity& reference, double limit,
                    const std::function<bool(const Entity&)>& wanted) const;
    void eraseFrom(std::vector<Entity*>& list, const Entity* entity);

    EntityList m_entities;
    std::vector<Entity*> m_pods;
    std::vector<Entity*> m_ships;
    std::vector<LevelGraphic*> m_graphicTypes;
    std::vector<MotionType*> m_motionTypes;
    std::vector<VisibleRecord> m_visible;
    int m_nameCounter {1};
    std::string m_gameFolder;
    std::string m_settingsPath;
    double m_farClippingDistance {farClippingBeforeLoad};
    bool m_movingReleasedPods {false};
    int m_releasedPodCount {0};
    Entity* m_weaponDisplay {nullptr};
    std::unique_ptr<EnemySpawner> m_enemyManager;
    std::size_t m_nextShipIndex {0};
    std::map<std::string, double> m_brainSettings;
    int m_ownPodHitCount {firstOwnPodHitCount};
    int m_navigationTest {0};
};
