/*
 * Assembles an arena entity from parts chosen by its category and carries it through damage,
 * collisions, bonus pickup and drawing. The constructor resolves the category, the weapon id and
 * the motion record, then asks the component factory for the parts; brain and navigator join the
 * event tree only later, with the owner. From then on handlers change health, engine force,
 * animation and collidability in answer to events. Removals go to the game's timer list or to the
 * world as events instead of being done in place. There may be no current game, so its users test
 * for null.
 */
#include "arena/world/Entity.h"

#include "arena/game/VGGame.h"
#include "arena/level/CacheLevel.h"
#include "arena/parts/AnimationCallback.h"
#include "arena/parts/BonusCatalogue.h"
#include "arena/parts/EntityMotion.h"
#include "arena/parts/EntityNavigator.h"
#include "arena/parts/EntityWeapon.h"
#include "arena/parts/LevelGraphic.h"
#include "arena/parts/ParticleEffects.h"
#include "arena/parts/WeaponCatalogue.h"
#include "arena/world/EntityName.h"
#include "arena/world/OwnerHandler.h"
#include "arena/world/PlayerManager.h"
#include "arena/world/SpaceManager.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/runtime/Clock.h"
#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "engine/GraphicObject.h"
#include "platform/gfx/Device3D.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace {

// The think-cycle key of [BrainSettings] by enemy type number; 7 and above use the first.
constexpr std::array<const char*, 7> thinkCycleKeys {
    "DefaultTHINKCYCLE",   "HoverTHINKCYCLE", "MinerTHINKCYCLE", "DOMERTHINKCYCLE",
    "WubHunterTHINKCYCLE", "DOMERTHINKCYCLE", "DOMERTHINKCYCLE"};

// Effects the entity starts.
constexpr int homingTrailEffect = 1;
constexpr int laserEffect = 6;
constexpr int mineBlastEffect = 9;
// A number for the sound manager, separate from the effect numbers, where 6 is the laser.
constexpr int mineSound = 6;

// These ids match the places in the weapon name table: WPN_SENSOR_MINE gives 4 and so reaches the
// sensorMine case.
constexpr int homingMissile = 0;
constexpr int laserBeam = 1;
constexpr int machineGun = 2;
constexpr int electricShock = 3;
constexpr int sensorMine = 4;

const ArenaComponents& componentsOf(const VGGame* game) {
    static const ArenaComponents standIns = ArenaComponents {}.withStandIns();
    return game != nullptr ? game->components() : standIns;
}

double now() {
    return theClock().time();
}

// Puts an event on the game's timer list (the way removals are asked for from a delivery).
void scheduleOnGame(std::unique_ptr<Event> event, double fireTime) {
    if (VGGame* game = VGGame::current()) {
        game->addTimer(std::move(event), fireTime, 0);
    }
}

// The event gets the entity's name and a null pointer. Without a current game nothing is
// scheduled.
void scheduleRemoval(const Entity& entity, double fireTime) {
    scheduleOnGame(std::make_unique<RemoveEntityEv>(nullptr, entity.name()), fireTime);
}

} // namespace

// Takes the first holder with the id and skips null entries. It never returns null: an unknown id
// throws, which makes the construction of the entity fail.
LevelGraphic* Entity::findGraphicType(const GraphicTypes& graphicTypes, const std::string& id) {
    for (LevelGraphic* holder : graphicTypes) {
        if (holder != nullptr && holder->graphicTypeId() == id) {
            return holder;
        }
    }
    throw Exception(locatedError(__FILE__, __LINE__, "couldn't find the graphicTypeID:" + id));
}

// The entity keeps the returned pointer and hands it on to its motion, so the record has to
// outlive both.
const MotionType* Entity::findMotionType(const MotionTypes& motionTypes, const std::string& id) {
    for (const MotionType* type : motionTypes) {
        if (type != nullptr && type->name == id) {
            return type;
        }
    }
    throw Exception(locatedError(__FILE__, __LINE__, "couldn't find the motionTypeID:" + id));
}

