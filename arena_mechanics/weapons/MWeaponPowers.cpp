// The weapons that do something besides (or instead of) launching ammunition: shield, nitro,
// shock, explode-on-touch and the deployment of what an enemy carries.

#include "arena/game/VGGame.h"
#include "arena/parts/EntityGraphic.h"
#include "arena/parts/EntityMotion.h"
#include "arena/parts/LevelGraphic.h"
#include "arena/parts/ParticleEffects.h"
#include "arena/world/Entity.h"
#include "arena/world/Player.h"
#include "arena/world/SpaceManager.h"
#include "arena_mechanics/weapons/DeployCallback.h"
#include "arena_mechanics/weapons/MWeapon.h"
#include "arena_mechanics/weapons/WeaponActions.h"
#include "arena_mechanics/weapons/WeaponManager.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/runtime/Clock.h"
#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "core/tables/DbTable.h"
#include "engine/GraphicObject.h"

#include <cstdio>

namespace {

// Has to equal the constant of the same name in MWeapon.cpp: onEntityCollidedEv sends this number
// and onActivateWeaponEv compares it there.
constexpr int explodeOnTouch = 7;
constexpr int shieldEffectId = 14;
constexpr int jetEffectId = 5;
constexpr int lightningEffectId = 7;
constexpr int explosionEffectId = 19;
constexpr int shieldSound = 10;
constexpr int nitroSound = 11;
constexpr int shockSound = 9;
constexpr int explosionSound = 6;
// The number entityTypeFromName gives for ETP_WUBHunter: index 5 plus one.
constexpr int hunterEnemyType = 6;
constexpr int explosionValue = 32;
// A fixed number for the error text; it does not follow the code when lines move.
constexpr int startPositionLine = 703;

} // namespace

using namespace weapon_actions;

// Adds the shield's power to the health, up to the maximum, and sets a timer for the end. With
// health 80, power 50 and maximum 100 the ship gets 100; onShieldPowerEv does not take the gain
// back.
void MWeapon::applyShield(Entity& shooter, const WeaponInfo& weapon) {
    VGGame* game = VGGame::current();
    if (game == nullptr) {
        return;
    }
    // The earlier end must go before a new one is set. With a ttl of 10, shields taken at 0 and 6
    // last until 16; the old timer would end the second one at 10.
    killGameTimer(m_shieldEnd);
    m_shieldPower = weapon.shieldPower;
    shooter.setHealth(std::min(shooter.health() + m_shieldPower, shooter.maxHealth()));
    shooter.setShielded(true);
    if (EventTarget* cockpit = game->cockpitViewer()) {
        // The cockpit gets a fraction, 0.75 for 75 of 100; a maximum of zero gives 0 instead of a
        // division by zero.
        ChangeHealthEv health(shooter.maxHealth() > 0 ? static_cast<float>(shooter.health()) /
                                                            static_cast<float>(shooter.maxHealth())
                                                      : 0.0f,
                              false);
        health.setHopBudget(0);
        cockpit->execEvent(health);
    }
    m_shieldEnd =
        game->addTimer(std::make_unique<ShieldPowerEv>(&shooter, 0, shooter.name()), now() + weapon.ttl, 0.0);
    // A negative number means that no effect runs, so a renewed shield keeps the one it has.
    if (m_shieldEffect < 0) {
        m_shieldEffect = startEffect(shieldEffectId, shooter);
    }
    postSound(shieldSound);
}

void MWeapon::onShieldPowerEv(ShieldPowerEv& event) {
    // Only the named ship's shield changes; one that has gone meanwhile has nothing to end.
    Entity* entity = entityNamed(event.name);
    if (entity == nullptr || !ownerIs(entity)) {
        return;
    }
    const int before = m_shieldPower;
    m_shieldPower = event.power;
    // Only the change from some power to none ends the shield; a second event with power 0 finds
    // nothing to stop.
    if (before != 0 && m_shieldPower == 0) {
        stopEffect(m_shieldEffect);
        m_shieldEnd = -1;
        entity->setShielded(false);
    }
}

