// The world's rules of combat: missiles released by ships, hits, pods emptied, captures and the
// weapon display in front of the camera.

#include "arena/game/VGGame.h"
#include "arena/parts/EntityMotion.h"
#include "arena/parts/ParticleEffects.h"
#include "arena/world/Entity.h"
#include "arena/world/OwnerHandler.h"
#include "arena/world/Player.h"
#include "arena/world/PlayerManager.h"
#include "arena/world/SpaceManager.h"
#include "core/catalogue/Wub.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/runtime/Clock.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Log.h"

#include <cmath>

namespace {

// Added to the shooter's own speed along its look-at direction, so it is not the missile's total
// speed.
constexpr double missileForwardSpeed = 100.0;
constexpr double knockBack = 0.1;
constexpr int missileTrailEffect = 16;
constexpr int podEmptiedEffect = 13;
constexpr int podReleasedEffect = 12;
constexpr int firstReleaseSound = 5;
constexpr int ownPodBlinkEvery = 10;

double now() {
    return theClock().time();
}

} // namespace

// Works out the launch state from the shooter's motion, makes the missile, and writes position,
// velocity and name back into the event. When the shooter is gone, the event is left as it came.
void SpaceManager::onMissileReleasedEv(MissileReleasedEv& event) {
    Entity* shooter = getEntityByName(event.shooterName);
    if (shooter == nullptr || shooter->motion() == nullptr) {
        logError(" SpaceManager::onMissileReleasedEv - Entity already destoryed");
        return;
    }
    const double t = now();
    EntityMotion& motion = *shooter->motion();
    const Vec3d position = motion.position(t);
    Vec3d lookAt;
    Vec3d up;
    motion.orientation(t, lookAt, up);
    const Vec3d velocity = motion.velocity(t);
    // Into the shooter's frame (rows: look-at × up, up, look-at), 100 forward, and back.
    const Vec3d side = lookAt.cross(up);
    // With look-at (0,0,1), up (0,1,0) and velocity (3,0,5), side is (-1,0,0), the local velocity
    // (-3,0,105) and the result (3,0,105): sideways motion is kept and only the forward part
    // grows. The way back is exact only for perpendicular unit vectors.
    const Vec3d local(velocity.dot(side), velocity.dot(up), velocity.dot(lookAt) + missileForwardSpeed);
    const Vec3d start = side.scale(local.x).add(up.scale(local.y)).add(lookAt.scale(local.z));
    event.startPosition = position;
    event.startVelocity = start;
    event.handled = 1;
    const std::string name = makeUniqueName("MISSILE");
    createMissile(name, *shooter, position, lookAt, up, start);
    event.missileName = name;
}

Entity& SpaceManager::createMissile(const std::string& name, Entity& shooter, const Vec3d& position,
                                    const Vec3d& lookAt, const Vec3d& up, const Vec3d& velocity) {
    auto made =
        std::make_unique<Entity>(name, "MISSILE", "GT_Missile", "MTP_MISSILE", m_graphicTypes, m_motionTypes,
                                 position, lookAt, up, m_settingsPath, this, 0.0f, "DefaultBrain.dll", true,
                                 0, Entity::noWeapon, Entity::noDeployType, 0, true, 1);
    // The missile gets its shooter's side and player before it joins the world; onMissileHitEv
    // later uses that side to tell whose shot it was.
    OwnerSetEv owner;
    owner.ownerKind = shooter.ownerKind();
    owner.owner = &shooter;
    owner.player = shooter.owner().player();
    made->execEvent(owner);
    if (ParticleEffects* effects = ParticleEffects::current()) {
        effects->spawn(missileTrailEffect, position, made.get());
    }
    if (made->motion() != nullptr) {
        made->motion()->SetVelocity(now(), velocity);
    }
    return addEntity(std::move(made));
}