Entity::Entity(std::string name, std::string type, std::string graphicTypeId, std::string motionTypeId,
               const GraphicTypes& graphicTypes, const MotionTypes& motionTypes, const Vec3d& position,
               const Vec3d& lookAt, const Vec3d& up, std::string settingsPath, EventTarget* parent,
               float animationCycle, std::string brainLibrary, bool collidable, int health, int weapon,
               std::string deployType, int enemyType, bool animating, int animTimeScaler)
    : EventTarget(parent, "Entity"), m_name(std::move(name)), m_type(std::move(type)), m_health(health),
      m_maxHealth(health), m_collidable(collidable), m_animationCycle(animationCycle),
      m_startPosition(position), m_startLookAt(lookAt), m_startUp(up),
      m_graphicTypeId(std::move(graphicTypeId)), m_motionTypeId(std::move(motionTypeId)),
      m_brainLibrary(std::move(brainLibrary)), m_deployType(std::move(deployType)), m_enemyType(enemyType),
      m_animTimeScaler(animTimeScaler), m_animating(animating), m_settingsPath(std::move(settingsPath)) {
    const VGGame* game = VGGame::current();
    const ArenaComponents& components = componentsOf(game);
    if (!components.hasMechanics()) {
        // Outside a game there are no motions to give the entity.
        throw Exception(locatedError(__FILE__, __LINE__, "no arena game makes the parts of " + m_name));
    }
    // Requested whatever the type, before the category is resolved; only the SPACESHIP case of
    // makeParts adds the weapon as an event target.
    m_weapon = components.weapon(parent, *this, weapon);

    if (!categoryOfType(m_type, m_category)) {
        throw Exception(locatedError(__FILE__, __LINE__, "unknown entity type:" + m_type));
    }
    // Without a game or a weapon manager each name resolves to defaultMissile, 8.
    const WeaponCatalogue* weapons = game != nullptr ? game->weaponManager() : nullptr;
    const auto weaponIdOf = [weapons](const std::string& weaponName) {
        return weapons != nullptr ? weapons->findWeaponId(weaponName) : WeaponCatalogue::defaultMissile;
    };
    // This has to come before makeParts, because createAmmoParts selects graphic, motion and hit
    // checker by m_weaponId.
    if (is(EntityCategory::MISSILE)) {
        m_weaponId = weaponIdOf("MISSILE");
    } else if (is(EntityCategory::WEAPON)) {
        m_weaponId = weaponIdOf(m_type);
    }

    // ownerKind() uses the handler without a test, so it is made before the factories are given
    // this entity.
    m_ownerHandler = std::make_unique<OwnerHandler>(this);
    addEventTarget(m_ownerHandler.get());

    // The motion requests in makeParts carry this record, so it is looked up first.
    m_motionTypeRecord = findMotionType(motionTypes, m_motionTypeId);
    makeParts(graphicTypes, parent);
    // Text entities, and ammunition whose weapon id has no motion, skip this. For the others it
    // also fills the graphic's box, so the box is usable from the start.
    if (m_motion) {
        setPose(0.0, m_startPosition, m_startLookAt, m_startUp);
    }
    m_removed = false;
    m_released = false;

    on<&Entity::onOwnerSetEv>();
    on<&Entity::onEntityCollidedEv>();
    on<&Entity::onDamageEv>();
    on<&Entity::onDestroyBonusEv>();
    on<&Entity::onChangeWeightEv>();
    on<&Entity::onAnimationOperationEv>();
    on<&Entity::onEntityCollidableEv>();
    on<&Entity::onChangeHealthEv>();
    on<&Entity::onRemoveTargetSetForMissileEv>();
    traceLine("out ett ctor");
}

Entity::~Entity() {
    traceLine("~Entity() : " + m_name);
}

