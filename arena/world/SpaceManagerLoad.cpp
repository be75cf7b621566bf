// The world's level set-up: the level's fixed entities when a game loads, then the local ship and
// the pods of both players as they are announced.

#include "arena/game/VGGame.h"
#include "arena/level/CacheLevel.h"
#include "arena/parts/ArenaComponents.h"
#include "arena/parts/EnemySpawner.h"
#include "arena/parts/EntityGraphic.h"
#include "arena/parts/EntityMotion.h"
#include "arena/parts/WeaponCatalogue.h"
#include "arena/world/Entity.h"
#include "arena/world/Player.h"
#include "arena/world/SpaceManager.h"
#include "core/catalogue/Wub.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/runtime/Clock.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"

#include <array>

namespace {

// Read in the order of the entities' think-cycle table, which names one key three times.
constexpr std::array<const char*, 7> thinkCycleKeys {
    "DefaultTHINKCYCLE",   "HoverTHINKCYCLE", "MinerTHINKCYCLE", "DOMERTHINKCYCLE",
    "WubHunterTHINKCYCLE", "DOMERTHINKCYCLE", "DOMERTHINKCYCLE"};
// Passed as the second argument of the force event that a new pod's motion gets, for both players
// alike.
constexpr double podForward = 0.3;
// Health of the local player's pods only; the opponent's pods take the level's shield value
// instead.
constexpr int localPodHealth = 40;

// Entity and pod timers here are given a point on this clock as their start, so a delay has to be
// added to it, as in now() + 0.1.
double now() {
    return theClock().time();
}

// An empty folder stays empty, so a file name appended to it remains relative. A folder ending in
// either kind of slash is left as it is; "games" becomes "games\".
std::string withBackslash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') {
        folder += '\\';
    }
    return folder;
}

// Positions pass through single precision on their way into the pods and podiums.
double single(double value) {
    // The round trip drops the digits a float cannot hold: 0.1 comes back as about 0.1000000015.
    return static_cast<double>(static_cast<float>(value));
}

} // namespace

// Fills in only the keys the map does not hold yet. The repeated DOMERTHINKCYCLE is therefore read
// once, and a value already stored survives a later load. A key missing from the settings is
// stored as -1.
void SpaceManager::readBrainSettings(const IniFile& settings) {
    for (const char* key : thinkCycleKeys) {
        const std::string mapKey = std::string("BrainSettings|") + key;
        if (m_brainSettings.count(mapKey) == 0) {
            m_brainSettings[mapKey] = settings.readFloat("BrainSettings", key, -1.0);
        }
    }
}

