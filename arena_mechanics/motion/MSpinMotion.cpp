/*
 * Derives the look-at from the clock alone, leaving the position and the heading untouched.
 */
#include "arena_mechanics/motion/MSpinMotion.h"

#include <cmath>

MSpinMotion::MSpinMotion(double spinRate, const Vec3d& /*position*/, const MotionType& motionType,
                         Entity& owner)
    : MMotion(motionType, owner), _spinRate(spinRate) {}

void MSpinMotion::updatePose(double time) {
    // Using absolute time keeps the turning speed independent of the frame rate.
    const double angle = time * _spinRate;
    _lookAt.x = std::sin(angle);
    _lookAt.z = std::cos(angle);
}