// Decides in order: missing target, communication mode, damage by kind of target, then either the
// emptied pod or the knock-back, and last the missile's removal. The missile goes last because its
// owner kind and velocity are read on the way.
void SpaceManager::onMissileHitEv(MissileHitEv& event) {
    traceLine("SpaceManager::onMissileHitEv start.");
    VGGame* game = VGGame::current();
    // Found by name: the event's pointer may name an entity that has gone since the hit.
    Entity* hit = getEntityByName(event.hitEntityName);
    if (hit == nullptr) {
        if (event.removeMissile) {
            removeEntity(event.missileName);
        }
        return;
    }
    traceLine("SpaceManager::onMissileHitEv entity hit " + hit->name());
    // In a game whose mode is not 2 the hit has no effect here beyond removing the missile, even
    // when the event asks to keep it.
    if (game != nullptr && game->getCommMode() != 2) {
        removeEntity(event.missileName);
        return;
    }
    Wub* wub = hit->owner().wub();
    Player* owner = hit->owner().player();
    Entity* missile = getEntityByName(event.missileName);
    const PlayerManager* players = game != nullptr ? game->playerManager() : nullptr;
    Player* capturer = nullptr;
    if (players != nullptr) {
        // The side opposite the hit entity gains from it: an opponent's pod goes to the local
        // player.
        capturer = hit->ownerKind() == Player::opponent ? players->localPlayer() : players->opponent();
    }
    // Kept so that only the hit that takes health from above zero to zero or below empties the
    // pod: 5 to -2 counts, 0 to -7 does not.
    const int healthBefore = hit->health();
    bool removeMissile = event.removeMissile;

    // rfind at position 0 is a prefix test. Such a mine hurts only the opponent's ships, without
    // the weapon factor, and is removed whatever it hit.
    if (event.missileName.rfind("WPN_SENSOR_MINE", 0) == 0) {
        if (hit->is(EntityCategory::SPACESHIP) && hit->ownerKind() == Player::opponent) {
            DamageEv damage(event.damage);
            hit->execEvent(damage);
        }
        removeMissile = true;
    } else if (hit->is(EntityCategory::POD) && hit->ownerKind() == Player::local) {
        if (missile != nullptr && missile->ownerKind() == Player::local) {
            // The counter starts at 3, so the message comes with the 8th own hit, when it stands
            // at 10, and then with every tenth after that.
            if (m_ownPodHitCount % ownPodBlinkEvery == 0 && game != nullptr) {
                game->addTimer(std::make_unique<BlinkMessageEv>("DONTSHOOTYOURWUBS"), 0.0, 0);
            }
            ++m_ownPodHitCount;
        }
    } else if (hit->is(EntityCategory::SPACESHIP) && hit->ownerKind() == Player::opponent &&
               missile != nullptr && missile->ownerKind() == Player::opponent) {
        // The opponent's ships do not hurt each other.
    } else {
        double damage = event.damage;
        if (missile != nullptr && missile->ownerKind() == Player::local &&
            hit->ownerKind() == Player::opponent && game != nullptr) {
            damage *= game->weaponFactor();
        }
        // Truncated towards zero: 7 with a factor of 1.5 is 10.5 and sends 10.
        DamageEv hurt(static_cast<std::int32_t>(std::trunc(damage)));
        hit->execEvent(hurt);
    }

    if (wub != nullptr) {
        // A captured pod is skipped too: onWonWubOnGameEv marks it removed while its deletion
        // still waits on the timer list.
        if (healthBefore > 0 && hit->health() <= 0 && !hit->removed() &&
            (game == nullptr || !game->gameOver())) {
            onPodEmptied(now(), *hit, wub, capturer, hit->name());
        }
    } else {
        // The push does not depend on damage: it also follows a hit for which no DamageEv was
        // sent. A missile velocity of 105 along an axis adds 10.5.
        if (owner != nullptr && missile != nullptr && missile->motion() != nullptr &&
            hit->motion() != nullptr) {
            const double t = now();
            hit->motion()->SetVelocity(
                t, hit->motion()->velocity(t).add(missile->motion()->velocity(t).scale(knockBack)));
        }
        // The ship's brain, a child of the ship, has already heard this hit in the children-first
        // pass of the event through the world; handing it over again would count it twice.
    }
    if (removeMissile) {
        removeEntity(event.missileName);
    }
    traceLine("SpaceManager::onMissileHitEv end.");
}

