#pragma once
// A motion that homes on a target entity, turning its look-at by at most a limit per component
// each pose update. The target is held by name and found again each frame, so a target that
// leaves the world is simply lost.

#include "arena_mechanics/motion/MMotion.h"

class MVelocityMotion : public MMotion {
public:
    Entity* target() const override;
    void setTarget(Entity* target) override;
    const std::string& targetName() const { return _targetName; }
    const Vec3d& turnLimit() const { return _turnLimit; }

protected:
    MVelocityMotion(Entity* target, const Vec3d& turnLimit, const Vec3d& direction, double speed,
                    const MotionType& motionType, Entity& owner);

    std::string _targetName;
    Vec3d _turnLimit;
};

// Homing ammunition: one step along its look-at per frame at height 1.0, the target chosen when
// its owner is set.
class MAmmoMotion : public MVelocityMotion {
public:
    static constexpr double turnStep = 0.25;
    static constexpr double flightHeight = 1.0;

    MAmmoMotion(const MotionType& motionType, Entity& owner, const Vec3d& direction, double speed);

    void execEvent(Event& event) override;
    void updatePose(double time) override;

private:
    void onOwnerSetEv(const OwnerSetEv& event);

    std::string _name;
};