// Makes the parts that the category needs. The members own them; adopt only links a part into the
// event tree and passes over a null one. In the cases that build their parts here the motion is
// made and linked before the graphic.
void Entity::makeParts(const GraphicTypes& graphicTypes, EventTarget* parent) {
    const ArenaComponents& components = componentsOf(VGGame::current());
    const auto adopt = [this](EventTarget* part) {
        if (part != nullptr) {
            addEventTarget(part);
        }
    };
    const auto plainMotion = [&] {
        MotionRequest request;
        request.kind = MotionRequest::Kind::Plain;
        request.motionType = m_motionTypeRecord;
        request.entity = this;
        request.position = m_startPosition;
        return components.motion(request);
    };
    // Unlike plainMotion, this request also carries the entity's name.
    const auto motionOf = [&](MotionRequest::Kind kind) {
        MotionRequest request;
        request.kind = kind;
        request.motionType = m_motionTypeRecord;
        request.entity = this;
        request.name = m_name;
        request.position = m_startPosition;
        return components.motion(request);
    };
    const auto plainGraphic = [&](LevelGraphic* holder,
                                  GraphicRequest::Kind kind = GraphicRequest::Kind::Plain) {
        GraphicRequest request;
        request.kind = kind;
        request.entity = this;
        request.holder = holder;
        return components.graphic(request);
    };

    switch (m_category) {
    case EntityCategory::MISSILE: {
        m_motion = motionOf(MotionRequest::Kind::Missile);
        adopt(m_motion.get());
        m_graphic = plainGraphic(findGraphicType(graphicTypes, m_graphicTypeId));
        adopt(m_graphic.get());
        // One point, whatever the constructor was given; m_maxHealth keeps the given value.
        m_health = 1;
        // Two timers share this end: the game's list removes the missile, and the entity's own
        // timer delivers the event that clears its targeted flag.
        const double end = now() + missileLifetime;
        scheduleRemoval(*this, end);
        addTimer(std::make_unique<RemoveTargetSetForMissileEv>(), end, 0);
        break;
    }
    case EntityCategory::OBSTACLE:
        m_motion = motionOf(MotionRequest::Kind::Obstacle);
        adopt(m_motion.get());
        m_graphic = plainGraphic(findGraphicType(graphicTypes, m_graphicTypeId));
        adopt(m_graphic.get());
        break;
    case EntityCategory::POD: {
        m_motion = plainMotion();
        adopt(m_motion.get());
        // A pod does not use its own graphic type: cap, base and enemy base come from the level's
        // podium record. Without a level or a record there is nothing to draw it with, so
        // construction fails.
        const CacheLevel* level = CacheLevel::current();
        const PodiumGraphicsInfo* podium = level != nullptr ? level->podiumGraphics() : nullptr;
        if (podium == nullptr) {
            throw Exception(locatedError(__FILE__, __LINE__, "couldn't find the graphicTypeID:"));
        }
        GraphicRequest request;
        request.kind = GraphicRequest::Kind::ReleaseablePod;
        request.entity = this;
        // The cap goes in as holder and the base as second; StandInMGraphic depends on this when
        // it leaves out the cap of a released pod.
        request.holder = findGraphicType(graphicTypes, podium->capGraphicTypeId);
        request.second = findGraphicType(graphicTypes, podium->baseGraphicTypeId);
        request.third = findGraphicType(graphicTypes, podium->enemyBaseGraphicTypeId);
        m_graphic = components.graphic(request);
        adopt(m_graphic.get());
        break;
    }
    case EntityCategory::SPACESHIP:
        m_motion = plainMotion();
        adopt(m_motion.get());
        m_graphic = plainGraphic(findGraphicType(graphicTypes, m_graphicTypeId));
        adopt(m_graphic.get());
        // Navigator and brain are created here but not added as targets. onOwnerSetEv does that,
        // when the game is a demo or the owner is the opponent.
        m_navigator = components.navigator(*this);
        adopt(m_weapon.get());
        m_brain = components.brain(*this, m_brainLibrary, thinkPeriod());
        traceLine("new MLogic");
        break;
    case EntityCategory::TEXTENTITY:
        break;
    case EntityCategory::BONUS: {
        LevelGraphic* bubble = findGraphicType(graphicTypes, bonusBubbleGraphic);
        MotionRequest request;
        request.kind = MotionRequest::Kind::Bonus;
        request.motionType = m_motionTypeRecord;
        request.entity = this;
        request.position = m_startPosition;
        // The bubble round the bonus, not the bonus's own model, gives the half height: a box from
        // y -1 to 3 gives 2. Without a model the request keeps its default.
        if (const GraphicObject* model = bubble->model()) {
            platform::gfx::Vec3f low;
            platform::gfx::Vec3f high;
            model->getBoundingBox(low, high);
            request.halfHeight = (high.y - low.y) / 2.0;
        }
        m_motion = components.motion(request);
        adopt(m_motion.get());
        GraphicRequest graphic;
        graphic.kind = GraphicRequest::Kind::Bonus;
        graphic.entity = this;
        graphic.holder = findGraphicType(graphicTypes, m_graphicTypeId);
        graphic.second = bubble;
        m_graphic = components.graphic(graphic);
        adopt(m_graphic.get());
        m_health = 1;
        break;
    }
    case EntityCategory::WEAPON:
        // The parent counts as the shooter when it is an Entity; otherwise the cast gives null and
        // the ammunition is made without one.
        createAmmoParts(graphicTypes, m_startPosition, m_startLookAt, dynamic_cast<Entity*>(parent));
        break;
    case EntityCategory::WEAPONDISPLAY: {
        MotionRequest request;
        request.kind = MotionRequest::Kind::Spin;
        request.motionType = m_motionTypeRecord;
        request.entity = this;
        request.position = m_startPosition;
        request.speed = 2.0;
        m_motion = components.motion(request);
        m_motion->setStatic(true);
        adopt(m_motion.get());
        m_graphic =
            plainGraphic(findGraphicType(graphicTypes, m_graphicTypeId), GraphicRequest::Kind::WeaponDisplay);
        adopt(m_graphic.get());
        break;
    }
    }
}

