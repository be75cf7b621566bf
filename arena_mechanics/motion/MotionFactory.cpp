/*
 * Maps the kind in a request to a motion class and hands the new object to the caller, who owns
 * it. Each variant takes just the request fields it needs.
 */
#include "arena_mechanics/motion/MotionFactory.h"

#include "arena/world/Entity.h"
#include "arena_mechanics/motion/MAttachedMotion.h"
#include "arena_mechanics/motion/MBonusMotion.h"
#include "arena_mechanics/motion/MMissleMotion.h"
#include "arena_mechanics/motion/MObstacleMotion.h"
#include "arena_mechanics/motion/MSpinMotion.h"
#include "arena_mechanics/motion/MVelocityMotion.h"

std::unique_ptr<EntityMotion> makeMotion(const MotionRequest& request) {
    // The motion type and the entity are dereferenced before the kind is looked at, so both must
    // be set for every request.
    const MotionType& type = *request.motionType;
    Entity& entity = *request.entity;
    switch (request.kind) {
    case MotionRequest::Kind::Plain:
        // Leaves the switch for the plain motion at the end, which also catches a value outside
        // the listed kinds.
        break;
    case MotionRequest::Kind::Missile:
        return std::make_unique<MMissleMotion>(type, request.name, entity);
    case MotionRequest::Kind::Obstacle:
        return std::make_unique<MObstacleMotion>(type, entity);
    case MotionRequest::Kind::Bonus:
        return std::make_unique<MBonusMotion>(request.halfHeight, type, request.position, entity);
    case MotionRequest::Kind::Spin:
        return std::make_unique<MSpinMotion>(request.speed, request.position, type, entity);
    case MotionRequest::Kind::Ammo:
        return std::make_unique<MAmmoMotion>(type, entity, request.direction, request.speed);
    case MotionRequest::Kind::Attached:
        // The attached motion is built on the shooter, and on the entity itself when the request
        // names no shooter.
        return std::make_unique<MAttachedMotion>(type,
                                                 request.shooter != nullptr ? *request.shooter : entity);
    }
    return std::make_unique<MMotion>(type, entity);
}
