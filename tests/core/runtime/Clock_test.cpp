#include "core/runtime/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

void sleepSeconds(double s) {
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

} // namespace

TEST(Clock, NewClockHoldsZeroUntilStarted) {
    Clock clock;
    EXPECT_EQ(clock.isRunning(), 0);
    clock.update();
    EXPECT_EQ(clock.time(), 0.0);
}

TEST(Clock, RunsPausesAndResumesWithoutAJump) {
    Clock clock;
    clock.start();
    sleepSeconds(0.05);
    clock.update();
    EXPECT_GE(clock.time(), 0.05);
    EXPECT_LT(clock.time(), 0.5);
    EXPECT_NEAR(clock.delta(), clock.time(), 1e-12);

    clock.start(); // a second start changes nothing
    clock.update();
    EXPECT_GE(clock.time(), 0.05);

    const double atPause = clock.time();
    clock.pause();
    sleepSeconds(0.05);
    clock.update();
    EXPECT_EQ(clock.time(), atPause); // held while stopped
    clock.start();
    clock.update();
    EXPECT_GE(clock.time(), atPause);
    EXPECT_LT(clock.time(), atPause + 0.04);
}

TEST(Clock, SetTimeWhileRunningAndStopped) {
    Clock clock;
    clock.setTime(7);
    EXPECT_EQ(clock.time(), 7.0);
    clock.start();
    clock.setTime(100);
    clock.update();
    EXPECT_NEAR(clock.time(), 100.0, 0.05);
    clock.reset(3);
    EXPECT_EQ(clock.isRunning(), 0);
    EXPECT_EQ(clock.time(), 3.0);
}

TEST(Clock, FixedStepAddsExactlyTheStep) {
    Clock clock;
    clock.start();
    clock.setFixedStep(true, 0.04);
    double expected = 0;
    for (int i = 0; i < 25; ++i) {
        clock.update();
        expected += 0.04;
        EXPECT_EQ(clock.time(), expected);
    }
}