// There are three outcomes: a demo pod gets its full health back, a game without a release
// sequence queues the capture, and otherwise the pod stays in the world marked as released.
void SpaceManager::onPodEmptied(double time, Entity& pod, Wub* wub, Player* capturer,
                                const std::string& name) {
    VGGame* game = VGGame::current();
    const Vec3d position = pod.motion() != nullptr ? pod.motion()->position(time) : pod.startPosition();
    if (ParticleEffects* effects = ParticleEffects::current()) {
        effects->spawnUnattached(podEmptiedEffect, position);
    }
    if (game != nullptr && game->isDemo()) {
        const Vec3d velocity = pod.motion() != nullptr ? pod.motion()->velocity(time) : Vec3d();
        pod.addTimer(
            std::make_unique<PODPositionDataEv>(time, name, Vec3d(0, 0, 0), Vec3d(0, 0, 1), velocity), 0.0,
            0);
        pod.setHealth(pod.maxHealth());
        return;
    }
    if (game == nullptr || !game->releaseSequence()) {
        if (game != nullptr) {
            // The capture is only announced here. PlayerManager moves the character and
            // onWonWubOnGameEv takes the pod away when the event is delivered.
            auto won = std::make_unique<WonWubOnGameEv>(wub, capturer);
            won->setHopBudget(2);
            game->addRootTimer(std::move(won), 0.0);
        }
        traceLine("wonWubOnGameEv sent for " + (wub != nullptr ? wub->getId() : std::string()) +
                  " ett: " + name);
        return;
    }
    if (ParticleEffects* effects = ParticleEffects::current()) {
        effects->spawn(podReleasedEffect, position, &pod);
    }
    pod.setReleased(true);
    if (!m_movingReleasedPods && pod.motion() != nullptr) {
        UpdateForceEv stop(0.0, 0.0);
        pod.motion()->execEvent(stop);
    }
    // The count is raised only afterwards, so the sound plays for the first release alone.
    if (m_releasedPodCount == 0) {
        SoundEv sound(firstReleaseSound);
        game->deliverTo(game->soundManager(), sound);
    }
    ++m_releasedPodCount;
    if (pod.ownerKind() == Player::opponent) {
        WubReleasedEv released(wub, capturer, 2, name);
        game->deliverTo(game->tutorialGamePart(), released);
    }
}

void SpaceManager::onWonWubOnGameEv(WonWubOnGameEv& event) {
    const std::string podName = event.wub != nullptr ? event.wub->gameEntityName() : std::string();
    traceLine("SpaceManager::onWonWubOnGameEv " + podName);
    Entity* pod = getEntityByName(podName);
    if (pod == nullptr) {
        traceLine("no ett return. id=" + podName);
        return;
    }
    VGGame* game = VGGame::current();
    if (game != nullptr) {
        // Due a second later, while the removal below is queued for time 0, so it carries the
        // pod's kind and name instead of the pod.
        game->addTimer(
            std::make_unique<WonWubCockPitEv>(event.wub, event.player, pod->ownerKind(), pod->name()),
            now() + 1.0, 0);
    }
    pod->setRemoved(true);
    pod->setCaptured(true);
    if (pod->graphic() != nullptr) {
        pod->graphic()->setReleased(true);
    }
    if (game != nullptr) {
        // Queued, not immediate: PlayerManager looks the pod up by name for the same event and
        // gives up when it is missing.
        game->addTimer(std::make_unique<RemoveEntityEv>(nullptr, pod->name()), 0.0, 0);
    }
    traceLine(" RemoveEntityEv sent for " + pod->name());
}

void SpaceManager::onWeaponDisplaySelectedEv(WeaponDisplaySelectedEv& event) {
    // The old display is removed at once, as the new one takes the same name and a lookup by name
    // returns the first match.
    if (m_weaponDisplay != nullptr) {
        const std::string name = m_weaponDisplay->name();
        m_weaponDisplay = nullptr;
        removeEntity(name);
    }
    // An empty graphic id only takes the old display away.
    if (event.displayGraphic.empty()) {
        return;
    }
    auto made = std::make_unique<Entity>(
        "WEAPON_DISPLAY", "WEAPONDISPLAY", event.displayGraphic, "MTP_ROTATE", m_graphicTypes, m_motionTypes,
        event.offset, Vec3d(1, 0, 0), Vec3d(0, 1, 0), m_settingsPath, this, 0.0f, "DefaultBrain.dll", true, 0,
        Entity::noWeapon, Entity::noDeployType, 0, true, 1);
    m_weaponDisplay = &addEntity(std::move(made));
}
