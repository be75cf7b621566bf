/*
 * Decides what an activation does and carries out the shots. The activation handlers sort out
 * deployment, missiles and touch explosions, then hand the rest to fireOnce or volley. Both of
 * these send CreateWeaponEv back to this same weapon, at once or by timer, so onCreateWeaponEv is
 * the one place where items are counted and a used-up weapon is replaced. The handlers share
 * m_current, a private copy of a manager's record, so counting items down leaves the record itself
 * untouched and recordOf can refill the copy. Timed events may arrive after m_current has changed,
 * so they carry their weapon type and are checked against it.
 */
#include "arena_mechanics/weapons/MWeapon.h"

#include "arena/game/VGGame.h"
#include "arena/parts/EntityMotion.h"
#include "arena/parts/ParticleEffects.h"
#include "arena/world/Entity.h"
#include "arena/world/OwnerHandler.h"
#include "arena/world/Player.h"
#include "arena/world/SpaceManager.h"
#include "arena_mechanics/weapons/DeployCallback.h"
#include "arena_mechanics/weapons/WeaponActions.h"
#include "arena_mechanics/weapons/WeaponManager.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/runtime/Clock.h"
#include "core/settings/Log.h"

namespace {

// Weapon types by number.
constexpr int homingMissile = 0;
constexpr int laserBeam = 1;
constexpr int machineGun = 2;
constexpr int electricShock = 3;
constexpr int sensorMine = 4;
constexpr int shield = 5;
constexpr int nitro = 6;
constexpr int explodeOnTouch = 7;
constexpr int defaultMissile = 8;
constexpr int badMissile = 9;
constexpr int noWeapon = 10;

constexpr int machineGunSound = 7;
constexpr int laserSound = 8;
constexpr int homingSound = 12;

// A static object, because recordOf returns a reference that must outlive the call.
const WeaponInfo& emptyRecord() {
    static const WeaponInfo none;
    return none;
}

} // namespace

using namespace weapon_actions;

// Disarms first, so isArmed() already answers false while deployEntity runs and tells the entity
// that the laying has ended.
void DeployCallback::fire() {
    write(false);
    if (m_weapon != nullptr && m_entity != nullptr) {
        m_weapon->deployEntity(*m_entity);
    }
}

MWeapon::MWeapon(EventTarget* parent, Entity& owner, int ownWeapon)
    : EntityWeapon(parent, "MWeapon"), m_owner(owner), m_current(recordOf(ownWeapon)),
      m_ownWeapon(ownWeapon) {
    on<&MWeapon::onEntityCollidedEv>();
    on<&MWeapon::onBonusSelectedEv>();
    on<&MWeapon::onActivateWeaponEv>();
    on<&MWeapon::onActivateBonusEv>();
    on<&MWeapon::onCreateWeaponEv>();
    on<&MWeapon::onChangeWeightEv>();
    on<&MWeapon::onShieldPowerEv>();
    on<&MWeapon::onShockEffectEv>();
    on<&MWeapon::onEnableWeaponEv>();
}

const WeaponInfo& MWeapon::recordOf(int weaponType) const {
    const WeaponManager* manager = WeaponManager::current();
    return manager != nullptr ? manager->weaponInfo(weaponType) : emptyRecord();
}

void MWeapon::reloadWeaponInfo(int weaponType) {
    m_current = recordOf(weaponType);
}

// The order of the branches matters: deployment comes before the weapon types, so an entity that
// carries something lays it whatever weapon was named. Only explodeOnTouch passes that test, which
// lets a deploying enemy still blow up on contact.
void MWeapon::onActivateWeaponEv(ActivateWeaponEv& event) {
    Entity* entity = entityNamed(event.entityName);
    if (entity == nullptr) {
        const std::string line = "onActivateWeaponEv - Entity already destoryed " + event.entityName;
        logError(line);
        traceLine(line);
        return;
    }
    // Only the named ship's own weapon fires for it.
    if (!ownerIs(entity) || event.weaponType == noWeapon) {
        return;
    }
    if (entity->deployType() != Entity::noDeployType && event.weaponType != explodeOnTouch) {
        deployByAnimation(*entity);
        return;
    }
    // These two types use up no item and launch nothing here; the game is told on its next tick
    // that a missile was released.
    if (event.weaponType == defaultMissile || event.weaponType == badMissile) {
        if (VGGame* game = VGGame::current()) {
            postNextTick(game, std::make_unique<MissileReleasedEv>(event.value, entity->name(), 3));
        }
        return;
    }
    if (event.weaponType == explodeOnTouch) {
        explode(*entity, event.other);
        return;
    }
    if (m_current.numItems <= 0 || m_current.numItems == 1) {
        fireOnce(*entity, event.weaponType);
        return;
    }
    volley(*entity, event.weaponType);
}

