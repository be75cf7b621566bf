/*
 * Checks how a value runs along one axis from a start to a target, and how a text's position is
 * put together from such runs on x, y and z. The ramp tests use AxisRamp alone and pass every time
 * in as a number. The TextMotion tests place a text, start a slide and sample it at chosen times,
 * so they show the same rules through the motion's interface: a run clamped in time, a position
 * clamped to the bounds, and speeds that outlive the arrival. Only the tests of SetVelocity and of
 * forces also set the game's clock.
 */
#include "arena_mechanics/motion/AxisRamp.h"
#include "arena_mechanics/motion/TextMotion.h"

#include "arena/world/ArenaWorldFixture.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// Compares each axis on its own, so a failure names the axis. The tolerance absorbs rounding from
// the scaled steps; values that must match exactly use EXPECT_EQ instead.
void expectNear(const Vec3d& actual, const Vec3d& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

// The sign of the given speed is dropped and taken from the direction of the way: 10 to -20 at 30
// becomes -30 and lasts 30 / 30 = 1 s. With no way to go the speed stays positive and the duration
// is 0, even for a given speed of -7.
TEST(AxisRampTest, SetSignsTheSpeedTowardTheTargetAndTimesTheWay) {
    struct Case {
        double from;
        double to;
        double speed;
        double signedSpeed;
        double duration;
    };
    const std::vector<Case> cases {
        {0, 100, 100, 100, 1},
        {0, 100, -50, 50, 2},
        {10, -20, 30, -30, 1},
        {5, 5, -7, 7, 0},
        // No speed with a distance to go: the ramp never arrives and holds its start.
        {0, 10, 0, 0, infinity},
        {0, -10, 0, 0, infinity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " at " << c.speed);
        // Wide enough that the range clamps none of the cases.
        AxisRamp ramp(-1000, 1000);
        ramp.set(3, c.from, c.to, c.speed);
        EXPECT_EQ(ramp.speed(), c.signedSpeed);
        EXPECT_EQ(ramp.duration, c.duration);
        EXPECT_EQ(ramp.valueAt(ramp.elapsed(3)), c.from);
    }
}

// Elapsed time is held between 0 and the ramp's duration, but at most 1.5 s, and the resulting
// value is then clamped to the range. The slow ramp needs 3 s for 0 to 30 at 10, yet at time 13 it
// has run only 1.5 s and reads 15. At 10.9 the fast ramp would be at 0 + 2000 * 0.9 = 1800, which
// the upper bound cuts to 1640.
TEST(AxisRampTest, TheValueFollowsTheClampedElapsedTimeAndTheRange) {
    struct Case {
        const char* what;
        double lo;
        double hi;
        double from;
        double to;
        double speed;
        double time; // the ramp starts at 10
        double value;
    };
    const std::vector<Case> cases {
        {"before the start", -1000, 1000, 5, 15, 10, 9, 5},
        {"at the start", -1000, 1000, 5, 15, 10, 10, 5},
        {"half way", -1000, 1000, 5, 15, 10, 10.5, 10},
        {"arrived", -1000, 1000, 5, 15, 10, 11, 15},
        {"long after", -1000, 1000, 5, 15, 10, 100, 15},
        {"a slow ramp stops 1.5 s after its start", -1000, 1000, 0, 30, 10, 13, 15},
        {"no speed holds the start", -1000, 1000, 4, 10, 0, 11, 4},
        {"on the way past the upper bound", -1000, 1640, 0, 2000, 2000, 10.9, 1640},
        {"arrived beyond the upper bound", -1000, 1640, 0, 2000, 2000, 11, 1640},
        {"below the lower bound", -1000, 1640, 0, -3000, 3000, 11, -1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AxisRamp ramp(c.lo, c.hi);
        ramp.set(10, c.from, c.to, c.speed);
        EXPECT_EQ(ramp.valueAt(ramp.elapsed(c.time)), c.value);
    }
}

// A change makes the current value the new start and restarts the elapsed time, so the 1.5 s limit
// counts from 10.5 again. Respeeding to 25 leaves 50 to go in 2 s: 50 + 25 * 0.5 = 62.5 at 11, and
// 50 + 25 * 1.5 = 87.5 at 12, short of the target. A snap outside the range leaves the ramp
// untouched, so its start is still 0.
TEST(AxisRampTest, ChangesRestartFromTheCurrentValue) {
    // Each change at 10.5, half way of a ramp from 0 to 100 at 100: the value there is 50.
    struct Case {
        const char* what;
        // A plain function pointer: the lambdas in the table convert to it only as long as they
        // capture nothing.
        void (*change)(AxisRamp&);
        double startValue;
        double speed;
        double valueAt11;
        double valueAt12;
    };
    const std::vector<Case> cases {
        {"rebase", [](AxisRamp& r) { r.rebase(10.5); }, 50, 100, 100, 100},
        {"retarget behind", [](AxisRamp& r) { r.retarget(10.5, 0); }, 50, -100, 0, 0},
        {"respeed slower", [](AxisRamp& r) { r.respeed(10.5, -25); }, 50, 25, 62.5, 87.5},
        {"init keeps the speed's size", [](AxisRamp& r) { r.init(10.5, 50, 40); }, 50, -100, 40, 40},
        {"snap stops at once", [](AxisRamp& r) { r.snap(10.5, -3); }, -3, 100, -3, -3},
        {"snap outside the range is ignored", [](AxisRamp& r) { r.snap(10.5, 2000); }, 0, 100, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AxisRamp ramp(-1000, 1000);
        ramp.set(10, 0, 100, 100);
        c.change(ramp);
        EXPECT_EQ(ramp.startValue, c.startValue);
        EXPECT_EQ(ramp.speed(), c.speed);
        EXPECT_EQ(ramp.valueAt(ramp.elapsed(11)), c.valueAt11);
        EXPECT_EQ(ramp.valueAt(ramp.elapsed(12)), c.valueAt12);
    }
}

class TextMotionTest : public ArenaWorldFixture {
protected:
    static constexpr double lower = -1000;
    static constexpr double upper = 1640;

    void SetUp() override {
        ArenaWorldFixture::SetUp();
        text = &add({.name = "Text1", .type = "TEXTENTITY", .motion = "MTP_DINAMIC"});
        // The test builds and owns this motion itself, and passes the bounds that all three axes
        // share.
        motion = std::make_unique<TextMotion>(*world().motionTypes()[1], lower, upper, *text);
    }
    void TearDown() override {
        // The motion was built on the fixture's entity, so it goes before the base fixture is torn
        // down.
        motion.reset();
        ArenaWorldFixture::TearDown();
    }

    // Placed at rest, looking along z.
    void place(double time, const Vec3d& position) {
        motion->setPose(time, position, Vec3d(0, 0, 1), Vec3d(0, 1, 0));
    }
    Vec3d positionAt(double time) {
        // The tests that read a moving text go through this helper, because the pose has to be
        // brought to the given time before the position is read.
        motion->updatePose(time);
        return motion->position(time);
    }

    Entity* text {nullptr};
    std::unique_ptr<TextMotion> motion;
};

TEST_F(TextMotionTest, ASlideArrivesAfterOneSecondAndKeepsItsSpeeds) {
    struct Slide {
        Vec3d from;
        Vec3d to;
    };
    const std::vector<Slide> slides {
        {{0, 0, 0}, {100, -50, 0}},
        {{10, 20, 30}, {-30, 20, 80}},
    };
    for (const Slide& slide : slides) {
        SCOPED_TRACE(testing::Message() << slide.to.x << " " << slide.to.y << " " << slide.to.z);
        place(0, slide.from);
        // With the whole way as the speed, each axis that moves takes exactly one second. The
        // second slide gets (-40, 0, 50) and is at (-10, 20, 55) half way; its y axis has neither
        // way nor speed and must stay at 20.
        const Vec3d speeds = slide.to.subtract(slide.from);
        motion->slideTo(2, slide.from, speeds, slide.to);
        const Vec3d halfWay = slide.from.add(speeds.scale(0.5));
        const std::vector<std::pair<double, Vec3d>> rows {
            {1.5, slide.from}, // before the slide's start
            {2, slide.from},   {2.5, halfWay}, {3, slide.to}, {3.4, slide.to}, {50, slide.to},
        };
        for (const auto& [time, position] : rows) {
            SCOPED_TRACE(time);
            expectNear(positionAt(time), position);
            // Also after arrival: the velocity is the slide's, not zero.
            EXPECT_EQ(motion->velocity(time), speeds);
            EXPECT_TRUE(motion->isMoving());
        }
    }
}

// Only the position read out is clamped. At 1.9 the x ramp stands at 2000 * 0.9 = 1800 and shows
// 1640, while the velocity still reports the full 2000 long after arrival.
TEST_F(TextMotionTest, TheBoundsClampThePositionButNotTheSpeed) {
    place(0, {0, 0, 0});
    motion->slideTo(1, {0, 0, 0}, {2000, 0, 0}, {2000, 0, 0});
    EXPECT_EQ(positionAt(1.5).x, 1000);
    EXPECT_EQ(positionAt(1.9).x, upper);
    EXPECT_EQ(positionAt(2).x, upper);
    EXPECT_EQ(positionAt(5).x, upper);
    EXPECT_EQ(motion->velocity(5), Vec3d(2000, 0, 0));
}

TEST_F(TextMotionTest, ASlideStartsAtItsStartPointOnlyWithinTheBounds) {
    place(0, {100, 40, 0});
    // Inside the bounds the start point wins over where the text is.
    motion->slideTo(1, {500, 40, 0}, {100, 0, 0}, {600, 40, 0});
    expectNear(positionAt(1), {500, 40, 0});
    expectNear(positionAt(2), {600, 40, 0});

    // Puts the text back at x = 100, so that a slide from there can be told from one that starts
    // at its given point. The way from 100 to 300 at speed 100 takes 2 s, longer than a ramp runs
    // without a change.
    place(3, {100, 40, 0});
    // The x start lies beyond the upper bound: x goes on from 100. The y axis has no way to go.
    motion->slideTo(4, {5000, 40, 0}, {100, 0, 0}, {300, 40, 0});
    expectNear(positionAt(4), {100, 40, 0});
    expectNear(positionAt(5), {200, 40, 0});
    // A two-second way stops where 1.5 s take it until the next change.
    expectNear(positionAt(5.5), {250, 40, 0});
    expectNear(positionAt(12), {250, 40, 0});
    EXPECT_EQ(motion->velocity(12), Vec3d(100, 0, 0));
}

// setPose leaves each axis with no way to go but keeps the size of its speed. The text therefore
// stands still while velocity reports a speed and isMoving stays true; neither can be used to tell
// whether a text has come to rest.
TEST_F(TextMotionTest, SetPoseStandsTheTextStillAtOnce) {
    // A text that never slid: the ramps keep their first speed.
    place(0, {7, 8, 9});
    EXPECT_EQ(motion->position(0), Vec3d(7, 8, 9));
    EXPECT_EQ(motion->prevPosition(), Vec3d(7, 8, 9));
    expectNear(positionAt(3), {7, 8, 9});
    EXPECT_EQ(motion->velocity(3), Vec3d(100, 100, 100));
    EXPECT_TRUE(motion->isMoving());

    // Half way through a slide: the position is the new one before any updatePose, and the
    // speeds are kept without their signs.
    motion->slideTo(4, {7, 8, 9}, {100, -50, 0}, {107, -42, 9});
    // Half a second into the slide: x is 7 + 50 = 57 and y is 8 - 25 = -17.
    expectNear(positionAt(4.5), {57, -17, 9});
    const Vec3d lookAt(1, 0, 0);
    const Vec3d up(0, 1, 0);
    motion->setPose(4.5, {-20, 30, 0}, lookAt, up);
    EXPECT_EQ(motion->position(4.5), Vec3d(-20, 30, 0));
    expectNear(positionAt(6), {-20, 30, 0});
    EXPECT_EQ(motion->velocity(6), Vec3d(100, 50, 0));
    EXPECT_TRUE(motion->isMoving());

    Vec3d shownLookAt;
    Vec3d shownUp;
    motion->orientation(6, shownLookAt, shownUp);
    EXPECT_EQ(shownLookAt, lookAt);
    EXPECT_EQ(shownUp, up);
    // The look direction given to setPose comes back through orientation, while lookAt still
    // returns a default vector.
    EXPECT_EQ(motion->lookAt(), Vec3d());
    EXPECT_EQ(motion->acceleration(6), Vec3d());
}

TEST_F(TextMotionTest, SetVelocityRespeedsFromTheClocksTime) {
    place(0, {0, 0, 0});
    motion->slideTo(0, {0, 0, 0}, {100, 0, 0}, {100, 0, 0});
    // The clock must stand at 0.5 before the speed changes, since the new ramp starts from it.
    // From 50 with 50 to go at speed 50 it reads 75 at 1 and arrives at 1.5. Had the argument 99
    // counted, the slide would already have been at 100 and the check at 1 would fail.
    at(0.5);
    // The time argument is not used: the ramps go on from 50 at 0.5 s at half the speed.
    motion->SetVelocity(99, {50, 0, 0});
    expectNear(positionAt(1), {75, 0, 0});
    expectNear(positionAt(1.5), {100, 0, 0});
    EXPECT_EQ(motion->velocity(1.5), Vec3d(50, 0, 0));
}

TEST_F(TextMotionTest, ForcesNeverMoveAText) {
    text->addEventTarget(motion.get());
    at(0);
    place(0, {10, 20, 30});
    StartGameRunEv start;
    motion->execEvent(start);
    UpdateForceEv force(1, 1);
    motion->execEvent(force);
    // Without a running acceleration timer the loop below would pass without testing anything, so
    // the test stops here if none was started.
    ASSERT_NE(motion->accelTimerId(), -1);
    for (int step = 1; step <= 20; ++step) {
        const double t = step * 0.05;
        // The clock moves before each tick, in steps of 0.05 s up to 1 s, so that timed force
        // updates can fall due while the text is watched.
        at(t);
        motion->updatePose(t);
        game->tick();
        SCOPED_TRACE(t);
        EXPECT_EQ(motion->position(t), Vec3d(10, 20, 30));
        EXPECT_EQ(motion->acceleration(t), Vec3d());
    }
    // The force updates did run: they pushed the base's tracks, which a text does not read.
    EXPECT_NE(motion->zTrack().accel, 0);
}

} // namespace