// The order matters: the settings path is set before anything reads from it, the cache is filled
// before the type lists are copied from it, and both lists and the clock are ready before the
// first entity is made. Throws when there is no level cache.
void SpaceManager::onLoadGameEv(LoadGameEv& event) {
    VGGame* game = VGGame::current();
    // Kept as a member because the entities made below and the later player events open the same
    // settings file.
    m_settingsPath = withBackslash(event.gameFolder) + VGGame::settingsFileName;
    const IniFile settings(m_settingsPath);
    readBrainSettings(settings);
    if (game != nullptr) {
        game->init(event);
    }
    m_farClippingDistance = settings.readFloat("TERRAIN", "farClippingDist", defaultFarClippingDistance);
    // Only a value of exactly 1 turns this on; 0.5 or 2 leaves it off.
    m_movingReleasedPods = settings.readFloat("GAMEPLAY", "MovingReleasedDedu", 0) == 1.0;
    m_weaponDisplay = nullptr;

    EnemySpawner::LevelSettings enemies;
    // The demo and the navigation test are read independently. When both are on, the test reads
    // the same start position again and adds a target, while the look-at point from the demo
    // stays.
    if (event.demo) {
        enemies.startPosition = settings.readVector("SpaceShip", "EnemyPos", {});
        enemies.startLookAt = settings.readVector("SpaceShip", "EnemyLookAt", {});
    }
    // The cast cuts off the fraction, so 0.9 counts as 0 and leaves the test off.
    enemies.navigationTest = static_cast<int>(settings.readFloat("NavigationTestSettings", "Enable", 0));
    m_navigationTest = enemies.navigationTest;
    if (enemies.navigationTest != 0) {
        enemies.startPosition = settings.readVector("SpaceShip", "EnemyPos", {});
        enemies.targetPosition = settings.readVector("SpaceShip", "EnemyTargetPos", {});
    }

    CacheLevel* cache = CacheLevel::current();
    if (cache == nullptr) {
        throw Exception(locatedError(__FILE__, __LINE__, "no level cache"));
    }
    const GlobalControl* root = GlobalControl::current();
    const int level = root != nullptr ? root->currentLevel() : 1;
    // Remembered before the cache is filled, because the parts further down must be made only for
    // a level that was not cached on entry.
    const bool wasCached = cache->isCached(level);
    if (!wasCached) {
        cache->clear();
        cache->cacheCurrentLevel(level);
    }
    // Done on every load, cached level or not, since the counts come with the event. onAddPlayerEv
    // later reads value 0 back as the number of local pods.
    cache->setLoadGameValues(event.podCount, event.secondCount);
    // A cached level already has its motion types and graphic holders; running this again would
    // append a second set to the same lists.
    if (!wasCached) {
        const ArenaComponents components =
            game != nullptr ? game->components() : ArenaComponents {}.withStandIns();
        for (const MotionType& type : cache->motionTypeRecords()) {
            cache->motionTypes().push_back(std::make_unique<MotionType>(type));
        }
        for (const GraphicTypeInfo& info : cache->graphicTypes()) {
            cache->graphicHolders().push_back(
                components.graphicHolder(info, withBackslash(event.gameFolder)));
        }
    }
    // These lists hold bare pointers and the cache keeps ownership. They are rebuilt on each load
    // so that no pointer from an earlier level stays in them.
    m_motionTypes.clear();
    for (const auto& type : cache->motionTypes()) {
        m_motionTypes.push_back(type.get());
    }
    m_graphicTypes.clear();
    for (const auto& holder : cache->graphicHolders()) {
        m_graphicTypes.push_back(holder.get());
    }

    // The clock restarts before the entities are made, because startAnimationCycle takes its start
    // time from it. Timers set against the old time would be off by the length of the previous
    // game.
    theClock().reset(0.0);
    theClock().start();

    // Each entity joins the world first, then handles the load event, and gets its animation timer
    // last, so the timer check sees the graphic and model as they stand after that event.
    for (const EntityInfo& info : cache->entities()) {
        auto entity = std::make_unique<Entity>(
            info.name, info.type, info.graphicTypeId, info.motionTypeId, m_graphicTypes, m_motionTypes,
            info.position, info.lookAt, info.up, m_settingsPath, this, info.animationCycle, info.brainLibrary,
            info.collidable, 0, Entity::noWeapon, Entity::noDeployType, 0, true, info.animTimeScaler);
        Entity& added = addEntity(std::move(entity));
        added.execEvent(event);
        startAnimationCycle(added);
    }
    // The enemy count comes from the cache, so the spawner gets its settings only after the level
    // has been read.
    enemies.enemyCount = cache->enemyCount();
    m_enemyManager->setLevelSettings(enemies);
}

// An entity without a graphic, a holder or a model has nothing to animate and gets no timer.
void SpaceManager::startAnimationCycle(Entity& entity) {
    const EntityGraphic* graphic = entity.graphic();
    const LevelGraphic* holder = graphic != nullptr ? graphic->firstHolder() : nullptr;
    if (holder == nullptr || holder->model() == nullptr) {
        return;
    }
    // A negative cycle becomes 0, so the timer is not given a negative period.
    const double period = entity.animationCycle() > 0 ? entity.animationCycle() : 0.0;
    entity.addTimer(std::make_unique<AnimationOperationEv>(0), now(), period);
}

