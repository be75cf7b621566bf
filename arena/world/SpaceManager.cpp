/*
 * Holds the entities of a running game and answers searches among them by name, by distance and by
 * view. Entities come in through addEntity, which also hooks them into the event tree, and leave
 * through removeEntity or deleteLists, which unhook them and drop them from the pod and ship lists
 * before freeing them. The entity list is the owner; the pod list, the ship list and the weapon
 * display pointer merely refer into it. The removal handlers work by name and end in removeEntity,
 * while the enemy events are passed on to the enemy manager.
 */
#include "arena/world/SpaceManager.h"

#include "arena/game/VGGame.h"
#include "arena/parts/EnemySpawner.h"
#include "arena/parts/EntityGraphic.h"
#include "arena/parts/EntityMotion.h"
#include "arena/parts/EntityNavigator.h"
#include "arena/parts/LevelGraphic.h"
#include "arena/parts/ParticleEffects.h"
#include "arena/world/Entity.h"
#include "arena/world/EntityName.h"
#include "arena/world/OwnerHandler.h"
#include "arena/world/Player.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/runtime/Clock.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Log.h"
#include "engine/GraphicObject.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

double now() {
    return theClock().time();
}

// A missing motion counts as distance 9999, which the enemy searches use as their strict limit, so
// an entity without motion is not found there. getClosestPod has an infinite limit and can still
// return one.
double distanceNow(const Entity& a, const Entity& b) {
    const double t = now();
    if (a.motion() == nullptr || b.motion() == nullptr) {
        return SpaceManager::noEnemyDistance;
    }
    return a.motion()->position(t).distance(b.motion()->position(t));
}

bool isOpponentShip(const Entity& entity) {
    return entity.is(EntityCategory::SPACESHIP) && entity.ownerKind() == Player::opponent;
}

} // namespace

SpaceManager::SpaceManager(EventTarget* parent, std::string gameFolder)
    : EventTarget(parent, "SpaceManager"), m_gameFolder(std::move(gameFolder)) {
    traceLine("SpaceManager()");
    const VGGame* game = VGGame::current();
    const ArenaComponents components =
        game != nullptr ? game->components() : ArenaComponents {}.withStandIns();
    // The enemy manager must exist before the handlers are registered, because the enemy handlers
    // dereference it directly.
    m_enemyManager = components.enemyManager(*this);
    on<&SpaceManager::onExitGameEv>();
    on<&SpaceManager::onKillMissileEv>();
    on<&SpaceManager::onRemoveEntityEv>();
    on<&SpaceManager::onAddEntityEv>();
    on<&SpaceManager::onAddEnemyEv>();
    on<&SpaceManager::onRemoveEnemyEntityEv>();
    on<&SpaceManager::onStartSpawnEnemiesEv>();
    on<&SpaceManager::onLoadGameEv>();
    on<&SpaceManager::onAddPlayerEv>();
    on<&SpaceManager::onAddPlayerWubEv>();
    on<&SpaceManager::onAddEnemyWubEv>();
    on<&SpaceManager::onMissileReleasedEv>();
    on<&SpaceManager::onMissileHitEv>();
    on<&SpaceManager::onWonWubOnGameEv>();
    on<&SpaceManager::onWeaponDisplaySelectedEv>();
}

SpaceManager::~SpaceManager() {
    traceLine("going into ~SpaceManager()");
    // Entities go first, while the enemy manager and the event tree base are still alive. After an
    // ExitGameEv the list may already be empty, and the call then does nothing more.
    deleteLists();
    m_enemyManager.reset();
    traceLine("going out from ~SpaceManager()");
}

Entity& SpaceManager::addEntity(std::unique_ptr<Entity> entity) {
    // The reference is taken before the move empties the pointer. It stays valid when the vector
    // grows, since only the unique_ptrs are moved; iterators into m_entities do not.
    Entity& added = *entity;
    addEventTarget(entity.get());
    if (added.is(EntityCategory::SPACESHIP)) {
        m_ships.push_back(&added);
    }
    m_entities.push_back(std::move(entity));
    return added;
}

void SpaceManager::addToPodList(Entity& entity) {
    m_pods.push_back(&entity);
}

SpaceManager::EntityList::iterator SpaceManager::findEntity(const std::string& name) {
    return std::find_if(m_entities.begin(), m_entities.end(), [&name](const std::unique_ptr<Entity>& e) {
        return sameEntityName(e->name(), name);
    });
}