// Makes the graphic, the motion and the hit checker, and links them in that order. The weapon id
// selects their kinds; an id outside 0 to 4 gets a graphic and nothing more.
void Entity::createAmmoParts(const GraphicTypes& graphicTypes, const Vec3d& position, const Vec3d& direction,
                             Entity* shooter) {
    const ArenaComponents& components = componentsOf(VGGame::current());
    const int weapon = m_weaponId;
    // Ids 0, 2 and 4 give kind 1, and 1, 3, 5, 6 and 7 give kind 2. Another id, such as the
    // default missile's 8, leaves the member as it was.
    if (weapon == 0 || weapon == 2 || weapon == 4) {
        m_ammoDrawingKind = 1;
    } else if (weapon >= 1 && weapon <= 7) {
        m_ammoDrawingKind = 2;
    }
    m_health = 1;

    // Beams are drawn from a texture file in the game folder instead of a level model. No graphic
    // type is looked up for them, so an unknown m_graphicTypeId does not throw here.
    if (weapon == laserBeam || weapon == electricShock) {
        GraphicRequest request;
        request.kind =
            weapon == laserBeam ? GraphicRequest::Kind::LaserBeam : GraphicRequest::Kind::ShockBeam;
        request.entity = this;
        const VGGame* game = VGGame::current();
        request.texturePath = (game != nullptr ? game->gameFolder() : std::string()) + laserTexture;
        m_graphic = components.graphic(request);
    } else {
        GraphicRequest request;
        request.entity = this;
        request.holder = findGraphicType(graphicTypes, m_graphicTypeId);
        m_graphic = components.graphic(request);
    }
    addEventTarget(m_graphic.get());

    MotionRequest motion;
    motion.motionType = m_motionTypeRecord;
    motion.entity = this;
    motion.name = m_name;
    motion.position = position;
    motion.direction = direction.normalized();
    motion.shooter = shooter;
    HitCheckerRequest checker;
    checker.entity = this;
    checker.position = position;
    int effect = -1;
    switch (weapon) {
    case homingMissile: {
        motion.kind = MotionRequest::Kind::Ammo;
        double along = 0;
        // A quarter of the shooter's speed along the shot is added to the base speed. With a unit
        // direction, a shooter moving forward at 4 gives 1 + 2.7 = 3.7. One moving backwards adds
        // nothing, so the speed does not drop below 2.7.
        if (shooter != nullptr && shooter->motion() != nullptr) {
            along = 0.25 * shooter->motion()->velocity(now()).dot(direction);
        }
        motion.speed = std::max(along, 0.0) + 2.7;
        motion.box = Vec3d(0.25, 0.25, 0.25);
        checker.kind = HitCheckerRequest::Kind::Sweep;
        checker.shooterHit = true;
        effect = homingTrailEffect;
        break;
    }
    case laserBeam:
    case machineGun:
        motion.kind = MotionRequest::Kind::Plain;
        checker.kind = HitCheckerRequest::Kind::Sweep;
        // In this switch the two weapons differ only in the effect; -1 stands for none and is
        // skipped at the end.
        effect = weapon == laserBeam ? laserEffect : -1;
        break;
    case electricShock:
        motion.kind = MotionRequest::Kind::Attached;
        checker.kind = HitCheckerRequest::Kind::Burst;
        checker.radiusMargin = 10.0;
        break;
    case sensorMine:
        motion.kind = MotionRequest::Kind::Obstacle;
        checker.kind = HitCheckerRequest::Kind::Radius;
        checker.radiusMargin = 4.0;
        // Set for the mine and the homing missile; the other weapons leave the request's default.
        checker.shooterHit = true;
        checker.mineFirst = 2.0;
        checker.mineSecond = 1.0;
        break;
    default:
        // Without a motion, render() and renderOverlay() draw nothing for this entity, since they
        // need motion and graphic both.
        return;
    }
    m_motion = components.motion(motion);
    addEventTarget(m_motion.get());
    m_hitChecker = components.hitChecker(checker);
    addEventTarget(m_hitChecker.get());
    if (effect >= 0) {
        if (ParticleEffects* effects = ParticleEffects::current()) {
            // The effect follows this entity, which lets stopSystemsOf() find and end it later.
            effects->spawn(effect, position, this);
        }
    }
}

// A negative type number also falls back to entry 0; type 2 reads MinerTHINKCYCLE. The -1.0 passed
// as the fallback is treated like a zero or negative setting: the result is defaultThinkPeriod, so
// the period is always above zero.
double Entity::thinkPeriod() const {
    const std::size_t index =
        m_enemyType >= 0 && m_enemyType < static_cast<int>(thinkCycleKeys.size()) ? m_enemyType : 0;
    const VGGame* game = VGGame::current();
    const SpaceManager* world = game != nullptr ? game->world() : nullptr;
    const double period =
        world != nullptr ? world->getBrainSetting("BrainSettings", thinkCycleKeys[index], -1.0) : -1.0;
    return period > 0 ? period : defaultThinkPeriod;
}