// Sends the shooter two weight changes, the boost and, after the ttl, its inverse. Unlike the
// shield, a second nitro cancels no timer: each one brings its own restore, and m_nitrosRunning
// counts those still to come.
void MWeapon::applyNitro(Entity& shooter, const WeaponInfo& weapon) {
    // The weight is a divisor below, so zero or less is refused before anything has been changed.
    if (weapon.weight <= 0) {
        logError("MWeapon: the nitro's weight is " + std::to_string(weapon.weight) + "; no nitro for " +
                 shooter.name());
        return;
    }
    auto boost = std::make_unique<ChangeWeightEv>(&shooter, weapon.weight, false);
    boost->name = shooter.name();
    boost->setHopBudget(0);
    shooter.addTimer(std::move(boost), 0.0, 0.0);
    auto restore =
        std::make_unique<ChangeWeightEv>(&shooter, static_cast<int>(10000.0 / weapon.weight), true);
    restore->name = shooter.name();
    restore->setHopBudget(0);
    m_nitroRestore = shooter.addTimer(std::move(restore), now() + weapon.ttl, 0.0);
    ++m_nitrosRunning;
    if (m_nitroEffect < 0) {
        m_nitroEffect = startEffect(jetEffectId, shooter);
    }
    postSound(nitroSound);
}

// Reacts to the restore alone and ignores the boost. With two nitros running, the first restore
// lowers the count to 1 and the second to 0, which the entity can then read through
// boostsRunning().
void MWeapon::onChangeWeightEv(ChangeWeightEv& event) {
    if (!event.restore || event.entity != &m_owner) {
        return;
    }
    stopEffect(m_nitroEffect);
    m_nitroRestore = -1;
    // The entity hears the restore after its weapon and gives the engine back at the last one.
    if (m_nitrosRunning > 0) {
        --m_nitrosRunning;
    }
}

// Sets two timers on the game, one that turns the lightning on and one that turns it off;
// onShockEffectEv does the work for both.
void MWeapon::applyShock(Entity& shooter, const WeaponInfo& weapon) {
    VGGame* game = VGGame::current();
    if (game == nullptr) {
        return;
    }
    // A shock that is renewed while its lightning runs drops the old end. With a ttl of 5, shocks
    // at 0 and 3 end at 8, not at 5.
    if (m_shockEffect >= 0) {
        killGameTimer(m_shockEnd);
    }
    game->addTimer(std::make_unique<ShockEffectEv>(&shooter, true, shooter.name()), 0.0, 0.0);
    m_shockEnd = game->addTimer(std::make_unique<ShockEffectEv>(&shooter, false, shooter.name()),
                                now() + weapon.ttl, 0.0);
    postSound(shockSound);
}

void MWeapon::onShockEffectEv(ShockEffectEv& event) {
    // One lightning, around the shooter only.
    Entity* entity = entityNamed(event.name);
    if (entity == nullptr || !ownerIs(entity)) {
        return;
    }
    if (event.on) {
        // A renewed shock keeps the running lightning; a second start would overwrite the number
        // needed to stop the first.
        if (m_shockEffect < 0) {
            m_shockEffect = startEffect(lightningEffectId, *entity);
        }
        return;
    }
    stopEffect(m_shockEffect);
    m_shockEnd = -1;
}

// Makes the opponent of a colliding pair explode against the local player's entity, whichever of
// the two comes first in the event. The weapon that acts is the exploding entity's, which need not
// be this one, so the record is changed and the event run on that weapon; its ownerIs test would
// otherwise fail.
void MWeapon::onEntityCollidedEv(EntityCollidedEv& event) {
    if (event.first == nullptr || event.second == nullptr) {
        return;
    }
    const int firstKind = event.first->ownerKind();
    const int secondKind = event.second->ownerKind();
    const bool opposed = (firstKind == Player::local && secondKind == Player::opponent) ||
                         (firstKind == Player::opponent && secondKind == Player::local);
    // Only the second entity's category is tested, not the first one's.
    if (!opposed || !(event.second->is(EntityCategory::SPACESHIP) || event.second->is(EntityCategory::POD))) {
        return;
    }
    Entity& exploding = firstKind == Player::opponent ? *event.first : *event.second;
    Entity& other = firstKind == Player::opponent ? *event.second : *event.first;
    auto* weapon = dynamic_cast<MWeapon*>(exploding.weapon());
    if (weapon == nullptr) {
        return;
    }
    // explode reads its damage from m_current, so the touch record must be in place while the
    // event runs. Afterwards the own weapon is loaded afresh, whatever was current before.
    weapon->m_current = weapon->recordOf(explodeOnTouch);
    ActivateWeaponEv explosion(exploding.name(), explodeOnTouch, explosionValue, &other);
    weapon->execEvent(explosion);
    weapon->m_current = weapon->recordOf(weapon->m_ownWeapon);
}

