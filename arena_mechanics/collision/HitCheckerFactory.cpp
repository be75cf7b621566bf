/*
 * Builds the hit checker a weapon entity asks for and hands it over ready to run. The request's
 * kind picks the class, and the delays and the shooter flag are then set through the shared base.
 */
#include "arena_mechanics/collision/HitCheckerFactory.h"

#include "arena_mechanics/collision/MBurstCollision.h"
#include "arena_mechanics/collision/MRadiusCollision.h"
#include "arena_mechanics/collision/MSweepCollision.h"

// The entity pointer must not be null, and a new kind needs its own case because the setters
// dereference the checker.
std::unique_ptr<EventTarget> makeHitChecker(const HitCheckerRequest& request) {
    Entity& entity = *request.entity;
    std::unique_ptr<MCollision> checker;
    switch (request.kind) {
    case HitCheckerRequest::Kind::Sweep:
        checker = std::make_unique<MSweepCollision>(entity, request.position, request.checkPeriod);
        break;
    case HitCheckerRequest::Kind::Burst:
        checker = std::make_unique<MBurstCollision>(entity, request.position, request.radiusMargin,
                                                    request.checkPeriod);
        break;
    case HitCheckerRequest::Kind::Radius:
        checker = std::make_unique<MRadiusCollision>(entity, request.position, request.radiusMargin,
                                                     request.checkPeriod);
        break;
    }
    // Set before OwnerSetEv arrives, since the timer reads the start delay then.
    checker->setStartDelay(request.mineFirst);
    checker->setHitDelay(request.mineSecond);
    checker->setShooterHit(request.shooterHit);
    return checker;
}
