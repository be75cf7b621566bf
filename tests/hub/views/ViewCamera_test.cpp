// The 3D character view's camera arithmetic: keys, drag, wheel and render-flag toggles.
#include "hub/views/ViewCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Fits arithmetic done in double precision throughout. Checks whose values pass through single
// precision, or whose result is only nearly exact, give a wider bound of their own.
constexpr double tolerance = 1e-9;
// One degree as the system's angles compute it (with single-precision pi).
const double oneDegree = 3.1415927410125732 / 180.0;

// A failure is reported at the lines in here and not at the caller's, so what has to name the
// check.
void expectNear(const Vec3d& actual, const Vec3d& expected, const char* what, double within = tolerance) {
    EXPECT_NEAR(actual.x, expected.x, within) << what;
    EXPECT_NEAR(actual.y, expected.y, within) << what;
    EXPECT_NEAR(actual.z, expected.z, within) << what;
}

// Catches both NaN and infinity, the usual results of normalising a zero vector or of acos outside
// its range.
bool isFinite(const Vec3d& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A camera on the negative z axis that looks at the origin, upright, with a unit direction.
// Position is then the direction times -distance, the relation that the orbit and drag tests check
// afterwards.
CameraPose lookingAlongZ(double distance) {
    return {Vec3d(0, 0, -distance), Vec3d(0, 0, 1), Vec3d(0, 1, 0)};
}

// Windows virtual-key codes, written out so that the test needs no system header.
constexpr int vkPageUp = 0x21, vkPageDown = 0x22, vkHome = 0x24, vkLeft = 0x25, vkUp = 0x26, vkRight = 0x27,
              vkDown = 0x28;

TEST(ViewCamera, UpApproachesTheOriginUntilThreeUnits) {
    CameraPose camera = lookingAlongZ(3.5);
    camera.direction = Vec3d(0, 0, 2); // made unit length before the step
    const ViewKeyResult first = applyViewKey(vkUp, camera);
    // 3.5 is beyond the limit of 3, so one unit is taken. Without normalising, the direction of
    // length 2 would have carried the camera to -1.5.
    expectNear(first.pose.position, Vec3d(0, 0, -2.5), "one step closer");
    const ViewKeyResult second = applyViewKey(vkUp, first.pose);
    // The limit is tested before a step and doesn't clamp its result, which is why the camera may
    // rest at 2.5, inside the limit.
    expectNear(second.pose.position, Vec3d(0, 0, -2.5), "within 3 units nothing moves");
    EXPECT_EQ(second.action, ViewKeyAction::none);
}

TEST(ViewCamera, DownBacksAwayUntilThirtyTwoUnits) {
    const ViewKeyResult first = applyViewKey(vkDown, lookingAlongZ(31.5));
    // The far limit works the same way: 31.5 is still below 32, so a whole step is taken and ends
    // at 32.5.
    expectNear(first.pose.position, Vec3d(0, 0, -32.5), "one step back");
    const ViewKeyResult second = applyViewKey(vkDown, first.pose);
    expectNear(second.pose.position, Vec3d(0, 0, -32.5), "beyond 32 units nothing moves");
}

TEST(ViewCamera, HomeLooksAlongZFromTheSameDistance) {
    const CameraPose camera {Vec3d(3, 4, 0), Vec3d(1, 0, 0), Vec3d(0, 0, 1)};
    const ViewKeyResult home = applyViewKey(vkHome, camera);
    // The distance is the length of (3, 4, 0), which is 5. The side the camera stood on is lost;
    // only the distance survives.
    expectNear(home.pose.position, Vec3d(0, 0, -5), "P");
    EXPECT_EQ(home.pose.direction, Vec3d(0, 0, 1));
    EXPECT_EQ(home.pose.up, Vec3d(0, 1, 0));
}

TEST(ViewCamera, PositionKeysNudgeByATenth) {
    struct Case {
        int key;
        Vec3d step;
    };
    // The second code of each pair is the first plus 0x20, as from an upper-case to a lower-case
    // ASCII letter. Read as a virtual key it is a different key, named in the comment, and it
    // moves the camera just the same.
    const Case cases[] = {
        {0x55, {0, 0, 0.1}},  {0x75, {0, 0, 0.1}},  // U, F6
        {0x4A, {0, 0, -0.1}}, {0x6A, {0, 0, -0.1}}, // J, numpad *
        {0x59, {0, 0.1, 0}},  {0x79, {0, 0.1, 0}},  // Y, F10
        {0x48, {0, -0.1, 0}}, {0x68, {0, -0.1, 0}}, // H, numpad 8
        {0x4F, {0.1, 0, 0}},  {0x6F, {0.1, 0, 0}},  // O, numpad /
        {0x50, {-0.1, 0, 0}}, {0x70, {-0.1, 0, 0}}, // P, F1
    };
    const CameraPose camera {Vec3d(1, 2, -7), Vec3d(0, 0, 3), Vec3d(0, 1, 0)};
    for (const Case& c : cases) {
        const ViewKeyResult result = applyViewKey(c.key, camera);
        SCOPED_TRACE(c.key);
        // For 0x55 this is (1, 2, -7) + (0, 0, 0.1) = (1, 2, -6.9). The step doesn't scale with
        // the direction's length of 3.
        expectNear(result.pose.position, camera.position.add(c.step), "P");
        EXPECT_EQ(result.pose.direction, Vec3d(0, 0, 1));
        EXPECT_EQ(result.action, ViewKeyAction::none);
    }
}

TEST(ViewCamera, ActionKeysLeaveThePoseToTheView) {
    struct Case {
        int key;
        ViewKeyAction action;
    };
    // The first three codes are Delete, End and F11. The pairs after them again differ by 0x20,
    // and the last three stand for keys that have no action.
    const Case cases[] = {
        {0x2E, ViewKeyAction::startAnimation},
        {0x23, ViewKeyAction::toggleSpin},
        {0x7A, ViewKeyAction::writeInitialView},
        {0x4E, ViewKeyAction::toggleFlag02},
        {0x6E, ViewKeyAction::toggleFlag02},
        {0x57, ViewKeyAction::toggleWireframe},
        {0x77, ViewKeyAction::toggleWireframe},
        {0x47, ViewKeyAction::cycleGrids},
        {0x67, ViewKeyAction::cycleGrids},
        {0x46, ViewKeyAction::toggleFrameRate},
        {0x66, ViewKeyAction::toggleFrameRate},
        {0x41, ViewKeyAction::none},
        {0x00, ViewKeyAction::none},
        {0x7B, ViewKeyAction::none},
    };
    // The direction has length 5 on purpose: it shows that normalising happens even for keys that
    // otherwise leave the pose alone.
    const CameraPose camera {Vec3d(1, 2, -7), Vec3d(0, 4, 3), Vec3d(0, 1, 0)};
    for (const Case& c : cases) {
        const ViewKeyResult result = applyViewKey(c.key, camera);
        EXPECT_EQ(result.action, c.action) << c.key;
        // Compared exactly, because the position must be passed through and not computed again.
        EXPECT_EQ(result.pose.position, camera.position) << c.key;
        expectNear(result.pose.direction, Vec3d(0, 0.8, 0.6), "D made unit length");
        EXPECT_EQ(result.pose.up, camera.up) << c.key;
    }
}

TEST(ViewCamera, LeftAndRightOrbitByOneDegreeKeepingTheDistance) {
    const ViewKeyResult left = applyViewKey(vkLeft, lookingAlongZ(10));
    const Vec3d turned(std::sin(oneDegree), 0, std::cos(oneDegree));
    expectNear(left.pose.direction, turned, "D after left");
    // The camera moves to about (-0.17, 0, -9.998), to its own left, while the distance of 10 is
    // kept.
    expectNear(left.pose.position, turned.scale(-10), "P after left looks at the origin");

    const ViewKeyResult back = applyViewKey(vkRight, left.pose);
    expectNear(back.pose.direction, Vec3d(0, 0, 1), "right undoes left");
    expectNear(back.pose.position, Vec3d(0, 0, -10), "P back");
}

TEST(ViewCamera, PageUpRaisesTheCameraAndPageDownLowersIt) {
    const ViewKeyResult up = applyViewKey(vkPageUp, lookingAlongZ(10));
    const Vec3d down(0, -std::sin(oneDegree), std::cos(oneDegree));
    expectNear(up.pose.direction, down, "D tilts down");
    // The camera ends about 0.17 above the horizon, so tilting the view down and raising the
    // camera are one movement about the origin.
    expectNear(up.pose.position, down.scale(-10), "P rises");

    // Off the horizon the axis D × y is shorter than 1, so the way back is a hair short.
    const ViewKeyResult back = applyViewKey(vkPageDown, up.pose);
    // After page up the axis has length cos 1°, about 0.99985, so the step back falls short by
    // some 3e-6 radians: too much for the usual tolerance, but well within 1e-5.
    expectNear(back.pose.direction, Vec3d(0, 0, 1), "page down nearly undoes page up", 1e-5);
}

TEST(ViewCamera, TiltSlowsDownTowardsTheVertical) {
    // 60 degrees below the horizon the axis D × y has length cos 60° = 1/2: the step turns by
    // atan(tan(1°) / 2) and leaves D shorter than 1, as the view has always done.
    const double sixty = std::numbers::pi / 3;
    const Vec3d below(0, -std::sin(sixty), std::cos(sixty));
    const CameraPose camera {below.scale(-10), below, Vec3d(0, 1, 0)};
    const ViewKeyResult up = applyViewKey(vkPageUp, camera);
    const Vec3d turned = up.pose.direction;
    // The part along the old direction is cos 1° and the part square to it is sin 1° times the
    // axis length of 1/2, which gives a length of about 0.99989.
    EXPECT_NEAR(turned.length(),
                std::sqrt(std::pow(std::cos(oneDegree), 2) + std::pow(std::sin(oneDegree) / 2, 2)),
                tolerance);
    // The turn is about half a degree instead of one. The direction is normalised first because
    // its dot product is a cosine only between unit vectors.
    EXPECT_NEAR(std::acos(turned.normalized().dot(below)), std::atan(std::tan(oneDegree) / 2), tolerance);
    // acos gives the size of the turn but not its sense, so the sense is checked separately.
    EXPECT_LT(turned.y / turned.length(), below.y) << "still turning downwards";
    // The position is scaled from the shortened direction, so the camera also comes a trace closer
    // than 10.
    expectNear(up.pose.position, turned.scale(-10), "P behind the new D");
}

TEST(ViewCamera, TiltingAVerticalViewDoesNothing) {
    // Straight up or down there is no horizontal axis to turn about (and acos must not see a
    // cosine beyond 1).
    struct Case {
        int key;
        Vec3d direction;
    };
    // Both keys are tried looking up and down. The last case has length 3, so the vertical view
    // must be recognised whatever the length given.
    const Case cases[] = {
        {vkPageUp, {0, 1, 0}},    {vkPageUp, {0, -1, 0}}, {vkPageDown, {0, 1, 0}},
        {vkPageDown, {0, -1, 0}}, {vkPageUp, {0, -3, 0}},
    };
    for (const Case& c : cases) {
        const CameraPose camera {Vec3d(0, 5, 0), c.direction, Vec3d(0, 0, 1)};
        const ViewKeyResult result = applyViewKey(c.key, camera);
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(isFinite(result.pose.direction) && isFinite(result.pose.position));
        EXPECT_EQ(result.pose.direction, c.direction.normalized());
        // The position must not be rebuilt from the direction here: looking up from (0, 5, 0),
        // that would throw the camera to (0, -5, 0).
        EXPECT_EQ(result.pose.position, camera.position);
    }
}

TEST(ViewCamera, InitialViewIsTakenRelativeToThePositionShift) {
    const InitialView view = initialViewFor(Vec3d(1, 2, -8), Vec3d(0.5, 0.5, 3));
    // Only z is taken relative to the shift: -8 - (3 - 10) = -1. The shift's x and y of 0.5 have
    // no effect, and the look-at point is the camera's own x and y at z = 0.
    expectNear(view.positionShift, Vec3d(1, 2, -1), "P - (0, 0, 3 - 10)");
    EXPECT_EQ(view.lookAt, Vec3d(1, 2, 0));
}

TEST(ViewCamera, FlagHelpers) {
    EXPECT_EQ(toggleFlags(0x01, 0x10), 0x11u);
    EXPECT_EQ(toggleFlags(0x11, 0x10), 0x01u);
    // This is not a plain exclusive or, which would turn 0x21 into 0x41 by swapping one bit for
    // the other.
    EXPECT_EQ(toggleFlags(0x21, 0x60), 0x01u) << "any of the bits set clears them all";

    std::uint32_t flags = 0x12;
    // The grids are the bits 0x20 and 0x40: first one, then both, then none. The other bits, 0x12,
    // must come through each step unchanged.
    const std::vector<std::uint32_t> expected {0x32, 0x72, 0x12, 0x32};
    for (const std::uint32_t next : expected) {
        flags = nextGrids(flags);
        EXPECT_EQ(flags, next);
    }
    EXPECT_EQ(nextGrids(nextGrids(nextGrids(0x01))), 0x01u) << "the cycle comes back to no grid";
    // The cycle never produces 0x40 alone, but it can be handed in. It joins at the state with
    // both grids, and the next step would clear them.
    EXPECT_EQ(nextGrids(0x41), 0x61u) << "a lone second grid gains the first";
}

TEST(ViewCamera, DragTurnsAboutTheAxisSquareToTheDrag) {
    // Mouse 30 right and 40 up: dx = 30, dy = lastY - y = 40.
    const std::optional<CameraPose> turned = dragRotate(lookingAlongZ(10), 30, 40);
    // An empty result must end the test here, since the lines below dereference it.
    ASSERT_TRUE(turned);
    // The drag is 50 long, from 30 and 40, and is divided by the square root of 5000. The expected
    // value repeats the single-precision division so that rounding doesn't spoil the comparison.
    const double angle = static_cast<double>(50.0f / static_cast<float>(std::sqrt(5000.0)));
    EXPECT_NEAR(angle, 0.70711, 1e-5);
    // z turned about (-0.8, 0.6, 0) by the angle: z cos + (axis × z) sin.
    const Vec3d direction(0.6 * std::sin(angle), 0.8 * std::sin(angle), std::cos(angle));
    // In numbers this is about (0.390, 0.520, 0.760): the view turns right and up, in the
    // proportion 30 to 40 of the drag.
    expectNear(turned->direction, direction, "D", 1e-6);
    // The bound is ten times wider than for the direction because the distance of 10 magnifies the
    // same rounding error.
    expectNear(turned->position, direction.scale(-10), "P keeps the distance", 1e-5);
    // y turned: the component along the axis (0.6·axis) stays, the rest turns.
    const Vec3d axis(-0.8, 0.6, 0);
    const Vec3d parallel = axis.scale(0.6);
    const Vec3d up = parallel.add(Vec3d(0, 1, 0).subtract(parallel).scale(std::cos(angle)))
                         .add(axis.cross(Vec3d(0, 1, 0)).scale(std::sin(angle)));
    expectNear(turned->up, up, "U", 1e-6);
    EXPECT_NEAR(turned->direction.dot(turned->up), 0.0, 1e-6) << "D and U stay square";
}

TEST(ViewCamera, DragFollowsTheCamerasOwnFrame) {
    // Camera at +x looking at the origin: a drag to the right turns the view towards its own right.
    const CameraPose camera {Vec3d(10, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 1, 0)};
    const std::optional<CameraPose> turned = dragRotate(camera, 50, 0);
    ASSERT_TRUE(turned);
    // Here right is (0, 0, 1), at right angles to the old direction. Their dot product was 0
    // before the drag, so a positive value proves the turn and its sense.
    const Vec3d right = camera.up.cross(camera.direction);
    EXPECT_GT(turned->direction.dot(right), 0.0);
    EXPECT_NEAR(turned->position.length(), 10.0, 1e-6);
    EXPECT_NEAR(turned->up.y, 1.0, 1e-9) << "a sideways drag keeps the up vector";
}

TEST(ViewCamera, ZeroDragDoesNothing) {
    // A drag of no length gives no axis to turn about, so the answer is an empty optional and not
    // an unchanged pose.
    EXPECT_FALSE(dragRotate(lookingAlongZ(10), 0, 0));
}

TEST(ViewCamera, RestoredCameraLooksAtTheOrigin) {
    const CameraPose pose = restoredCamera(Vec3d(1, 1, 4));
    // Uses the same offset of 10 as the initial view: z is 4 - 10 = -6, and the shift's x and y
    // are ignored.
    EXPECT_EQ(pose.position, Vec3d(0, 0, -6));
    EXPECT_EQ(pose.direction, Vec3d(0, 0, 1));
    EXPECT_EQ(pose.up, Vec3d(0, 1, 0));
    // 10 - 10 puts the camera exactly on the origin, where the vector towards it is zero and can't
    // be normalised.
    const CameraPose atOrigin = restoredCamera(Vec3d(0, 0, 10));
    EXPECT_EQ(atOrigin.direction, Vec3d(0, 0, 1)) << "no direction to the origin: along +z";
}

TEST(ViewCamera, WheelZoomsBetweenNearAndFarLimits) {
    const Vec3d shift(0, 0, 0);
    CameraPose camera = lookingAlongZ(3.5);
    // wheelZoom returns only the new position, so the direction stays as it was and the caller
    // stores the result.
    camera.position = wheelZoom(camera, shift, 120, 4.0);
    expectNear(camera.position, Vec3d(0, 0, -2.5), "one step in");
    camera.position = wheelZoom(camera, shift, 120, 4.0);
    expectNear(camera.position, Vec3d(0, 0, -2.5), "closer than 3 (0.75 steps): no more");

    // 0xFF88 is -120 as a 16-bit value: zooms out.
    expectNear(wheelZoom(lookingAlongZ(31.5), shift, 0xFF88, 4.0), Vec3d(0, 0, -32.5), "out");
    expectNear(wheelZoom(lookingAlongZ(32.5), shift, -120, 4.0), Vec3d(0, 0, -32.5),
               "farther than 32: stays");
    // Only a positive delta zooms in. Zero falls on the other side and takes a full step out, from
    // 5 to 6.
    expectNear(wheelZoom(lookingAlongZ(5), shift, 0, 4.0), Vec3d(0, 0, -6), "delta 0 zooms out");
    // The distance counts from the type's position shift, not from the origin.
    expectNear(wheelZoom(lookingAlongZ(3.5), Vec3d(0, 0, 2), 120, 4.0), Vec3d(0, 0, -2.5), "5.5 from shift");
}

} // namespace