void MWeapon::explode(Entity& exploding, Entity* other) {
    if (other == nullptr) {
        return;
    }
    // Taken once, so both sides get the same damage even if the first hit changes the current
    // weapon.
    const int damage = m_current.damage;
    DamageEv hit(damage);
    other->execEvent(hit);
    bool selfDamage = true;
    // The first case that fits decides. An exploding hunter spares itself; anything else that hits
    // a hunter is damaged too, even a pod; a pod that hits something else spares itself; the rest
    // take the damage.
    if (exploding.enemyType() == hunterEnemyType) {
        selfDamage = false;
    } else if (other->enemyType() == hunterEnemyType) {
        selfDamage = true;
    } else if (exploding.is(EntityCategory::POD)) {
        selfDamage = false;
    }
    if (selfDamage) {
        DamageEv own(damage);
        exploding.execEvent(own);
    }
    VGGame* game = VGGame::current();
    // A demo leaves out the effect but not the sound.
    if (game != nullptr && !game->isDemo()) {
        startEffect(explosionEffectId, exploding);
    }
    if (game != nullptr && game->soundManager() != nullptr) {
        SoundEv sound(explosionSound);
        game->soundManager()->execEvent(sound);
    }
}

// Starts the firing animation and leaves the laying to its end, when DeployCallback::fire calls
// deployEntity.
void MWeapon::deployByAnimation(Entity& entity) {
    const LevelGraphic* holder = entity.graphic() != nullptr ? entity.graphic()->firstHolder() : nullptr;
    const GraphicObject* model = holder != nullptr ? holder->model() : nullptr;
    // A further activation during the animation is ignored, so one run of it lays one entity.
    if (model != nullptr && model->isPlaying()) {
        return;
    }
    entity.setAnimating(true);
    auto callback = std::make_unique<DeployCallback>(*this, entity);
    AnimationOperationEv play(0, 0, callback.get());
    entity.execEvent(play);
    // The cleared pointer is the sign that the callback was taken. If it is still set, nobody took
    // it and the unique_ptr deletes it on return.
    if (play.onEnd == nullptr) {
        callback.release(); // the entity took it and owns it now
    }
}

// Builds the carried entity from two table rows, one for its type and one for its graphic and
// start offset, adds it to the world and then ends the layer's animation. Without a type row the
// strings stay empty and cycle and shield stay 0.
void MWeapon::deployEntity(Entity& layer) {
    VGGame* game = VGGame::current();
    SpaceManager* world = game != nullptr ? game->world() : nullptr;
    auto* manager = WeaponManager::current();
    if (world == nullptr || manager == nullptr) {
        return;
    }
    const std::string& deploy = layer.deployType();
    const Vec3d p = positionNow(layer);
    Vec3d look;
    Vec3d up;
    if (layer.motion() != nullptr) {
        layer.motion()->orientation(now(), look, up);
    }
    std::string type;
    std::string motionType;
    float cycle = 0;
    int shieldHealth = 0;
    DbTable types("ENTITYTYPES", "");
    types.selectWhere("ID", deploy);
    if (types.fetchNext()) {
        type = types.getField("Type");
        motionType = types.getField("MotionTypeID");
        cycle = static_cast<float>(std::atof(types.getField("ANIMATIONCYCLE").c_str()));
        shieldHealth = std::atoi(types.getField("Shield").c_str());
    }
    std::string graphicType;
    Vec3d start;
    DbTable graphics("ENTITYGRAPHICS", "");
    graphics.selectWhere("EntityTypeID", deploy);
    if (graphics.fetchNext()) {
        graphicType = graphics.getField("GraphicTypeID");
        float x = 0;
        float y = 0;
        float z = 0;
        // All three numbers are required; fewer throw before any entity is made.
        if (std::sscanf(graphics.getField("StartPosition").c_str(), "%f %f %f", &x, &y, &z) != 3) {
            throw Exception(locatedError("MWeapons", startPositionLine, "miner start pos is wrong"));
        }
        const Vec3d a(0, 1, 0);
        // The offset runs along look × (0,1,0), the world's up axis and look, so the layer's own
        // up plays no part. From (10,0,5) with look (0,0,1), an offset of "1 2 3" gives (9,2,8).
        start = p.add(look.cross(a).scale(x)).add(a.scale(y)).add(look.scale(z));
    }
    // The manager's running number tells apart several entities laid from the same type.
    const std::string name = deploy + " : " + std::to_string(manager->nextDeployNumber());
    auto made = std::make_unique<Entity>(name, type, graphicType, motionType, world->graphicTypes(),
                                         world->motionTypes(), start, look, Vec3d(0, 1, 0),
                                         world->getGameFolder(), &layer, cycle, "DefaultBrain.dll", true,
                                         shieldHealth, 10, Entity::noDeployType, 0, true, 1);
    world->addEntity(std::move(made));
    AnimationOperationEv stop(3);
    layer.execEvent(stop);
    // Takes back the flag that deployByAnimation set; the layer hears of the end only after the
    // new entity is in the world.
    layer.setAnimating(false);
    LayMineEndedEv ended;
    layer.execEvent(ended);
}
