/*
 * Runs one hit pass per timer tick: it moves the shot to its current position, reports it if it
 * has left the arena, and otherwise looks for the first entity hit. Subclasses change only hitTest
 * and endsWithThisHit, while filtering, protection and reporting stay in checkHits. The previous
 * and current positions form the segment that the default test uses, so each pass must end by
 * storing the current one.
 */
#include "arena_mechanics/collision/MSweepCollision.h"

#include "arena/game/VGGame.h"
#include "arena/parts/EntityGraphic.h"
#include "arena/parts/EntityMotion.h"
#include "arena/parts/EntityWeapon.h"
#include "arena/world/Entity.h"
#include "arena/world/OwnerHandler.h"
#include "arena/world/SpaceManager.h"
#include "arena_mechanics/collision/CollisionManager.h"
#include "arena_mechanics/weapons/WeaponManager.h"
#include "core/events/MechanicsEvents.h"
#include "core/runtime/Clock.h"
#include "engine/CollisionBody.h"

#include <memory>
#include <optional>

namespace {

constexpr char minePrefix[] = "WPN_SENSOR_MINE";

// An entity without a motion still takes part, at its start position.
Vec3d positionAt(const Entity& entity, double time) {
    const EntityMotion* motion = entity.motion();
    return motion != nullptr ? motion->position(time) : entity.startPosition();
}

} // namespace

// _damage and _removeAmmo are set here so that derived constructors can read or override them.
MSweepCollision::MSweepCollision(Entity& entity, const Vec3d& startPosition, double checkPeriod)
    : MCollision(entity, startPosition, checkPeriod) {
    const WeaponManager* weapons = WeaponManager::current();
    _damage = weapons != nullptr ? weapons->weaponInfo(entity.getWeaponId()).damage : 0;
    _removeAmmo = true;
}

bool MSweepCollision::isCandidate(const Entity& entity) {
    switch (entity.category()) {
    case EntityCategory::POD:
    case EntityCategory::SPACESHIP:
    case EntityCategory::BONUS:
        return true;
    default:
        return false;
    }
}

// The radius and burst tests give the ammunition's own position as hit point, so from them a
// shielded entity is hit only when both positions coincide exactly.
bool MSweepCollision::isProtected(const Entity& entity, const Vec3d& position, const Vec3d& hitPoint) {
    const EntityWeapon* weapon = entity.weapon();
    const bool shielded = weapon != nullptr && weapon->shieldPower() != 0;
    const bool releasedPod = entity.is(EntityCategory::POD) && entity.released();
    // Exact comparison: only a hit point at the very position gets through the protection.
    return (releasedPod || shielded) && hitPoint != position;
}

// A null hitEntity stands for leaving the arena and gives an empty name. _removeAmmo is read here,
// so it must be settled before the call.
void MSweepCollision::reportHit(Entity* hitEntity, int damage, double time) {
    VGGame* game = VGGame::current();
    if (game == nullptr) {
        return;
    }
    Player* player = _entity.owner().player();
    const std::string hitName = hitEntity != nullptr ? hitEntity->name() : std::string();
    game->addTimer(std::make_unique<MissileHitEv>(_entity.name(), player, hitEntity, damage, _position,
                                                  hitName, false, _removeAmmo),
                   time + _hitDelay, 0);
    // Addressed to the weapon manager, which shows the hit's effect.
    WeaponHitEv weaponHit(_entity.name(), player, hitEntity, damage, _position, hitName, false,
                          _entity.getWeaponId());
    game->execEvent(weaponHit);
}

void MSweepCollision::checkHits() {
    const double t = theClock().time();
    _position = positionAt(_entity, t);
    const std::optional<double> size = CollisionManager::runningArenaSize();
    // Distance is measured from the origin; with no arena size available, the boundary test is
    // skipped and entities are tested as usual.
    if (size && _position.length() > *size) {
        // The timer keeps running: the world removes ordinary ammunition on this report.
        reportHit(nullptr, 0, t);
    } else if (VGGame* game = VGGame::current(); game != nullptr && game->world() != nullptr) {
        const SpaceManager& world = *game->world();
        const Entity* shooter = dynamic_cast<const Entity*>(_entity.parent());
        Vec3d hitPoint;
        const std::size_t count = world.entities().size();
        // The count is taken once, so entities appended during the pass wait for the next one; the
        // second bound stops the loop if the list shrinks.
        for (std::size_t i = 0; i < count && i < world.entities().size(); ++i) {
            Entity* candidate = world.entities()[i].get();
            // The ammunition itself is skipped, and its parent, taken as the shooter, only when
            // shooter hits are off.
            if (candidate == nullptr || candidate == &_entity || !isCandidate(*candidate) ||
                (!_shooterHit && candidate == shooter)) {
                continue;
            }
            const Vec3d candidatePosition = positionAt(*candidate, t);
            if (!hitTest(*candidate, candidatePosition, hitPoint)) {
                continue;
            }
            // A protected candidate ends the pass without a report, so nothing behind it in the
            // list is tested.
            if (isProtected(*candidate, candidatePosition, hitPoint)) {
                break;
            }
            // Must precede reportHit, which copies the flag into MissileHitEv.
            _removeAmmo = endsWithThisHit();
            reportHit(candidate, _damage, t);
            break;
        }
    }
    // Reached after hits, misses and boundary reports alike, so consecutive segments join without
    // gaps.
    _prevPosition = _position;
}

// Only a name that starts with the prefix counts as a mine: find gives 0 for "WPN_SENSOR_MINE7",
// so the result is false.
bool MSweepCollision::endsWithThisHit() const {
    return _entity.name().find(minePrefix) != 0;
}

bool MSweepCollision::hitTest(Entity& candidate, const Vec3d& /*candidatePosition*/, Vec3d& /*hitPoint*/) {
    // A shot that has not moved since the previous check crosses nothing.
    if (_prevPosition == _position) {
        return false;
    }
    EntityGraphic* graphic = candidate.graphic();
    CollisionBody* body = graphic != nullptr ? graphic->collisionBody() : nullptr;
    if (body == nullptr) {
        return false;
    }
    // A short step must come near the footprint's centre to be worth the segment test.
    const double r = graphic->radius();
    // Applies to steps up to twice the radius. With r = 2, a step from x = 0 to 4 and a centre at
    // 7, the end is 3 away and the middle 5, so the shot is rejected. A step from 0 to 12 past a
    // centre at 3 has both points at least 2 away yet crosses it, which is why long steps go
    // straight to the segment test.
    if (_position.subtract(_prevPosition).lengthSquared() <= 4 * r * r) {
        // Corners 0 and 2 are taken as opposite, so their midpoint is the centre; it is raised or
        // lowered to the shot's height so that height does not count against the end point.
        Vec3d centre = body->corner(0).add(body->corner(2)).scale(0.5);
        centre.y = _position.y;
        const Vec3d middle = _prevPosition.add(_position).scale(0.5);
        if (_position.subtract(centre).lengthSquared() >= r * r &&
            middle.subtract(centre).lengthSquared() >= r * r) {
            return false;
        }
    }
    Vec3d first;
    Vec3d second;
    if (body->segmentHit(_prevPosition, _position, first, second) == 0) {
        return false;
    }
    // Stops further checks, so the same shot does not hit again on the next tick.
    killTimer(_checkTimerId, true);
    return true;
}
