/*
 * Spreads one weapon's damage over many small hits. The constructor turns the full damage into a
 * portion per check; the inherited checkHits then calls hitTest for each candidate in turn and
 * reports the portion that hitTest leaves in _damage. The same test steers the beam and decides
 * which check is the last.
 */
#include "arena_mechanics/collision/MBurstCollision.h"

#include "arena/parts/EntityGraphic.h"
#include "arena/parts/EntityMotion.h"
#include "arena/parts/ShockBeamAim.h"
#include "arena/world/Entity.h"
#include "arena_mechanics/weapons/TypeNames.h"
#include "arena_mechanics/weapons/WeaponManager.h"
#include "core/runtime/Clock.h"
#include "core/settings/Log.h"

#include <string>

namespace {

constexpr int electricShock = 3;

} // namespace

MBurstCollision::MBurstCollision(Entity& entity, const Vec3d& startPosition, double reach, double checkPeriod)
    : MSweepCollision(entity, startPosition, checkPeriod), _reach(reach) {
    // The sweep constructor has already loaded the full damage and set the removal flag; the shock
    // must outlive its hits, so the flag is cleared.
    _removeAmmo = false;
    _totalDamage = _damage;
    const WeaponManager* weapons = WeaponManager::current();
    const double ttl = weapons != nullptr ? weapons->weaponInfo(electricShock).ttl : 0.0;
    if (ttl > 0) {
        // For example, 100 damage, a 0.1 s period and a 2 s life give portions of 5. The cast
        // drops fractions, so 10 damage would give 0.
        _damageQuantum = static_cast<int>(_totalDamage * _checkPeriod / ttl);
    } else {
        // Nothing to spread the damage over: the shock deals none.
        logError("MBurstCollision: the time to live of " + std::string(weaponNames[electricShock]) + " is " +
                 std::to_string(ttl) + "; the shock deals no damage");
    }
    _damage = 0;
}

bool MBurstCollision::hitTest(Entity& candidate, const Vec3d& candidatePosition, Vec3d& hitPoint) {
    const EntityGraphic* graphic = candidate.graphic();
    const double radius = graphic != nullptr ? graphic->radius() : 0.0;
    const bool shipOrPod = candidate.is(EntityCategory::SPACESHIP) || candidate.is(EntityCategory::POD);
    auto* beam = dynamic_cast<ShockBeamAim*>(_entity.graphic());
    if (!shipOrPod || _position.distance(candidatePosition) >= radius + _reach) {
        // A miss re-aims the beam too. A reported hit ends the pass, so the endpoints set for it
        // are not overwritten by later candidates.
        if (beam != nullptr) {
            Vec3d lookAt;
            Vec3d up;
            if (const EntityMotion* motion = candidate.motion()) {
                motion->orientation(theClock().time(), lookAt, up);
            }
            beam->setFromRay(_position, lookAt, Vec3d(1.0, 0.0, 0.0));
        }
        return false;
    }
    if (_dealtDamage < _totalDamage) {
        if (beam != nullptr) {
            beam->setEndpoints(_position, candidatePosition);
        }
    } else {
        // The whole damage has been dealt: this is the last check.
        killTimer(_checkTimerId, true);
        // Makes endsWithThisHit true for the hit returned below, so its report asks for the
        // ammunition's removal.
        _lastCheck = true;
    }
    if (_damageQuantum < 1) {
        return false;
    }
    // checkHits passes _damage to reportHit right after this returns. The portion counts as dealt
    // even if the candidate then proves protected.
    _damage = _damageQuantum;
    _dealtDamage += _damageQuantum;
    hitPoint = _position;
    return true;
}