// Fires whatever m_current holds, since the event names no weapon type that is read here. Once a
// bonus has run out, m_current is the own weapon again, and a ship whose own weapon is a missile
// or none does nothing.
void MWeapon::onActivateBonusEv(ActivateBonusEv& event) {
    Entity* entity = entityNamed(event.entityName);
    if (entity == nullptr || !ownerIs(entity)) {
        return;
    }
    const int type = m_current.weaponId;
    if (type == defaultMissile || type == badMissile || type == noWeapon) {
        return;
    }
    if (m_current.numItems == 1) {
        fireOnce(*entity, type);
        return;
    }
    volley(*entity, type);
}

// Takes the same way through onCreateWeaponEv as a timed shot, so a single shot also uses an item
// and can end the bonus. It counts as a first shot and may therefore sound.
void MWeapon::fireOnce(Entity& entity, int weaponType) {
    CreateWeaponEv shot(&entity, weaponType, true);
    execEvent(shot);
}

// Spreads a burst over time, limited by the items left. With 5 items, a burst size of 3 and a
// burst delay of 0.1, shots come at 0, 0.1 and 0.2 from now; with 2 items only the first two are
// set. The first alone is marked as such, so launch plays one sound for the whole burst. A burst
// size of zero or less sets no shot, but the delay below still applies.
void MWeapon::volley(Entity& entity, int weaponType) {
    const int items = m_current.numItems;
    const int burst = m_current.burstSize;
    if (burst > 1) {
        for (int i = 0; i < std::min(items, burst); ++i) {
            addTimer(std::make_unique<CreateWeaponEv>(&entity, weaponType, i == 0),
                     now() + i * m_current.burstDelay, 0.0);
        }
    } else if (burst == 1) {
        fireOnce(entity, weaponType);
    }
    if (m_current.delay > 0) {
        m_current.ready = 0;
        // The weapon type goes along so that onEnableWeaponEv can tell whether this weapon is
        // still the current one.
        addTimer(std::make_unique<EnableWeaponEv>(&entity, weaponType), now() + m_current.delay, 0.0);
    }
}

// Counts the item before the shot is made. A count of 1 drops to 0 and brings back the own weapon
// with a full record; a count that starts at 0 or below moves away from 0, so that weapon is not
// replaced by running out.
void MWeapon::onCreateWeaponEv(CreateWeaponEv& event) {
    if (event.weaponType != m_current.weaponId || event.shooter == nullptr) {
        return; // a shot of a weapon that has been replaced
    }
    Entity& shooter = *event.shooter;
    --m_current.numItems;
    if (m_current.numItems == 0) {
        m_current = recordOf(m_ownWeapon);
        if (VGGame* game = VGGame::current()) {
            auto display = std::make_unique<WeaponDisplaySelectedEv>(m_ownWeapon, 0);
            display->setHopBudget(1);
            postNextTick(game, std::move(display));
        }
    }
    // The fired weapon's own record: the last shot of a bonus still flies as the bonus does.
    const WeaponInfo& fired = recordOf(event.weaponType);
    switch (event.weaponType) {
    case nitro:
        applyNitro(shooter, fired);
        break;
    case shield:
        applyShield(shooter, fired);
        break;
    // The shock does both: lightning around the shooter and a piece of ammunition.
    case electricShock:
        applyShock(shooter, fired);
        launch(shooter, fired, event.firstShot);
        break;
    default:
        launch(shooter, fired, event.firstShot);
        break;
    }
}

