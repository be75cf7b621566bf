/*
 * Answers position queries by asking the shooter's motion, guarded by a weak life token.
 */
#include "arena_mechanics/motion/MAttachedMotion.h"

#include "arena/world/Entity.h"

MAttachedMotion::MAttachedMotion(const MotionType& motionType, Entity& shooter)
    : MMotion(motionType, shooter), _shooterMotion(shooter.motion()) {
    if (_shooterMotion != nullptr) {
        _shooterMotionLife = _shooterMotion->lifeToken();
    }
}

Vec3d MAttachedMotion::position(double time) const {
    // The raw pointer is used only while the token has not expired.
    if (_shooterMotion != nullptr && !_shooterMotionLife.expired()) {
        return _shooterMotion->position(time);
    }
    return _position;
}