void SpaceManager::eraseFrom(std::vector<Entity*>& list, const Entity* entity) {
    if (const auto it = std::find(list.begin(), list.end(), entity); it != list.end()) {
        list.erase(it);
    }
}

void SpaceManager::removeEntity(const std::string& name) {
    traceLine("removeEntity " + name);
    // The pod list is searched by name on its own, so a listed pod is marked and dropped even if
    // the entity list has no such name.
    if (const auto pod = std::find_if(m_pods.begin(), m_pods.end(),
                                      [&name](const Entity* e) { return sameEntityName(e->name(), name); });
        pod != m_pods.end()) {
        (*pod)->setRemoved(true);
        m_pods.erase(pod);
    }
    traceLine("removeEntity 2");
    const auto it = findEntity(name);
    if (it == m_entities.end()) {
        traceLine("removeEntity out\n");
        return;
    }
    Entity& entity = **it;
    traceLine("removeEntity 3");
    if (ParticleEffects* effects = ParticleEffects::current()) {
        effects->stopSystemsOf(entity);
    }
    removeEventTarget(&entity);
    traceLine("removeEntity 4");
    if (entity.targeted()) {
        traceLine("in setAsTarget");
        // The chasing missile loses its target pointer at once, as the target is about to be
        // freed. Its own removal is queued: calling removeEntity from here would erase from
        // m_entities and invalidate the iterator still needed below.
        if (Entity* missile = getEntityByName(entity.targetingMissile())) {
            if (missile->motion() != nullptr) {
                missile->motion()->setTarget(nullptr);
            }
            if (VGGame* game = VGGame::current()) {
                game->addTimer(std::make_unique<RemoveEntityEv>(nullptr, missile->name()), 0.0, 0);
            }
            traceLine("missile removed after entity :" + missile->name());
        } else {
            traceLine("missile entity set but not present :");
        }
        traceLine("out of setAsTarget");
    }
    traceLine("removeEntity 5");
    // The reverse link: when a weapon with id 0 goes, its target loses the targeted mark, and
    // getClosestTargetShip can offer that ship again.
    if (entity.getWeaponId() == 0 && entity.is(EntityCategory::WEAPON)) {
        traceLine("in weaponType homing missile :" + entity.name());
        if (entity.motion() != nullptr) {
            if (Entity* target = entity.motion()->target()) {
                traceLine("got target entity");
                target->setTargeted(false);
            }
        }
        traceLine("out of weaponType homing missile");
    }
    traceLine("removeEntity 6");
    entity.setRemoved(true);
    if (m_weaponDisplay == &entity) {
        m_weaponDisplay = nullptr;
    }
    eraseFrom(m_ships, &entity);
    eraseFrom(m_pods, &entity);
    // Out of the list first: the entity's destructor must not find itself there.
    std::unique_ptr<Entity> owned = std::move(*it);
    m_entities.erase(it);
    owned.reset();
    traceLine("removeEntity 7");
}

void SpaceManager::deleteLists() {
    // Taken out of the list before deletion, so nothing a destructor reaches sees a half-gone list.
    EntityList entities = std::move(m_entities);
    m_entities.clear();
    m_pods.clear();
    m_ships.clear();
    m_weaponDisplay = nullptr;
    for (auto& entity : entities) {
        traceLine("SpaceManager::deleteLists() deleting Entity: " + entity->name());
        removeEventTarget(entity.get());
        entity.reset();
    }
}

Entity* SpaceManager::getEntityByName(const std::string& name) const {
    for (const auto& entity : m_entities) {
        if (sameEntityName(entity->name(), name)) {
            return entity.get();
        }
    }
    return nullptr;
}

Entity* SpaceManager::closest(const Entity& reference, double limit,
                              const std::function<bool(const Entity&)>& wanted) const {
    // Only a strictly nearer one replaces the best: ties keep the earlier entity.
    Entity* best = nullptr;
    double bestDistance = limit;
    for (const auto& entity : m_entities) {
        if (!wanted(*entity)) {
            continue;
        }
        const double d = distanceNow(reference, *entity);
        if (d < bestDistance) {
            best = entity.get();
            bestDistance = d;
        }
    }
    return best;
}

Entity* SpaceManager::getClosestPod(const Entity& reference) const {
    return closest(reference, std::numeric_limits<double>::infinity(),
                   [](const Entity& e) { return e.is(EntityCategory::POD); });
}

Entity* SpaceManager::getClosestEnemy(const Entity& reference) const {
    return closest(reference, noEnemyDistance, isOpponentShip);
}