// Returns false and leaves the output arguments untouched for a player who is not local. Otherwise
// the communication mode picks the source: the level cache for mode 2, the demo section for a demo
// in mode 2, "SpaceShip" for mode 0, and the enemy's place for other modes.
bool SpaceManager::readShipStart(const AddPlayerEv& event, std::string& graphicTypeId, Vec3d& position,
                                 Vec3d& lookAt, Vec3d& up) const {
    if (event.kind != Player::local) {
        return false;
    }
    const VGGame* game = VGGame::current();
    const bool demo = game != nullptr && game->isDemo();
    // Without a game the mode counts as 2 and demo as false, so the start comes from the level
    // cache.
    const int mode = game != nullptr ? game->getCommMode() : 2;
    const IniFile settings(m_settingsPath);
    const CacheLevel* cache = CacheLevel::current();
    graphicTypeId = cache != nullptr ? cache->playerGraphicTypeId() : std::string();
    const std::string section = demo ? "DemoMotionSettings" : "SpaceShip";
    if (mode == 2 && !demo) {
        position = cache != nullptr ? cache->playerPosition() : Vec3d();
        lookAt = cache != nullptr ? cache->playerLookAt() : Vec3d(0, 0, 1);
        // The up vector is read from the settings even when the cache supplies position and
        // look-at point.
        up = settings.readVector(section, "playerUp", {0, 1, 0});
    } else if (mode == 2 || mode == 0) {
        // Mode 0 reads "SpaceShip" even in a demo; the demo section applies only in mode 2.
        const std::string from = mode == 0 ? "SpaceShip" : section;
        position = settings.readVector(from, "PlayerPos", {});
        lookAt = settings.readVector(from, "playerLookAt", {0, 0, 1});
        up = settings.readVector(from, "playerUp", {0, 1, 0});
    } else {
        // In the remaining modes the local ship takes the enemy's start, by default (-12, 0, 2),
        // so it does not use the place that mode 0 reads for the player.
        position = settings.readVector("SpaceShip", "EnemyPos", {-12, 0, 2});
        lookAt = settings.readVector("SpaceShip", "EnemyLookAt", {0, 0, 1});
        up = settings.readVector("SpaceShip", "EnemyUp", {0, 1, 0});
    }
    return true;
}

