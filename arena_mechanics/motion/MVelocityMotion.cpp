/*
 * Steers ammunition toward an entity it remembers by name. OwnerSetEv picks the target,
 * RemoveEntityEv forgets it, and each updatePose looks it up again, bends the look-at toward it
 * and moves one step. The position is advanced directly from frame to frame and not read from the
 * base class's tracks, which here supply just velocity and acceleration.
 */
#include "arena_mechanics/motion/MVelocityMotion.h"

#include "arena/game/VGGame.h"
#include "arena/world/Entity.h"
#include "arena/world/Player.h"
#include "arena/world/PlayerManager.h"
#include "arena/world/SpaceManager.h"
#include "core/events/GameEvents.h"
#include "core/runtime/Clock.h"

#include <algorithm>

namespace {

SpaceManager* world() {
    VGGame* game = VGGame::current();
    return game != nullptr ? game->world() : nullptr;
}

} // namespace

MVelocityMotion::MVelocityMotion(Entity* target, const Vec3d& turnLimit, const Vec3d& direction, double speed,
                                 const MotionType& motionType, Entity& owner)
    : MMotion(motionType, owner), _turnLimit(turnLimit) {
    setTarget(target);
    // The scaled direction is stored as an acceleration; MAmmoMotion adds that acceleration to its
    // step in updatePose.
    setAccel(theClock().time(), direction.scale(speed));
}

Entity* MVelocityMotion::target() const {
    if (_targetName.empty()) {
        return nullptr;
    }
    SpaceManager* entities = world();
    return entities != nullptr ? entities->getEntityByName(_targetName) : nullptr;
}

void MVelocityMotion::setTarget(Entity* target) {
    _targetName = target != nullptr ? target->name() : std::string();
}

MAmmoMotion::MAmmoMotion(const MotionType& motionType, Entity& owner, const Vec3d& direction, double speed)
    : MVelocityMotion(nullptr, Vec3d(turnStep, turnStep, turnStep), direction, speed, motionType, owner),
      _name(owner.name()) {}

void MAmmoMotion::execEvent(Event& event) {
    MMotion::execEvent(event);
    if (is<OwnerSetEv>(event)) {
        onOwnerSetEv(static_cast<const OwnerSetEv&>(event));
    } else if (is<RemoveEntityEv>(event)) {
        const auto& removal = static_cast<const RemoveEntityEv&>(event);
        const std::string& removed = removal.entity != nullptr ? removal.entity->name() : removal.name;
        // Forgetting the name matters because target() searches by name and would otherwise pick
        // up a later entity that bears the same one.
        if (!_targetName.empty() && removed == _targetName) {
            _targetName.clear();
        }
    }
}

void MAmmoMotion::onOwnerSetEv(const OwnerSetEv& event) {
    const VGGame* game = VGGame::current();
    const PlayerManager* players = game != nullptr ? game->playerManager() : nullptr;
    Player* local = players != nullptr ? players->localPlayer() : nullptr;
    Entity* localShip = local != nullptr ? local->ship : nullptr;
    SpaceManager* entities = world();
    // The local player's ammunition chases the ship closest to their own, which is also marked as
    // targeted; with any other player, or none, it chases the local ship. The null test keeps an
    // event without a player out of the first branch when there is no local player either.
    if (event.player != nullptr && event.player == local) {
        Entity* enemy = localShip != nullptr && entities != nullptr
                            ? entities->getClosestTargetShip(*localShip)
                            : nullptr;
        setTarget(enemy);
        if (enemy != nullptr) {
            enemy->setMissileTargetMark(1);
        }
    } else {
        setTarget(localShip);
    }
}

void MAmmoMotion::updatePose(double time) {
    const double dt = _xTrack.elapsed(time);
    const Entity* chased = target();
    const EntityMotion* chasedMotion = chased != nullptr ? chased->motion() : nullptr;
    // Without a target the wanted direction is the present one, so the change is zero and the
    // flight stays straight.
    const Vec3d wanted =
        chasedMotion != nullptr ? chasedMotion->position(time).subtract(_position).normalized() : _lookAt;
    // Limits x and z separately: turning from (1, 0, 0) toward (0, 0, 1) with limits of 0.25 gives
    // (0.75, 0, 0.25), which normalizes to about (0.95, 0, 0.32), a turn of some 18 degrees.
    const Vec3d change(std::clamp(wanted.x - _lookAt.x, -_turnLimit.x, _turnLimit.x), 0,
                       std::clamp(wanted.z - _lookAt.z, -_turnLimit.z, _turnLimit.z));
    _lookAt = _lookAt.add(change).normalized();
    // One step per pose update: the ammunition's speed follows the frame rate.
    _position = _position.add(_lookAt).add(_accel);
    // Overrides whatever height the look-at and acceleration added.
    _position.y = flightHeight;
    _velocity = trackVelocities(dt);
    _accel = trackAccelerations();
}
