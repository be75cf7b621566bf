#include "core/runtime/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Real time that moves only when the test moves it. It starts far from 0, so that a clock
// that forgot its origin would show it.
class FakeRealTime : public RealTimeSource {
public:
    double seconds() const override { return now; }
    void advance(double s) { now += s; }
    double now {1000.0};
};

// A clock on a fake real time.
class ClockTest : public testing::Test {
protected:
    ClockTest() { clock.setRealTimeSource(&realTime); }
    FakeRealTime realTime;
    Clock clock;
};

} // namespace

TEST_F(ClockTest, NewClockHoldsZeroUntilStarted) {
    EXPECT_EQ(clock.isRunning(), 0);
    EXPECT_EQ(clock.time(), 0.0);
    clock.update();
    EXPECT_EQ(clock.delta(), 1000.0); // now moved to the real time...
    EXPECT_EQ(clock.time(), 0.0);     // ...but readers see the held time
    EXPECT_EQ(clock.isRunning(), 0);
}

TEST_F(ClockTest, RunsPausesAndResumesWithoutAJump) {
    clock.start();
    EXPECT_EQ(clock.isRunning(), 1);
    realTime.advance(2);
    clock.update();
    EXPECT_DOUBLE_EQ(clock.time(), 2.0);
    EXPECT_DOUBLE_EQ(clock.delta(), 2.0);

    clock.start(); // a second start changes nothing
    realTime.advance(3);
    clock.update();
    EXPECT_DOUBLE_EQ(clock.time(), 5.0);
    EXPECT_DOUBLE_EQ(clock.delta(), 3.0);

    clock.pause();
    EXPECT_EQ(clock.isRunning(), 0);
    realTime.advance(40);
    clock.update();
    EXPECT_DOUBLE_EQ(clock.time(), 5.0); // held while stopped
    clock.pause();                       // a second pause changes nothing
    EXPECT_DOUBLE_EQ(clock.time(), 5.0);

    clock.start();
    clock.update();
    EXPECT_DOUBLE_EQ(clock.time(), 5.0); // the pause left no jump behind
    realTime.advance(0.25);
    clock.update();
    EXPECT_DOUBLE_EQ(clock.time(), 5.25);
    EXPECT_DOUBLE_EQ(clock.delta(), 0.25);
}

TEST_F(ClockTest, SetTimeWhileRunningAndStopped) {
    clock.setTime(7);
    EXPECT_EQ(clock.time(), 7.0);
    EXPECT_EQ(clock.isRunning(), 0);

    clock.start();
    realTime.advance(1);
    clock.update();
    EXPECT_DOUBLE_EQ(clock.time(), 8.0); // started from the held time
    clock.setTime(100);
    EXPECT_EQ(clock.isRunning(), 1);
    clock.update();
    EXPECT_DOUBLE_EQ(clock.time(), 100.0);
    realTime.advance(0.5);
    clock.update();
    EXPECT_DOUBLE_EQ(clock.time(), 100.5);

    clock.reset(3);
    EXPECT_EQ(clock.isRunning(), 0);
    EXPECT_EQ(clock.time(), 3.0);
    clock.start();
    realTime.advance(1);
    clock.update();
    EXPECT_DOUBLE_EQ(clock.time(), 4.0);
}

TEST_F(ClockTest, FixedStepAddsExactlyTheStep) {
    clock.start();
    realTime.advance(1);
    clock.update();
    const double realDelta = clock.delta();
    clock.setFixedStep(true, 0.04);
    EXPECT_TRUE(clock.fixedStep());
    double expected = 0;
    for (int i = 0; i < 25; ++i) {
        realTime.advance(i % 2 == 0 ? 10.0 : 0.0);
        clock.update();
        expected += 0.04;
        EXPECT_EQ(clock.time(), expected);
    }
    EXPECT_EQ(clock.delta(), realDelta); // left as the last real-time update made it
}

TEST(ClockRealTime, DefaultSourceIsTheMonotonicCounter) {
    std::int64_t raw = 0;
    const double first = realTime(&raw);
    EXPECT_NEAR(first, static_cast<double>(raw) * 1e-9, 1e-6);
    EXPECT_GE(realTime(), first);

    // Without a source of its own a clock runs on that counter: started and updated at once,
    // it reads a small non-negative time.
    Clock clock;
    clock.start();
    clock.update();
    EXPECT_GE(clock.time(), 0.0);
    EXPECT_LT(clock.time(), 60.0);

    FakeRealTime fake;
    clock.setRealTimeSource(&fake);
    clock.setTime(5);
    fake.advance(1);
    clock.update();
    EXPECT_DOUBLE_EQ(clock.time(), 6.0);
    clock.setRealTimeSource(nullptr);
    clock.setTime(0);
    clock.update();
    EXPECT_GE(clock.time(), 0.0);
    EXPECT_LT(clock.time(), 60.0);
}

