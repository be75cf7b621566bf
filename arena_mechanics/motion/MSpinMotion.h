#pragma once
// The weapon display's motion: it stays where it was put and turns about the vertical axis.

#include "arena_mechanics/motion/MMotion.h"

class MSpinMotion : public MMotion {
public:
    MSpinMotion(double spinRate, const Vec3d& position, const MotionType& motionType, Entity& owner);

    void updatePose(double time) override;

private:
    double _spinRate {0};
};
