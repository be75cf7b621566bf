/*
 * Turns two events into a repeating check: OwnerSetEv starts the timer, and each
 * CheckMissleCollisionEv it delivers runs the virtual checkHits.
 */
#include "arena_mechanics/collision/MCollision.h"

#include "arena/world/Entity.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/runtime/Clock.h"

#include <memory>

// Both positions begin at the launch point, so the first swept segment starts there.
MCollision::MCollision(Entity& entity, const Vec3d& startPosition, double checkPeriod)
    : EventTarget(&entity, "MCollision"), _entity(entity), _checkPeriod(checkPeriod),
      _prevPosition(startPosition), _position(startPosition) {}

MCollision::~MCollision() = default;

// The start delay and period are read when OwnerSetEv arrives; changing the delay later does not
// move a running timer.
void MCollision::execEvent(Event& event) {
    EventTarget::execEvent(event);
    if (is<CheckMissleCollisionEv>(event)) {
        checkHits();
    } else if (is<OwnerSetEv>(event)) {
        // Another OwnerSetEv starts another timer; the id kept is the later one.
        _checkTimerId = addTimer(std::make_unique<CheckMissleCollisionEv>(), theClock().time() + _startDelay,
                                 _checkPeriod);
    }
}