// The answer is one-sided. It reads this entity's collidable flag but not the other's, and a pod
// rules out the wub hunter while the wub hunter, asked about the pod, does not. A caller that
// needs both views has to ask both entities.
bool Entity::canCollideWith(const Entity& other) const {
    if (!m_collidable) {
        return false;
    }
    return !(is(EntityCategory::POD) && other.enemyType() == wubHunterEnemyType);
}

int Entity::ownerKind() const {
    return m_ownerHandler->ownerKind();
}

void Entity::setReleased(bool released) {
    m_released = released;
    // Only a pod's graphic changes with the release; for other categories the flag is all there
    // is.
    if (is(EntityCategory::POD) && m_graphic) {
        m_graphic->setReleased(released);
    }
}

void Entity::setTargeted(bool targeted, std::string missileName) {
    m_targeted = targeted;
    m_targetingMissile = std::move(missileName);
}

// Takes ownership and destroys the maneuverer held before. The new one is not added as an event
// target here.
void Entity::setManeuverer(std::unique_ptr<EventTarget> maneuverer) {
    m_maneuverer = std::move(maneuverer);
}

// Sets the motion first and then the graphic's box from the same pose. The result tells whether
// the box moved; without a graphic it is false.
bool Entity::setPose(double time, const Vec3d& position, const Vec3d& lookAt, const Vec3d& up) {
    if (m_motion) {
        m_motion->setPose(time, position, lookAt, up);
        if (m_motion->isStatic()) {
            // Command 3 is the rewind-and-stop case of onAnimationOperationEv.
            AnimationOperationEv stop(3);
            execEvent(stop);
        }
    }
    return m_graphic ? m_graphic->updateBox(position, lookAt, up) : false;
}

void Entity::execEvent(Event& event) {
    EventTarget::execEvent(event);
}

void Entity::onOwnerSetEv(OwnerSetEv& /*event*/) {
    traceLine(" enter Entity::onOwnerSetEv");
    const VGGame* game = VGGame::current();
    const bool demo = game != nullptr && game->isDemo();
    // In a demo each ship gets its brain and navigator as event targets, the local player's too.
    // Otherwise only the opponent's ships do, so the player's own ship takes no events to a brain.
    if (is(EntityCategory::SPACESHIP) && (demo || ownerKind() == Player::opponent)) {
        if (m_brain) {
            addEventTarget(m_brain.get());
        }
        if (m_navigator) {
            addEventTarget(m_navigator.get());
        }
        traceLine(demo ? " addEventTarget(_entityBrain) 1" : " addEventTarget(_entityBrain) 2");
    }
    traceLine(" exit Entity::onOwnerSetEv");
}

// Subtracts the damage, reports the local ship's health to the cockpit and, once the health is
// below zero, starts the end that suits the category. Exactly 0 still counts as alive: with 10
// points left, a hit of 10 keeps the entity and a hit of 11 ends it.
void Entity::onDamageEv(DamageEv& event) {
    VGGame* game = VGGame::current();
    const bool demo = game != nullptr && game->isDemo();
    // An entity tied to neither a wub nor a player ignores damage. Mines, known by their graphic,
    // are the exception.
    if (m_ownerHandler->wub() == nullptr && m_ownerHandler->player() == nullptr &&
        m_graphicTypeId != mineGraphic) {
        return;
    }
    // Clamped before the subtraction, so points above the maximum cannot absorb part of the hit.
    if (m_health > m_maxHealth) {
        m_health = m_maxHealth;
    }
    // A shield or a demo stops the loss but not the method: a shielded local ship still reports
    // its health below.
    if (!demo && !m_shielded) {
        m_health -= event.amount;
    }
    const bool localShip = is(EntityCategory::SPACESHIP) && ownerKind() == Player::local;
    if (localShip && !demo && game != nullptr && game->cockpitViewer() != nullptr) {
        // The cockpit gets a fraction: 30 of 120 is 0.25. A maximum of 0 is replaced by 1 to avoid
        // dividing by zero.
        ChangeHealthEv health(
            static_cast<float>(m_health) / static_cast<float>(m_maxHealth > 0 ? m_maxHealth : 1), false);
        health.setHopBudget(0);
        game->cockpitViewer()->execEvent(health);
    }
    if (m_health >= 0 || demo) {
        return;
    }
    m_health = 0;
    SpaceManager* world = game != nullptr ? game->world() : nullptr;
    // An opponent's ship goes through the world, the local ship ends the game, a mine is scheduled
    // for removal and a local pod is handed to the world as emptied. Other entities just stay at
    // 0. The m_removed tests keep a further hit from asking again for one already marked as
    // removed.
    if (is(EntityCategory::SPACESHIP) && ownerKind() == Player::opponent && !m_removed) {
        if (world != nullptr) {
            RemoveEnemyEntityEv gone(this);
            world->execEvent(gone);
        }
    } else if (localShip && game != nullptr) {
        EndGameWithInfoEv end("NoHealth", 2, 54);
        game->execEvent(end);
    } else if (m_name.rfind("ETP_Mine", 0) == 0 && m_type == "WEAPON" && m_graphicTypeId == mineGraphic &&
               !m_removed) {
        // Left to the timer list because the mine is handling this event itself; destroying it at
        // once would take the object away under its own method.
        scheduleRemoval(*this, 0.0);
    } else if (is(EntityCategory::POD) && ownerKind() == Player::local && !m_removed && world != nullptr) {
        // game needs no test here, because world is non-null only when game is.
        const PlayerManager* players = game->playerManager();
        world->onPodEmptied(now(), *this, m_ownerHandler->wub(),
                            players != nullptr ? players->opponent() : nullptr, m_name);
    }
}