// A local player gets a ship at once and pods one by one through timers; an opponent gets only
// pods, all within this call. A player of another kind gets neither, as the pod count stays 0.
void SpaceManager::onAddPlayerEv(AddPlayerEv& event) {
    VGGame* game = VGGame::current();
    const bool demo = game != nullptr && game->isDemo();
    if (game != nullptr) {
        // Must come before readShipStart, which opens the settings through this member.
        m_settingsPath = game->settingsPath();
    }
    std::string graphicTypeId;
    Vec3d position;
    Vec3d lookAt;
    Vec3d up;
    const bool local = readShipStart(event, graphicTypeId, position, lookAt, up);
    // The ship carries this name and the pods extend it: a player called P1 has "PLAYER:P1" and
    // "PLAYER:P1 Wub #1".
    const std::string base = "PLAYER:" + (event.player != nullptr ? event.player->name : event.name);
    const std::string brainLibrary = demo ? "PlayerDemo.dll" : "DefaultBrain.dll";
    const IniFile settings(m_settingsPath);

    if (local) {
        auto made = std::make_unique<Entity>(
            base, "SPACESHIP", graphicTypeId, "MTP_DINAMIC", m_graphicTypes, m_motionTypes, position, lookAt,
            up, m_settingsPath, this, 0.0f, brainLibrary, true, event.health, WeaponCatalogue::defaultMissile,
            Entity::noDeployType, 0, true, 1);
        // The owner is set while the ship is still held here, so the world receives an entity that
        // already knows its player.
        OwnerSetEv owner;
        owner.player = event.player;
        owner.ownerKind = event.kind;
        made->execEvent(owner);
        // The move empties the local pointer; from here on the ship is reached through the
        // returned reference, and the world owns it.
        Entity& ship = addEntity(std::move(made));
        addToPodList(ship);
        // Hands the ship back to the sender through the event, and to the player record, both as
        // pointers without ownership.
        event.ship = &ship;
        if (event.player != nullptr) {
            event.player->ship = &ship;
        }
        if (!demo && ship.motion() != nullptr) {
            ship.motion()->startAccelUpdates();
        }
        const double restore = settings.readFloat("Main Settings", "CyclicHealthRestore", 0.01);
        // A setting of 0 or less switches the restore off. Otherwise the change is applied now and
        // repeated with period 1, in steps of 0.01 by default.
        if (restore > 0) {
            auto health = std::make_unique<ChangeHealthEv>(restore, true);
            health->setHopBudget(0);
            ship.addTimer(std::move(health), now(), 1.0);
        }
    }

    platform::seedRandomFromTime();
    const double releaseInterval = settings.readFloat("WubContainer", "ReleaseInterval", 0.5);
    const double podHeight = settings.readFloat("WubContainer", "OffsetWubHeight", 0.3);
    const CacheLevel* cache = CacheLevel::current();
    int count = 0;
    if (event.kind == Player::local) {
        // With no cache the count is 0, so the local branch of the loop, which uses the cache's
        // podiums, is not entered.
        count = cache != nullptr ? cache->loadGameValue(0) : 0;
    } else if (event.kind == Player::opponent) {
        count = static_cast<int>(event.wubs.size());
    }
    // One character per pod: a list shorter than the count makes fewer pods.
    if (count > static_cast<int>(event.wubs.size())) {
        // Only a local player can get here, since an opponent's count is the size of the list
        // itself. With 5 pods and 3 characters, 3 pods are made.
        logError("only " + std::to_string(event.wubs.size()) + " characters for " + std::to_string(count) +
                 " pods of " + base);
        count = static_cast<int>(event.wubs.size());
    }
    // Spaces out the local pods: with an interval of 0.5 the first three appear 0, 0.5 and 1 after
    // this call.
    double delay = 0;
    for (int i = 0; i < count; ++i) {
        const std::string name = base + " Wub #" + std::to_string(i + 1);
        const Vec3d podLookAt(1, 0, 0);
        const Vec3d podUp(0, 1, 0);
        if (event.kind == Player::local) {
            const auto& podiums = cache->podiums();
            // The level must have a podium for each local pod; with 4 podiums the fifth pod (i =
            // 4) ends the set-up with an exception.
            if (i >= static_cast<int>(podiums.size())) {
                throw Exception(locatedError(__FILE__, __LINE__,
                                             "no podium for pod " + std::to_string(i + 1) + " of " + base));
            }
            // Only x and z come from the podium; the height is the "OffsetWubHeight" setting.
            const Vec3d at(single(podiums[static_cast<std::size_t>(i)].position.x), podHeight,
                           single(podiums[static_cast<std::size_t>(i)].position.z));
            auto pod = std::make_unique<AddPlayerWUBEv>(name, at, podLookAt, podUp, event.player,
                                                        event.wubs[static_cast<std::size_t>(i)]);
            pod->setHopBudget(0);
            // The pod does not exist yet: onAddPlayerWubEv makes it when the timer delivers this
            // event.
            addTimer(std::move(pod), now() + delay, 0);
            delay += releaseInterval;
        } else {
            const auto& positions = cache->wubPositions();
            if (i >= static_cast<int>(positions.size())) {
                throw Exception(
                    locatedError(__FILE__, __LINE__,
                                 "no character position for pod " + std::to_string(i + 1) + " of " + base));
            }
            const Vec3d at(single(positions[static_cast<std::size_t>(i)].position.x), podHeight,
                           single(positions[static_cast<std::size_t>(i)].position.z));
            // The last argument is true for the final pod only, which lets onAddEnemyWubEv start
            // the enemy spawning once the whole set stands.
            AddEnemyWUBEv pod(name, at, podLookAt, podUp, event.player,
                              event.wubs[static_cast<std::size_t>(i)], i, i == count - 1);
            pod.setHopBudget(0);
            onAddEnemyWubEv(pod);
        }
    }
}

// The collision manager reports an overlap by throwing. The exception is caught here, so the
// caller carries on with the pod while the end of the game is queued.
void SpaceManager::addPodToCollisions(VGGame& game, Entity& pod) {
    AddPodToBBoxListEv box(&pod);
    try {
        game.deliverTo(game.collisionManager(), box);
    } catch (const Exception& error) {
        // The level's pods overlap: a game that cannot be played ends before it starts.
        logError(error.text());
        platform::messageBox(error.text(), "Event Error", platform::MessageBoxButtons::Ok,
                             platform::MessageBoxIcon::Error);
        // Queued as a root timer instead of being executed here, so the handler that is adding the
        // pod can finish first.
        game.addRootTimer(std::make_unique<ExitGameEv>(), 0.0);
    }
}