Entity* SpaceManager::getClosestTargetShip(const Entity& reference) const {
    return closest(reference, noEnemyDistance,
                   [](const Entity& e) { return isOpponentShip(e) && !e.targeted(); });
}

// Steps through the opponent's ships in list order, starting after the one returned last. With 5
// entities and a last index of 3, the first pass checks 4 and the second 0 to 4, so a sole ship at
// 3 is returned again.
Entity* SpaceManager::getNextPlayerShip() {
    if (m_entities.empty()) {
        return nullptr;
    }
    const std::size_t count = m_entities.size();
    // The modulo keeps the start in range after removals: a stored index of 7 with 4 entities left
    // gives 0.
    const std::size_t first = (m_nextShipIndex + 1) % count;
    for (std::size_t pass = 0; pass < 2; ++pass) {
        for (std::size_t i = pass == 0 ? first : 0; i < count; ++i) {
            if (isOpponentShip(*m_entities[i])) {
                m_nextShipIndex = i;
                return m_entities[i].get();
            }
        }
    }
    m_nextShipIndex = count;
    return nullptr;
}

// One counter serves all bases, so after "MISSILE1" the next name ends in 2 whatever its base. A
// number is not reused when its entity goes.
std::string SpaceManager::makeUniqueName(const std::string& base) {
    return base + std::to_string(m_nameCounter++);
}

double SpaceManager::getBrainSetting(const std::string& section, const std::string& key,
                                     double defaultValue) const {
    // Section and key are joined into one map key, such as "BrainSettings|Speed", which
    // setBrainSetting builds the same way. Unlike entity names, the lookup is case-sensitive.
    const auto it = m_brainSettings.find(section + "|" + key);
    return it != m_brainSettings.end() ? it->second : defaultValue;
}

double SpaceManager::getBrainSetting(const std::string& key) const {
    return getBrainSetting("BrainSettings", key, -1.0);
}

void SpaceManager::setBrainSetting(const std::string& section, const std::string& key, double value) {
    m_brainSettings[section + "|" + key] = value;
}

void SpaceManager::advanceAnimations(float frameTime) {
    for (const auto& entity : m_entities) {
        if (entity->animationCycle() <= 0 || !entity->animating()) {
            continue;
        }
        EntityGraphic* graphic = entity->graphic();
        LevelGraphic* holder = graphic != nullptr ? graphic->firstHolder() : nullptr;
        GraphicObject* model = holder != nullptr ? holder->model() : nullptr;
        if (model != nullptr && model->isAnimated() && model->isPlaying()) {
            model->advanceAnimation(static_cast<float>(entity->animTimeScaler()) * frameTime);
        }
        // isPlaying is asked again after the advance, so an animation that ends in this frame
        // fires its callback in the same frame. The callback runs inside the loop over m_entities
        // and so must not add or remove entities directly.
        if (entity->animationCallback() != nullptr && model != nullptr && !model->isPlaying()) {
            entity->fireAnimationCallback();
        }
    }
}

void SpaceManager::buildVisibleList(const Vec3d& look, const Vec3d& /*up*/, const Vec3d& cameraPosition) {
    m_visible.clear();
    const double t = now();
    for (const auto& entity : m_entities) {
        EntityGraphic* graphic = entity->graphic();
        if (graphic == nullptr || entity->motion() == nullptr) {
            continue;
        }
        const EntityGraphic::Corners corners = graphic->boundingBoxCorners();
        double best = -9999.9;
        // Four of the box corners are tested, flattened to the ground plane, and one inside is
        // enough. For a level look, 0.707 is the cosine of 45 degrees: a corner 10 ahead and 5
        // aside gives 0.894 and passes, one 5 ahead and 10 aside gives 0.447 and fails.
        for (int i = 3; i <= 6; ++i) {
            Vec3d toCorner = corners[static_cast<std::size_t>(i)].subtract(cameraPosition);
            toCorner.y = 0;
            toCorner = toCorner.normalized();
            const double dot = toCorner.x * look.x + toCorner.z * look.z;
            if (dot > visibleDot) {
                best = dot;
                break;
            }
            best = std::max(best, dot);
        }
        if (entity->ammoDrawingKind() == 2) {
            continue;
        }
        const double distance = entity->motion()->position(t).subtract(cameraPosition).length();
        if (entity->is(EntityCategory::WEAPONDISPLAY) || !(best > visibleDot)) {
            continue;
        }
        const LevelGraphic* holder = graphic->firstHolder();
        // The far limit applies only to models that ask for culling; others stay listed at any
        // distance, as does an entity whose graphic has no holder.
        if (holder != nullptr && holder->cull() && !(distance < m_farClippingDistance)) {
            continue;
        }
        m_visible.push_back({static_cast<float>(distance), entity.get()});
    }
    // Nearest first; the stable sort keeps entities at equal distances in insertion order.
    std::stable_sort(m_visible.begin(), m_visible.end(),
                     [](const VisibleRecord& a, const VisibleRecord& b) { return a.distance < b.distance; });
}