// A relative amount is added and an absolute one replaces the health. Fractions are cut toward
// zero, so 7 plus 2.9 gives 9. Ending an entity is left to onDamageEv; no removal starts here.
void Entity::onChangeHealthEv(ChangeHealthEv& event) {
    const double value = event.relative ? m_health + event.amount : event.amount;
    m_health = static_cast<int>(std::trunc(value));
    if (m_health > m_maxHealth) {
        m_health = m_maxHealth;
    }
    if (const VGGame* game = VGGame::current(); game != nullptr && game->cockpitViewer() != nullptr) {
        // The copy carries the amount and the flag as they came, not the clamped health.
        ChangeHealthEv copy(event.amount, event.relative);
        copy.setHopBudget(0);
        game->cockpitViewer()->execEvent(copy);
    }
}

void Entity::onEntityCollidedEv(EntityCollidedEv& event) {
    if (!is(EntityCategory::SPACESHIP)) {
        return;
    }
    // The event names the pair in either order, so the ship first finds out which one is the
    // other.
    Entity* other = event.first == this ? event.second : event.first;
    if (other == nullptr || other == this) {
        return;
    }
    VGGame* game = VGGame::current();
    // A ship of any owner but the opponent can collect a bonus, while the mine branch below asks
    // for the local player.
    if (other->is(EntityCategory::BONUS) && ownerKind() != Player::opponent) {
        if (m_motion == nullptr || other->motion() == nullptr) {
            return;
        }
        // Both heights are taken at the time of the collision. The bonus counts only when they
        // differ by less than bonusPickupHeight; a difference of exactly that much is a miss.
        const double height = m_motion->position(event.time).y - other->motion()->position(event.time).y;
        if (std::fabs(height) >= bonusPickupHeight) {
            return;
        }
        const BonusCatalogue* bonuses = game != nullptr ? game->bonusManager() : nullptr;
        // -1 stands for a bonus that grants no weapon, or for a missing manager. It is still
        // passed on, so both the weapon and the receivers of BonusSelectedEv have to expect it.
        const int weaponType = bonuses != nullptr ? bonuses->bonusWeaponOf(*other) : -1;
        if (m_weapon) {
            m_weapon->reloadWeaponInfo(weaponType);
        }
        traceLine("sending bonusSelectedEv - id:" + other->name());
        if (game != nullptr) {
            // The bonus is not removed here; that follows when a DestroyBonusEv names it.
            BonusSelectedEv selected(other, this, weaponType);
            game->execEvent(selected);
        }
    } else if (other->type() == "WEAPON" && ownerKind() == Player::local) {
        // Sent to the ship itself as an event, so a mine goes through the same demo, shield and
        // health rules as another hit.
        DamageEv damage(mineCollisionDamage);
        execEvent(damage);
        // Scheduled and not done at once: the mine's start position is still read below.
        scheduleRemoval(*other, 0.0);
        if (ParticleEffects* effects = ParticleEffects::current()) {
            effects->spawnUnattached(mineBlastEffect, other->startPosition());
        }
        if (game != nullptr && game->soundManager() != nullptr) {
            SoundEv sound(mineSound);
            game->soundManager()->execEvent(sound);
        }
    }
}

