#pragma once
// The electric shock's motion: it stands where its shooter stands. It is the shooter's child and
// takes no events at all.

#include "arena_mechanics/motion/MMotion.h"

#include <memory>

class MAttachedMotion : public MMotion {
public:
    MAttachedMotion(const MotionType& motionType, Entity& shooter);

    void execEvent(Event& /*event*/) override {}
    // The shooter's position while the shooter's motion exists, else where the shock was left.
    Vec3d position(double time) const override;

private:
    const EntityMotion* _shooterMotion {nullptr};
    std::weak_ptr<const void> _shooterMotionLife;
};
