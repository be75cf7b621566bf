/*
 * Replaces the sweep test with a distance test and leaves the rest of the pass to the base class.
 */
#include "arena_mechanics/collision/MRadiusCollision.h"

#include "arena/parts/EntityGraphic.h"
#include "arena/world/Entity.h"

MRadiusCollision::MRadiusCollision(Entity& entity, const Vec3d& startPosition, double reach,
                                   double checkPeriod)
    : MSweepCollision(entity, startPosition, checkPeriod), _reach(reach) {}

bool MRadiusCollision::hitTest(Entity& candidate, const Vec3d& candidatePosition, Vec3d& hitPoint) {
    const EntityGraphic* graphic = candidate.graphic();
    const double radius = graphic != nullptr ? graphic->radius() : 0.0;
    // With radius 2 and reach 5, a distance of 6.9 hits and exactly 7 does not.
    if (_position.distance(candidatePosition) >= radius + _reach) {
        return false;
    }
    hitPoint = _position;
    // One hit ends the checking.
    killTimer(_checkTimerId, true);
    return true;
}
