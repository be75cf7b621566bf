#pragma once
// A bonus bubble: it drops from three units above its resting height while it grows for three
// seconds, then bobs and turns. It runs on the game clock truncated to whole milliseconds.

#include "arena_mechanics/motion/MMotion.h"

class MBonusMotion : public MMotion {
public:
    static constexpr double growTime = 3.0;
    static constexpr double fullScale = 1.25;
    static constexpr double dropHeight = 3.0;
    static constexpr double bobAmplitude = 0.333333;

    MBonusMotion(double height, const MotionType& motionType, const Vec3d& base, Entity& owner);

    // The argument is not used: the bubble reads the game clock.
    void updatePose(double time) override;

    double startTime() const { return _startTime; }
    double endTime() const { return _endTime; }

private:
    double _height {0};
    Vec3d _base;
    double _startTime {0};
    double _endTime {0};
};