TEST_F(ClockTest, FixedStepStopsWithTheClockAndResumesWithoutAJump) {
    clock.setFixedStep(true, 0.25);
    clock.start();
    for (int i = 0; i < 4; ++i) {
        clock.update();
    }
    EXPECT_EQ(clock.time(), 1.0);

    clock.pause();
    for (int i = 0; i < 3; ++i) {
        realTime.advance(5);
        clock.update();
    }
    EXPECT_EQ(clock.time(), 1.0);
    clock.start();
    EXPECT_EQ(clock.time(), 1.0); // steps taken while stopped would show here
    clock.update();
    EXPECT_EQ(clock.time(), 1.25);

    clock.setTime(3); // while running
    EXPECT_EQ(clock.time(), 3.0);
    clock.update();
    EXPECT_EQ(clock.time(), 3.25);

    // A game's load resets the clock and keeps the step its harness chose.
    clock.reset(5);
    EXPECT_TRUE(clock.fixedStep());
    clock.update();
    clock.start();
    EXPECT_EQ(clock.time(), 5.0);
    clock.update();
    EXPECT_EQ(clock.time(), 5.25);
}

TEST_F(ClockTest, ModeIsRestoredWithoutMovingTheTime) {
    const Clock::Mode realTimeMode = clock.mode();
    EXPECT_EQ(realTimeMode, Clock::Mode {});
    clock.start();
    realTime.advance(10);
    clock.update();

    const Clock::Mode gameStep {true, 1.0 / 64};
    clock.setMode(gameStep);
    EXPECT_EQ(clock.mode(), gameStep);
    EXPECT_EQ(clock.time(), 10.0);
    for (int i = 0; i < 64; ++i) {
        realTime.advance(1); // real time runs far ahead of the steps
        clock.update();
    }
    EXPECT_DOUBLE_EQ(clock.time(), 11.0);

    clock.setMode(realTimeMode);
    EXPECT_EQ(clock.mode(), realTimeMode);
    EXPECT_DOUBLE_EQ(clock.time(), 11.0);
    clock.update();
    EXPECT_DOUBLE_EQ(clock.time(), 11.0); // from the last step, not from the real time meanwhile
    realTime.advance(0.5);
    clock.update();
    EXPECT_DOUBLE_EQ(clock.time(), 11.5);

    // Stopped, the held time carries across the switch either way.
    clock.pause();
    clock.setMode(gameStep);
    clock.start();
    clock.update();
    EXPECT_DOUBLE_EQ(clock.time(), 11.5 + 1.0 / 64);
}

namespace {

class JumpRecorder : public ClockJumpListener {
public:
    void clockJumped(double from, double to) override { jumps.emplace_back(from, to); }
    std::vector<std::pair<double, double>> jumps;
};

} // namespace

TEST_F(ClockTest, ListenersHearEveryJumpFromTheTimeOfTheMoment) {
    using Jumps = std::vector<std::pair<double, double>>;
    const struct {
        const char* what;
        bool fixedStep;
        bool running;
        void (*move)(Clock&);
        Jumps expected;
    } cases[] = {
        // Running on real time, the jump starts from the real time since the last update (2 + 1).
        {"reset running", false, true, [](Clock& c) { c.reset(0); }, {{3, 0}}},
        {"setTime running", false, true, [](Clock& c) { c.setTime(100); }, {{3, 100}}},
        {"setTime stopped", false, false, [](Clock& c) { c.setTime(7); }, {{2, 7}}},
        {"reset stepping", true, true, [](Clock& c) { c.reset(0); }, {{2, 0}}},
        {"to the same time", false, false, [](Clock& c) { c.setTime(2); }, {}},
        {"updates and pauses",
         false,
         true,
         [](Clock& c) {
             c.update();
             c.pause();
             c.start();
         },
         {}},
    };
    for (const auto& c : cases) {
        FakeRealTime source;
        Clock clock;
        clock.setRealTimeSource(&source);
        clock.setMode({c.fixedStep, 0.5});
        clock.start();
        for (int i = 0; i < 4; ++i) {
            source.advance(0.5);
            clock.update();
        }
        ASSERT_DOUBLE_EQ(clock.time(), 2.0) << c.what;
        if (!c.running) {
            clock.pause();
        }
        source.advance(1);
        JumpRecorder recorder;
        clock.addJumpListener(&recorder);
        c.move(clock);
        EXPECT_EQ(recorder.jumps, c.expected) << c.what;
        clock.removeJumpListener(&recorder);
        clock.setTime(50);
        EXPECT_EQ(recorder.jumps, c.expected) << c.what << ": told after its removal";
    }
}
