#pragma once
// The motion of obstacles and laid mines: a pose set once and kept in the "previous" vectors. It
// handles no motion events and never moves, even when given a velocity.

#include "arena_mechanics/motion/MMotion.h"

class MObstacleMotion : public MMotion {
public:
    MObstacleMotion(const MotionType& motionType, Entity& owner) : MMotion(motionType, owner) {}

    void execEvent(Event& event) override { EventTarget::execEvent(event); }

    Vec3d position(double /*time*/) const override { return _positionPrev; }
    Vec3d lookAt() const override { return _lookAtPrev; }
    void orientation(double time, Vec3d& lookAt, Vec3d& up) const override;
    void placement(Placement& out, double time) const override;
    Vec3d velocity(double /*time*/) const override { return _velocityPrev; }
    Vec3d acceleration(double /*time*/) const override { return _accelPrev; }

    void setPose(double time, const Vec3d& position, const Vec3d& lookAt, const Vec3d& up) override;
    void updatePose(double /*time*/) override {}
};
