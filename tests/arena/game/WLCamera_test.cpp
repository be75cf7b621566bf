// The game camera on a running headless game, following the local ship at its start pose
// (0, 0, -60) looking along +z.

#include "HeadlessGame.h"

#include "arena/game/VGGame.h"
#include "arena/game/WLCamera.h"
#include "arena/world/Entity.h"
#include "arena/world/SpaceManager.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/runtime/Clock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using arenatest::HeadlessGame;

class WLCameraTest : public testing::Test {
protected:
    void SetUp() override {
        run.start({"Bumble-1"});
        // The first pod enters the world with the first step, so after 0.1 s there is a ship to
        // follow before a test touches the camera.
        run.runUntil(0.1);
    }
    WLCamera& camera() { return *run.game()->camera(); }
    void mode(WLCamera& which, int value) {
        SetCameraModeEv change(value);
        which.setCameraMode(change);
    }
    static void expectNear(const Vec3d& a, const Vec3d& b, double tolerance) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }

    // Each test gets a new fixture and so its own game. Cameras that a test builds itself refer to
    // this game and, being locals of the test body, are gone before it is.
    HeadlessGame run;
};

TEST_F(WLCameraTest, TheChaseSitsBehindAndAboveAndTheFrontViewLooksBack) {
    // Leaves the smoothing time to settle to within a thousandth. With the ship at z = -60, the
    // chase ends 19.5 behind it and 6.5 above.
    run.runUntil(4.0);
    EXPECT_EQ(camera().mode(), 1);
    expectNear(camera().position(), Vec3d(0, 6.5, -79.5), 1e-3);
    mode(camera(), 10);
    // The front view needs its own wait, because the camera glides over from the chase. It ends 20
    // ahead of the ship, at -60 + 20 = -40, facing back against the ship's +z.
    run.runUntil(8.0);
    expectNear(camera().position(), Vec3d(0, 6.5, -40.0), 1e-3);
    EXPECT_LT(camera().direction().z, -0.99);
}

TEST_F(WLCameraTest, SmoothingDoesNotDependOnTheFrameRate) {
    WLCamera twoSteps(*run.game(), {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    WLCamera oneStep(*run.game(), {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    for (WLCamera* c : {&twoSteps, &oneStep}) {
        mode(*c, 1);
        // Both cameras take their first update at the same time, so they share one pose and one
        // last-update time; otherwise the comparison below would measure different starts.
        c->update(10.0);
    }
    const Vec3d start = twoSteps.position();
    // A second update at the same time changes nothing.
    twoSteps.update(10.0);
    expectNear(twoSteps.position(), start, 1e-12);
    twoSteps.update(10.005);
    twoSteps.update(10.010);
    // One step of 10 ms must land where two steps of 5 ms did. That holds for a decay over elapsed
    // time; a fixed share per update would be applied twice by the first camera and once by the
    // second.
    oneStep.update(10.010);
    expectNear(twoSteps.position(), oneStep.position(), 1e-9);
    expectNear(twoSteps.direction(), oneStep.direction(), 1e-9);
}

TEST_F(WLCameraTest, MissilesSoonAfterAModeChangeAndRemovalsOfTheFollowed) {
    const double now = theClock().time();
    mode(camera(), 1);
    MissileReleasedEv soon(0, "PLAYER:tester");
    camera().onMissileReleasedEv(soon);
    EXPECT_EQ(camera().mode(), 1) << "less than 2 s after the change";
    // Moves the clock by hand instead of running the game, so no pass comes between the two
    // events. 2.5 s is past the 2 s during which a mode change holds off the missile view.
    theClock().setTime(now + 2.5);
    MissileReleasedEv later(0, "PLAYER:tester");
    camera().onMissileReleasedEv(later);
    EXPECT_EQ(camera().mode(), 5) << "the own ship shot: the side view";

    // The event carries a null pointer, so only the name can tell the camera that the ship it
    // follows has gone.
    RemoveEntityEv gone(nullptr, "PLAYER:tester");
    camera().onRemoveEntityEv(gone);
    EXPECT_EQ(camera().mode(), 3);
}

TEST_F(WLCameraTest, AOnePointPathMovesASixteenthOfTheWayPerFrame) {
    WLCamera path(*run.game(), {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    path.place({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    SetCameraPathEv event({Vec3d(16, 0, 0)}, Vec3d(16, 0, 10), 2.0);
    path.onSetCameraPathEv(event);
    EXPECT_EQ(path.mode(), 4);
    // The share is taken from the distance still left, per update and not per second: 16 / 16 = 1
    // first, then 15 / 16 of the remaining 15, which gives x = 1.9375.
    path.update(20.0);
    expectNear(path.position(), Vec3d(1, 0, 0), 1e-12);
    path.update(20.1);
    expectNear(path.position(), Vec3d(1 + 15.0 / 16, 0, 0), 1e-12);
}

TEST_F(WLCameraTest, APathCameraLooksAtItsLookPoint) {
    WLCamera path(*run.game(), {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    const Vec3d lookPoint(0, 0, 0);
    SetCameraPathEv event({Vec3d(-100, 60, -50), Vec3d(0, 50, 0), Vec3d(100, 40, 50)}, lookPoint, 10.0);
    path.onSetCameraPathEv(event);
    // Stays inside the path's duration of 10 s.
    for (double t = 0.1; t < 10.0; t += 0.1) {
        path.update(t);
        const Vec3d toPoint = lookPoint.subtract(path.position()).normalized();
        // Both vectors have length one, so the product is the cosine of the angle between them:
        // above 0.5 means within 60 degrees, which leaves room for the view to lag behind the
        // moving position.
        EXPECT_GT(path.direction().normalized().dot(toPoint), 0.5) << "at " << t;
    }
}

TEST_F(WLCameraTest, APathOfNoDurationOrNoDirectionNeverGivesANaNPose) {
    WLCamera path(*run.game(), {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    // Two divisions by zero threaten here: the duration is 0, and the look point equals the first
    // path point, so the direction from there has no length to normalize by.
    SetCameraPathEv event({Vec3d(0, 5, 0), Vec3d(10, 5, 0), Vec3d(10, 5, 10)}, Vec3d(0, 5, 0), 0.0);
    path.onSetCameraPathEv(event);
    for (double t = 1.0; t < 2.0; t += 0.1) {
        path.update(t);
    }
    for (const Vec3d& v : {path.position(), path.direction(), path.up()}) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }
}

} // namespace