void Entity::onChangeWeightEv(ChangeWeightEv& event) {
    // A weight of 0 or less has no meaning here; dividing by it would give an endless force.
    if (event.percent <= 0 || m_motion == nullptr || m_motionTypeRecord == nullptr) {
        return;
    }
    // An event that names its entity is for that entity only.
    if (!event.name.empty() && !sameEntityName(event.name, m_name)) {
        return;
    }
    const double before = m_motion->engineForce();
    // The force changes inversely to the weight: 50 percent doubles it and 200 percent halves it.
    // It starts from the current force, so successive changes multiply. With a type force of 10,
    // an event of 25 percent asks for 40 and is held at the cap of 30.
    double force = before * 100.0 / static_cast<double>(event.percent);
    const double cap = 3.0 * m_motionTypeRecord->engineForce;
    if (force >= cap) {
        force = cap;
    }
    // The last restore of overlapping boosts gives the engine its own force back: undoing each
    // boost by its own factor would leave it weaker after a capped one. The weapon, which has
    // heard the restore first, knows whether it was the last.
    if (event.restore && m_weapon && m_weapon->boostsRunning() == 0) {
        force = m_motionTypeRecord->engineForce;
    }
    m_motion->setEngineForce(force);
    traceLine("Entity::onChangeWeightEv " + std::to_string(before) + " -> " + std::to_string(force));
}

void Entity::onAnimationOperationEv(AnimationOperationEv& event) {
    if (event.onEnd != nullptr) {
        // The callback comes with the event and belongs to the entity from now on.
        m_animationCallback.reset(event.onEnd);
        // Cleared so that another receiver of the same event cannot take ownership a second time.
        event.onEnd = nullptr;
        m_animationCallback->arm();
    }
    // The model belongs to a level holder that other entities of the same graphic type may share,
    // so a command can show on them as well.
    LevelGraphic* holder = m_graphic ? m_graphic->firstHolder() : nullptr;
    GraphicObject* model = holder != nullptr ? holder->model() : nullptr;
    // The callback above is stored and armed even when there is no animated model to command.
    if (model == nullptr || !model->isAnimated()) {
        return;
    }
    // Command 0 starts from the beginning unless the animation is already playing, 1 pauses it, 2
    // goes on from where it stands, and 3 rewinds and stops. Other numbers do nothing.
    switch (event.command) {
    case 0:
        if (!model->isPlaying()) {
            model->rewindAnimation();
            model->setAnimationPlaying(true);
        }
        break;
    case 1:
        model->setAnimationPlaying(false);
        break;
    case 2:
        model->setAnimationPlaying(true);
        break;
    case 3:
        model->rewindAnimation();
        model->setAnimationPlaying(false);
        break;
    default:
        break;
    }
}

void Entity::fireAnimationCallback() {
    if (m_animationCallback && m_animationCallback->isArmed()) {
        // Moved out of the member before it runs, so it fires once, and a new callback stored from
        // inside fire() is not destroyed along with this one.
        const std::unique_ptr<AnimationCallback> callback = std::move(m_animationCallback);
        callback->fire();
    }
}

void Entity::onEntityCollidableEv(EntityCollidableEv& event) {
    m_collidable = event.collidable;
    if (event.temporary) {
        // A temporary change queues its own opposite: switched off at time 10 for a duration of 3,
        // the entity is switched on at 13. The queued event is not temporary, so the chain ends
        // there. It reverses the event's value and does not look at the state before it.
        addTimer(std::make_unique<EntityCollidableEv>(!event.collidable, false, 0.0), now() + event.duration,
                 0);
    }
}

void Entity::onDestroyBonusEv(DestroyBonusEv& event) {
    // The event names its bonus; only that entity acts, however it was delivered.
    if (event.bonus != this) {
        return;
    }
    traceLine("Entity::onDestroyBonusEv");
    const VGGame* game = VGGame::current();
    if (BonusCatalogue* bonuses = game != nullptr ? game->bonusManager() : nullptr) {
        traceLine("Entity::onDestroyBonusEv 1-");
        bonuses->forgetBonus(*this);
    }
    traceLine("Entity::onDestroyBonusEv 2");
    if (ParticleEffects* effects = ParticleEffects::current()) {
        effects->stopSystemsOf(*this);
    }
    traceLine("Entity::onDestroyBonusEv 3");
    // Asked for last: the catalogue and the effects are given the entity by reference and need it
    // alive.
    scheduleRemoval(*this, 0.0);
    traceLine("Entity::onDestroyBonusEv 4");
}

void Entity::onRemoveTargetSetForMissileEv(RemoveTargetSetForMissileEv& /*event*/) {
    // Only the flag is cleared; m_targetingMissile keeps the last name, so read the two together.
    m_targeted = false;
}