void SpaceManager::restoreTextures(platform::gfx::Device3D& device) {
    for (LevelGraphic* holder : m_graphicTypes) {
        if (holder != nullptr) {
            holder->restoreTextures(device);
        }
    }
    for (const auto& entity : m_entities) {
        if (entity->graphic() != nullptr) {
            entity->graphic()->restoreTextures(device);
        }
    }
}

void SpaceManager::onExitGameEv(ExitGameEv& /*event*/) {
    traceLine("going into SpaceManager::onExitGameEv");
    deleteLists();
    traceLine("going out from SpaceManager::onExitGameEv");
}

// Removes at once and tells no brain, unlike onRemoveEntityEv; a name already gone is ignored.
void SpaceManager::onKillMissileEv(KillMissileEv& event) {
    removeEntity(event.missileName);
}

void SpaceManager::onRemoveEntityEv(RemoveEntityEv& event) {
    // Resolved by name: the event may have waited on a timer list while its entity went.
    traceLine("SpaceManager::onRemoveEntityEv: " + event.name);
    Entity* entity = getEntityByName(event.name);
    if (entity == nullptr) {
        return;
    }
    // Only the loss of a ship or pod is announced to the other entities; anything else is removed
    // without notice.
    if (entity->is(EntityCategory::SPACESHIP) || entity->is(EntityCategory::POD)) {
        // Over a snapshot: a brain may ask for more removals while it hears of this one.
        std::vector<std::weak_ptr<const void>> alive;
        std::vector<Entity*> listeners;
        for (const auto& other : m_entities) {
            listeners.push_back(other.get());
            alive.push_back(other->lifeToken());
        }
        // Both vectors share their indexes, and a listener's raw pointer is used only while its
        // token has not expired. Entities added during the loop are not told.
        for (std::size_t i = 0; i < listeners.size(); ++i) {
            if (alive[i].expired()) {
                continue;
            }
            if (EventTarget* brain = listeners[i]->brain()) {
                brain->execEvent(event);
            }
            // Asked again because the brain may have had its own entity deleted, and the navigator
            // is reached through that entity.
            if (!alive[i].expired()) {
                if (EventTarget* navigator = listeners[i]->navigator()) {
                    navigator->execEvent(event);
                }
            }
        }
    }
    // By name again, since the entity may have been deleted during the notices; removeEntity then
    // simply returns.
    removeEntity(event.name);
}

void SpaceManager::onAddEntityEv(AddEntityEv& event) {
    // The event hands over an entity that nobody holds yet; one already in the world stays once.
    if (event.entity == nullptr) {
        return;
    }
    const bool known =
        std::any_of(m_entities.begin(), m_entities.end(),
                    [&event](const std::unique_ptr<Entity>& e) { return e.get() == event.entity; });
    // Wrapping a known entity in a second unique_ptr would delete it twice.
    if (!known) {
        addEntity(std::unique_ptr<Entity>(event.entity));
    }
    // The world owns the entity now; clearing the pointer stops later receivers from taking it
    // again.
    event.entity = nullptr;
}

void SpaceManager::onAddEnemyEv(AddEnemyEv& event) {
    // The current level's enemies are requested before the event is passed on; without a
    // GlobalControl the manager works with what it already has.
    if (const GlobalControl* root = GlobalControl::current()) {
        m_enemyManager->readLevelEnemies(root->currentLevel());
    }
    m_enemyManager->onAddEnemyEv(event);
}

void SpaceManager::onRemoveEnemyEntityEv(RemoveEnemyEntityEv& event) {
    m_enemyManager->onRemoveEnemyEntityEv(event.entity);
}

void SpaceManager::onStartSpawnEnemiesEv(StartSpawnEnemiesEv& event) {
    if (const GlobalControl* root = GlobalControl::current()) {
        m_enemyManager->readLevelEnemies(root->currentLevel());
    }
    m_enemyManager->startSpawning(event.excludedType);
}
