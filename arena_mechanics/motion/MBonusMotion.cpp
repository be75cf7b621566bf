/*
 * Derives the whole pose from the clock and a growth progress between 0 and 1, so skipped updates
 * leave no error behind.
 */
#include "arena_mechanics/motion/MBonusMotion.h"

#include "core/runtime/Clock.h"

#include <cmath>

namespace {

double inWholeMilliseconds(double t) {
    return static_cast<double>(static_cast<long long>(t * 1000)) / 1000;
}

} // namespace

MBonusMotion::MBonusMotion(double height, const MotionType& motionType, const Vec3d& base, Entity& owner)
    : MMotion(motionType, owner), _height(height), _base(base),
      _startTime(inWholeMilliseconds(theClock().time())), _endTime(_startTime + growTime) {}

void MBonusMotion::updatePose(double /*time*/) {
    const double t = inWholeMilliseconds(theClock().time());
    double progress = 0;
    if (t >= _endTime) {
        progress = 1;
    } else if (t >= _startTime) {
        progress = 1 - (_endTime - t) / (_endTime - _startTime);
    }
    _scale = std::sqrt(progress) * fullScale;
    // Halfway through growth, at progress 0.5, the scale is about 0.88 and the remaining drop (1 -
    // 0.0625) * 3, about 2.81.
    const double drop = progress != 1 ? (1 - std::pow(progress, 4)) * dropHeight : 0;
    _position = _base.add(Vec3d(0, (std::sin(t) * bobAmplitude + _height) * _scale + drop, 0));
    // Growth adds up to 6 radians; afterwards the turn is one radian per second.
    const double angle = 6 * progress * progress + t;
    _lookAt.x = std::cos(angle);
    _lookAt.z = std::sin(angle);
}