// Works out start and velocity in the shooter's frame, then builds the entity and gives it to the
// world. With look (0,0,1) and up (0,1,0) the first row is (1,0,0); a shooter at (10,0,5) moving
// at (0,0,20) with a weapon velocity of 50 launches from (10,0,11) at (0,0,70). The way back to
// world axes uses the same rows, which undoes the first turn only while look and up are
// perpendicular unit vectors.
void MWeapon::launch(Entity& shooter, const WeaponInfo& weapon, bool firstShot) {
    VGGame* game = VGGame::current();
    SpaceManager* world = game != nullptr ? game->world() : nullptr;
    if (world == nullptr || shooter.motion() == nullptr) {
        return;
    }
    const double t = now();
    const EntityMotion& motion = *shooter.motion();
    const Vec3d p = motion.position(t);
    Vec3d look;
    Vec3d up;
    motion.orientation(t, look, up);
    const Vec3d v = motion.velocity(t);
    // The shooter's frame: rows up × look, up, look.
    const Vec3d rows[3] = {up.cross(look), up, look};
    const auto toFrame = [&rows](const Vec3d& w) {
        return Vec3d(w.dot(rows[0]), w.dot(rows[1]), w.dot(rows[2]));
    };
    const auto toWorld = [&rows](const Vec3d& f) {
        return rows[0].scale(f.x).add(rows[1].scale(f.y)).add(rows[2].scale(f.z));
    };
    Vec3d localPosition = toFrame(p);
    Vec3d localVelocity = toFrame(v);
    localPosition.z += launchAhead;
    localVelocity.z += weapon.velocity;
    Vec3d start = toWorld(localPosition);
    const Vec3d velocity = toWorld(localVelocity);
    std::string motionType = "MTP_MISSILE";
    // A mine drops the computed start and lies 2 behind the shooter, not 6 ahead.
    if (weapon.weaponId == sensorMine) {
        motionType = "MTP_STATIC";
        start = p.subtract(look.scale(mineBehind));
    }
    // The removal events below find the entity by this name, so it has to be unique in the world.
    const std::string name = world->makeUniqueName(weapon.name);
    auto made = std::make_unique<Entity>(name, weapon.name, weapon.ammoGraphic, motionType,
                                         world->graphicTypes(), world->motionTypes(), start, look, up,
                                         world->getGameFolder(), &shooter, 0.0f, "DefaultBrain.dll", true, 0,
                                         noWeapon, Entity::noDeployType, 0, true, 1);
    OwnerSetEv owner;
    owner.player = shooter.owner().player();
    // The ammunition belongs to the shooter's side.
    owner.ownerKind = shooter.owner().ownerKind();
    made->execEvent(owner);
    if (firstShot) {
        if (weapon.weaponId == machineGun) {
            postSound(machineGunSound);
        } else if (weapon.weaponId == laserBeam) {
            postSound(laserSound);
        } else if (weapon.weaponId == homingMissile) {
            postSound(homingSound);
        }
    }
    if (weapon.weaponId == homingMissile && made->motion() != nullptr) {
        if (Entity* target = made->motion()->target()) {
            target->setTargeted(true, name);
        } else {
            // Without a target the missile is removed on the next tick; it is not in the world
            // yet, so the removal has to wait until addEntity has run.
            postNextTick(game, std::make_unique<RemoveEntityEv>(nullptr, name));
        }
    }
    // Has to come before addEntity, because the move leaves the pointer empty.
    if (made->motion() != nullptr) {
        made->motion()->SetVelocity(t, velocity);
    }
    world->addEntity(std::move(made));
    // A negative ttl sets no removal timer. The timer belongs to the game rather than to this
    // weapon.
    if (weapon.ttl >= 0) {
        game->addTimer(std::make_unique<RemoveEntityEv>(nullptr, name), t + weapon.ttl, 0.0);
    }
}

void MWeapon::onBonusSelectedEv(BonusSelectedEv& event) {
    if (m_owner.ownerKind() != Player::local) {
        return;
    }
    // Replaces the record whole, so items left from an earlier bonus are lost, and its waiting
    // shots are dropped by onCreateWeaponEv if their type differs.
    m_current = recordOf(event.weaponType);
    if (VGGame* game = VGGame::current()) {
        auto display = std::make_unique<WeaponDisplaySelectedEv>(event.weaponType, 0);
        display->setHopBudget(1);
        postNextTick(game, std::move(display));
    }
}

void MWeapon::onEnableWeaponEv(EnableWeaponEv& event) {
    // The delay of a weapon that has since been replaced must not make its successor ready.
    if (event.weaponType == m_current.weaponId) {
        m_current.ready = 1;
    }
}
