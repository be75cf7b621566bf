// The game window's own keys on a running headless game: the free camera and the debug switches.

#include "HeadlessGame.h"

#include "arena/game/GameWindowKeys.h"
#include "arena/game/NullSurface.h"
#include "arena/game/VGGame.h"
#include "core/runtime/Profiler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using arenatest::HeadlessGame;

// Runs a one-level game for a tenth of a second and then presses keys at its window surface,
// reading the result from the game's camera and flags or from the surface.
class GameWindowKeysTest : public testing::Test {
protected:
    void SetUp() override {
        run.start({"Bumble-1"});
        run.runUntil(0.1);
        // The cast to a reference throws if the game has any other surface, so the pointer is
        // never null in a test. The game keeps the ownership.
        window = &dynamic_cast<NullSurface&>(*run.game()->window());
    }
    // Each press is followed by its release, so repeated presses are separate ones and not one
    // held key.
    void press(int key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            window->pressKey(key);
            window->releaseKey(key);
        }
    }
    VGGame& game() { return *run.game(); }

    HeadlessGame run;
    NullSurface* window {nullptr};
};

TEST_F(GameWindowKeysTest, PageUpStopsADegreeShortOfStraightUp) {
    game().setCameraPose({0, 0, -10}, {0, 0, 1}, {0, 1, 0});
    press(0x21, 200);
    // The y part of a unit direction is the cosine of its angle to straight up, so the arc cosine
    // in degrees gives 0 for straight up and 90 for level.
    const double fromUp = std::acos(game().cameraDirection().normalized().y) * 180.0 / 3.14159265358979323846;
    EXPECT_GT(fromUp, 0.0);
    EXPECT_LE(fromUp, 1.0 + 1e-9);
}

TEST_F(GameWindowKeysTest, SBacksTheCameraOffOnlyUpTo2000) {
    // Starts 5 short of the limit. The last step may carry the camera past 2000, but by less than
    // one unit, hence the two bounds.
    game().setCameraPose({0, 0, -1995}, {0, 0, 1}, {0, 1, 0});
    press('S', 20);
    EXPECT_GE(game().cameraPosition().length(), 2000.0);
    EXPECT_LT(game().cameraPosition().length(), 2001.0);
    // W never moves a camera at the origin.
    game().setCameraPose({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    press('W');
    EXPECT_EQ(game().cameraPosition().lengthSquared(), 0.0);
}

TEST_F(GameWindowKeysTest, LetterKeysAnswerAtTheirSecondCodeButF9IsTheDebugSwitch) {
    game().setCameraPose({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    press(0x41);
    const Vec3d afterA = game().cameraPosition();
    game().setCameraPose({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    press(0x61);
    EXPECT_EQ(game().cameraPosition().x, afterA.x);
    EXPECT_NE(afterA.x, 0.0);
    const auto direction = game().cameraDirection();
    // 0x78 is the letter x as a character, 0x20 above X like the other second codes, but as a
    // virtual key it is F9.
    press(0x78);
    EXPECT_EQ(game().debugFlags() & 4U, 4U);
    EXPECT_EQ(game().cameraDirection().x, direction.x) << "F9 does not turn the camera like X";
    press(0x78);
    EXPECT_EQ(game().debugFlags() & 4U, 0U);
    press('F');
    EXPECT_TRUE(window->frameRateShown());
    press('G', 2);
    EXPECT_EQ(window->gridMode(), 2);
    press('G');
    EXPECT_EQ(window->gridMode(), 0);
}

TEST_F(GameWindowKeysTest, RSwitchesTheProfilerOffAsDoesItsSecondCode) {
    for (const int key : {0x52, 0x72}) {
        // The profiler makes itself the current one and lives for one round of the loop, so after
        // the loop there is none.
        Profiler profiler(true, (run.install.path() / "profile.txt").string());
        ASSERT_EQ(Profiler::current(), &profiler);
        ASSERT_TRUE(profiler.start(1));
        press(key);
        EXPECT_FALSE(profiler.enabled()) << key;
        EXPECT_FALSE(profiler.start(1)) << key;
    }
    EXPECT_EQ(Profiler::current(), nullptr);
    press(0x52); // without a profiler the key does nothing
}

} // namespace