// The part of pod making that both players share. The world owns the pod, and the returned
// reference serves the callers for the steps that differ.
Entity& SpaceManager::addPod(const std::string& name, const Vec3d& position, const Vec3d& lookAt,
                             const Vec3d& up, int health, Player* player, Wub* wub) {
    VGGame* game = VGGame::current();
    // The graphic type is empty here; the owner event that follows carries the character and the
    // game folder.
    auto made = std::make_unique<Entity>(name, "POD", "", "MTP_POD", m_graphicTypes, m_motionTypes, position,
                                         lookAt, up, m_settingsPath, this, 0.0f, "DefaultBrain.dll", true,
                                         health, Entity::noWeapon, Entity::noDeployType, 0, true, 1);
    OwnerSetEv owner;
    owner.wub = wub;
    owner.ownerKind = player != nullptr ? player->kind : 0;
    owner.folder = game != nullptr ? game->gameFolder() : std::string();
    made->execEvent(owner);
    // A pod can exist without a character. With one, the pod's name is stored in it, linking the
    // character to its entity.
    if (wub != nullptr) {
        wub->setGameEntityName(name);
        wub->loadGamePicture();
    }
    Entity& pod = addEntity(std::move(made));
    addToPodList(pod);
    return pod;
}

// Runs when a timer from onAddPlayerEv fires. The pod must be in the world before it is pushed
// forward, listed in the cockpit and, last, entered with the collision manager.
void SpaceManager::onAddPlayerWubEv(AddPlayerWUBEv& event) {
    Entity& pod =
        addPod(event.name, event.position, event.lookAt, event.up, localPodHealth, event.player, event.wub);
    VGGame* game = VGGame::current();
    if (pod.motion() != nullptr) {
        UpdateForceEv force(0.0, podForward);
        pod.motion()->execEvent(force);
    }
    if (game != nullptr) {
        AddPlayerWubToList listed(event.wub);
        game->deliverTo(game->cockpitViewer(), listed);
        addPodToCollisions(*game, pod);
    }
}

// Differs from the local case in its health, which is the level's enemy shield, in the podium made
// under the pod, and in leaving the cockpit list alone.
void SpaceManager::onAddEnemyWubEv(AddEnemyWUBEv& event) {
    const CacheLevel* cache = CacheLevel::current();
    const int shield = cache != nullptr ? cache->enemyWubShield() : LevelLoader::initialEnemyWubShield;
    Entity& pod = addPod(event.name, event.position, event.lookAt, event.up, shield, event.player, event.wub);
    createEnemyPodium(event.position, event.podIndex);
    VGGame* game = VGGame::current();
    if (pod.motion() != nullptr) {
        UpdateForceEv force(0.0, podForward);
        pod.motion()->execEvent(force);
    }
    if (game != nullptr) {
        addPodToCollisions(*game, pod);
    }
    // Waits for the last pod so that spawning does not begin while the set is incomplete. A game
    // may refuse level events; without a game the spawn goes ahead.
    if (event.lastPod && (game == nullptr || game->allowsLevelEvents())) {
        StartSpawnEnemiesEv spawn(-1);
        execEvent(spawn);
    }
}

// Uses the first podium type of the level and makes nothing when there is none. The index is
// appended to the type's name to tell the podiums apart: index 2 gives a name ending in 2.
void SpaceManager::createEnemyPodium(const Vec3d& position, int index) {
    const CacheLevel* cache = CacheLevel::current();
    if (cache == nullptr || cache->enemyPodiumTypes().empty()) {
        return;
    }
    const EntityInfo& info = cache->enemyPodiumTypes().front();
    // The podium stands at height 0 below the pod, whatever the pod's own height. Its health is 1
    // when it is collidable and 0 otherwise.
    auto made = std::make_unique<Entity>(
        info.name + std::to_string(index), info.type, info.graphicTypeId, info.motionTypeId, m_graphicTypes,
        m_motionTypes, Vec3d(single(position.x), 0.0, single(position.z)), Vec3d(0, 0, 1), Vec3d(0, 1, 0),
        m_settingsPath, this, info.animationCycle, info.brainLibrary, info.collidable,
        info.collidable ? 1 : 0, Entity::noWeapon, Entity::noDeployType, 0, true, 1);
    Entity& podium = addEntity(std::move(made));
    addToPodList(podium);
    startAnimationCycle(podium);
    // Follows operation 0, which startAnimationCycle has just set to start now, by a tenth of a
    // second.
    podium.addTimer(std::make_unique<AnimationOperationEv>(1), now() + 0.1, 0);
}
