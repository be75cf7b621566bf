#pragma once
// The motion of a scripted text: its position does not come from forces but from three linear
// ramps (x, y, z) that slide it to a point at a constant speed and rest it there. The forces of
// the base motion may keep running; they re-base tracks that this motion never reads.

#include "arena_mechanics/motion/AxisRamp.h"
#include "arena_mechanics/motion/MMotion.h"

class TextMotion : public MMotion {
public:
    // The bounds clamp every axis; a text is placed with setPose before it slides.
    TextMotion(const MotionType& motionType, double lowerBound, double upperBound, Entity& owner);

    Vec3d lookAt() const override { return _ownLookAt; }
    // The look-at and up of the last setPose.
    void orientation(double time, Vec3d& lookAt, Vec3d& up) const override;
    void placement(Placement& out, double time) const override;
    Vec3d acceleration(double time) const override;
    AngularVec angularVelocity(double time) const override;
    // A text always counts as moving, even while it rests.
    bool isMoving() const override { return true; }

    // Stands the text still at the position at once.
    void setPose(double time, const Vec3d& position, const Vec3d& lookAt, const Vec3d& up) override;
    // Sets the ramps' speeds from the clock's current time; the time argument is not used.
    void SetVelocity(double time, const Vec3d& velocity) override;
    // Reads the ramps at the time: the position, and their signed speeds as the velocity.
    void updatePose(double time) override;

    // From `from` toward `to` at the speeds of `speeds`, per axis; a speed of to - from per axis
    // makes every axis arrive one second after t.
    void slideTo(double time, const Vec3d& from, const Vec3d& speeds, const Vec3d& to);

private:
    AxisRamp _xRamp;
    AxisRamp _yRamp;
    AxisRamp _zRamp;
    // Never changed: the placement always has the same orientation.
    Vec3d _ownLookAt;
    Vec3d _ownUp;
};
