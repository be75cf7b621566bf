/*
 * Answers pose queries from the previous vectors that setPose fills through holdStillAt; the
 * tracks are not read, and the time arguments have no effect.
 */
#include "arena_mechanics/motion/MObstacleMotion.h"

void MObstacleMotion::orientation(double /*time*/, Vec3d& lookAt, Vec3d& up) const {
    lookAt = _lookAtPrev;
    up = _upPrev;
}

void MObstacleMotion::placement(Placement& out, double /*time*/) const {
    out.set(_positionPrev, AngularVec::fromDirectionUp(_upPrev, _lookAtPrev));
}

void MObstacleMotion::setPose(double /*time*/, const Vec3d& position, const Vec3d& lookAt, const Vec3d& up) {
    holdStillAt(position, lookAt, up);
}
