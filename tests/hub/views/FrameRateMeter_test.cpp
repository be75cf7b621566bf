// The views' frame-rate measurement and the animation speed factor it gives.
#include "hub/views/FrameRateMeter.h"

#include <gtest/gtest.h>

namespace {

// Draws frames at a steady rate from `start` for `seconds`; returns the time of the last frame.
double drawFrames(FrameRateMeter& meter, double start, double fps, double seconds) {
    const int count = static_cast<int>(fps * seconds);
    double now = start;
    for (int i = 0; i <= count; ++i) {
        now = start + i / fps;
        meter.frameDrawn(now);
    }
    return now;
}

TEST(FrameRateMeter, SpeedFactorMakesUpForTheFrameRate) {
    struct Case {
        double fps, factor;
    };
    const Case cases[] = {
        {28, 1.0}, {56, 0.5}, {14, 2.0}, {10, 2.8}, {5, 3.1512344}, {1, 3.1512344},
    };
    for (const Case& c : cases) {
        FrameRateMeter meter;
        drawFrames(meter, 1000.0, c.fps, 2.0);
        EXPECT_NEAR(meter.framesPerSecond(), c.fps, 1e-6) << c.fps;
        EXPECT_NEAR(meter.speedFactor(), c.factor, 1e-6) << c.fps;
        EXPECT_NEAR(meter.animationStep(0.25), c.factor * 0.25, 1e-6) << c.fps;
    }
}

TEST(FrameRateMeter, MeasuresOnlyAfterMoreThanHalfASecond) {
    FrameRateMeter meter;
    EXPECT_EQ(meter.speedFactor(), 1.0);
    meter.frameDrawn(500.0); // starts the span
    for (int i = 1; i <= 5; ++i) {
        meter.frameDrawn(500.0 + i * 0.1);
    }
    EXPECT_EQ(meter.speedFactor(), 1.0) << "exactly half a second is not yet a measurement";
    meter.frameDrawn(500.55);
    EXPECT_NEAR(meter.framesPerSecond(), 6 / 0.55, 1e-9);
    EXPECT_NEAR(meter.speedFactor(), 28 / (6 / 0.55), 1e-9);

    // The next span starts at the measurement: a slow frame soon after changes nothing.
    meter.frameDrawn(501.0);
    EXPECT_NEAR(meter.framesPerSecond(), 6 / 0.55, 1e-9);
    meter.frameDrawn(501.1);
    EXPECT_NEAR(meter.framesPerSecond(), 2 / 0.55, 1e-9);
    EXPECT_EQ(meter.speedFactor(), FrameRateMeter::maxSpeedFactor);
}

TEST(FrameRateMeter, SharedMeterIsOneAndTheClockRuns) {
    EXPECT_EQ(&FrameRateMeter::shared(), &FrameRateMeter::shared());
    const double before = FrameRateMeter::clockNow();
    EXPECT_GE(FrameRateMeter::clockNow(), before);
}

TEST(FrameRateMeter, TextFormat) {
    EXPECT_EQ(frameRateText(28.0, 640, 480, 32, true), "  28.00 fps (640x480x32)  HW ");
    EXPECT_EQ(frameRateText(1234.567, 800, 600, 16, false), "1234.57 fps (800x600x16)  SW ");
}

} // namespace