// Reads position and orientation from the motion for the same time, so they describe one pose.
// Without a motion or a graphic only the timing text is renewed.
void Entity::render(const DrawContext& context, std::uint32_t debugFlags, double time) {
    const auto start = std::chrono::steady_clock::now();
    if (m_motion && m_graphic) {
        Vec3d lookAt;
        Vec3d up;
        m_motion->orientation(time, lookAt, up);
        m_graphic->draw(context, m_motion->position(time), lookAt, up);
        // Tested as a bit, so it combines with other flags: 6 has it and 3 does not. The device is
        // tested because drawDebugLines dereferences it.
        if ((debugFlags & 4U) != 0 && context.device != nullptr) {
            drawDebugLines(context, time);
        }
    }
    setTimingText("time:%f name: %s  ms:%" PRId64, time, start);
}

// Takes the same path as render(), but through drawWithFrame and without the debug lines.
void Entity::renderOverlay(const DrawContext& context, double time) {
    const auto start = std::chrono::steady_clock::now();
    if (m_motion && m_graphic) {
        Vec3d lookAt;
        Vec3d up;
        m_motion->orientation(time, lookAt, up);
        m_graphic->drawWithFrame(context, m_motion->position(time), lookAt, up);
    }
    setTimingText("time:%f  name: %s  ms:%" PRId64, time, start);
}

// The format must take a double, a string and a 64-bit integer, in that order; the integer is a
// count of microseconds.
void Entity::setTimingText(const char* format, double time, std::chrono::steady_clock::time_point start) {
    const auto spent =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    char text[512];
    // snprintf cuts the text at 511 characters, so a long name cannot overrun the buffer.
    std::snprintf(text, sizeof text, format, time, m_name.c_str(), static_cast<std::int64_t>(spent.count()));
    m_timingText = text;
}

// Collects the lines as vertex pairs and draws them in one call. It uses motion, graphic and
// device without a test and relies on render() for that.
void Entity::drawDebugLines(const DrawContext& context, double time) {
    using platform::gfx::LVertex;
    platform::gfx::Device3D& device = *context.device;
    std::vector<LVertex> lines;
    const auto line = [&lines](const Vec3d& from, const Vec3d& to, std::uint32_t colour) {
        for (const Vec3d& p : {from, to}) {
            LVertex vertex {};
            vertex.x = static_cast<float>(p.x);
            vertex.y = static_cast<float>(p.y);
            vertex.z = static_cast<float>(p.z);
            vertex.color = colour;
            lines.push_back(vertex);
        }
    };
    constexpr std::uint32_t cyan = 0xFF00FFFF;
    constexpr std::uint32_t white = 0xFFFFFFFF;
    const Vec3d position = m_motion->position(time);
    const Vec3d previous = m_motion->prevPosition();
    // An entity that has not moved gets no path line, as it would have no length.
    if (previous.x != position.x || previous.y != position.y || previous.z != position.z) {
        line(previous, position, cyan);
    }
    const EntityGraphic::Corners corners = m_graphic->boundingBoxCorners();
    // These corners are diagonal opposites of the box, so their mean is its centre: (0, 2, 0) and
    // (4, 0, 6) give (2, 1, 3).
    const Vec3d centre = corners[3].add(corners[5]).scale(0.5);
    const double radius = m_graphic->radius();
    constexpr int segments = 32;
    constexpr double step = 2.0 * 3.14159265358979323846 / segments;
    // The limit lies just above a full turn, so the loop runs 33 times and the last segment covers
    // the first; rounding in the running sum cannot leave a gap. The circle lies at a fixed height
    // of 0.25, wherever the box is.
    for (double angle = 0; angle < 6.2841852; angle += step) {
        const Vec3d a(centre.x + radius * std::cos(angle), 0.25, centre.z + radius * std::sin(angle));
        const Vec3d b(centre.x + radius * std::cos(angle + step), 0.25,
                      centre.z + radius * std::sin(angle + step));
        line(a, b, white);
    }
    if (is(EntityCategory::SPACESHIP) && ownerKind() == Player::opponent) {
        Vec3d lookAt;
        Vec3d up;
        m_motion->orientation(time, lookAt, up);
        line(position, position.add(lookAt.scale(3.0)), white);
        // The target and order points are read only while a maneuver is active; the look line
        // above is drawn either way.
        if (m_navigator && m_navigator->maneuverActive()) {
            line(position, m_navigator->currentTargetPoint(), cyan);
            line(position, m_navigator->currentOrderPoint(), 0x4000FF80);
        }
    }
    // With the depth test off the lines show through the models. It is switched on again
    // afterwards for whatever is drawn next, without regard to its state before.
    device.setRenderState(platform::gfx::RenderState::ZEnable, 0);
    device.drawPrimitive(platform::gfx::PrimitiveType::LineList, lines.data(),
                         static_cast<int>(lines.size()));
    device.setRenderState(platform::gfx::RenderState::ZEnable, 1);
}
