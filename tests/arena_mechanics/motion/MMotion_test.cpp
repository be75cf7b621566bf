// A ship's motion flown frame by frame as the game flies it: pose updates, then the tick that
// runs the 0.1-s re-basing; forces, turning, the arena's bounds, collisions and the trace file.

#include "arena/world/ArenaWorldFixture.h"
#include "arena_mechanics/motion/MMotion.h"
#include "arena_mechanics/motion/MotionSettings.h"
#include "arena_mechanics/motion/MotionTrace.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// A power of two, so m_now adds up without rounding: 64 frames make exactly 1.0.
constexpr double frame = 1.0 / 64.0;

class MotionTest : public ArenaWorldFixture {
protected:
    // The motion settings are reached through free functions, not through the fixture, so they are
    // reset before and after each test. Otherwise a trace switch read in one test could still be
    // on in the next.
    void SetUp() override {
        ArenaWorldFixture::SetUp();
        motion_settings::resetForTests();
    }
    void TearDown() override {
        ArenaWorldFixture::TearDown();
        motion_settings::resetForTests();
    }

    // A ship of a motion type of its own at the origin, looking along +x.
    MMotion& ship(double engineForce, double mass, double friction, double turningForce,
                  const std::string& name = "ship") {
        // The type's name comes from the ship's name, so two ships in one test need different
        // names to keep their own figures.
        const std::string type = "MTP_" + name;
        motions.push_back(std::make_unique<MotionType>(type, engineForce, mass, friction, turningForce));
        // The world gets a bare pointer while motions keeps ownership. The type must be listed
        // before add(), which refers to it by name.
        world().motionTypes().push_back(motions.back().get());
        Entity& entity = add({.name = name, .type = "SPACESHIP", .graphic = "GT_Ship", .motion = type});
        auto& motion = dynamic_cast<MMotion&>(*entity.motion());
        // Looking along +x is heading 0, which the turning tests take as their starting point.
        motion.setPose(0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        return motion;
    }

    // The event is executed directly, not queued, so the stored force changes before this returns.
    // What the ship does with it waits for the next acceleration update.
    static void push(MMotion& motion, double side, double forward) {
        UpdateForceEv force(side, forward);
        motion.execEvent(force);
    }

    // Frames from the current time until t: each brings the poses up to date, then ticks.
    void flyUntil(double t, std::initializer_list<MMotion*> flying) {
        // Only whole frames are flown, so the flight may end short of t: 0.12 s more gives 7
        // frames, or 0.109375 s. The 1e-9 keeps the last frame when t is a rounding error too
        // small.
        while (m_now + frame <= t + 1e-9) {
            m_now += frame;
            // The clock moves first, so that the poses and the timers run by the tick see the same
            // time.
            at(m_now);
            for (MMotion* motion : flying) {
                motion->updatePose(m_now);
            }
            game->tick();
        }
    }

    double m_now {0};
};

// The speed settles where friction balances the engine: 1 x 2 / 0.5 = 4. Thirty seconds are many
// times the 2 s (mass / friction) over which the gap shrinks by a factor e, so 1e-3 is ample for
// both the rise and the decay.
TEST_F(MotionTest, AForwardForceReachesTheTerminalSpeedAlongTheLookAt) {
    MMotion& motion = ship(2, 1, 0.5, 2.5);
    motion.startAccelUpdates();
    push(motion, 0, 1);
    flyUntil(30, {&motion});
    const Vec3d v = motion.velocity(m_now);
    EXPECT_NEAR(v.length(), 4.0, 1e-3) << "forward x EngineForce / FRICTION";
    EXPECT_NEAR(v.x, 4.0, 1e-3);
    EXPECT_NEAR(v.z, 0.0, 1e-9);
    // Without the force the speed decays but the ship still counts as moving.
    push(motion, 0, 0);
    flyUntil(60, {&motion});
    EXPECT_LT(motion.velocity(m_now).length(), 1e-3);
}

TEST_F(MotionTest, SideForcesAreClampedAndTurnNoFasterThanTheTurningForceAllows) {
    MMotion& motion = ship(2, 1, 0.5, 2.5);
    const struct {
        double given;
        double stored;
    } cases[] = {{5, 2}, {-3, -2}, {2, 2}, {-2, -2}, {1.5, 1.5}, {0, 0}};
    for (const auto& c : cases) {
        push(motion, c.given, 0);
        EXPECT_DOUBLE_EQ(motion.sideForce(), c.stored) << c.given;
    }
    motion.startAccelUpdates();
    push(motion, 2, 1);
    double previous = motion.heading();
    double fastest = 0;
    // One frame per call, so the rate is sampled after each of the 320 frames and a short peak is
    // not missed. The limit is 2.5 / 10 = 0.25, and the check after the loop wants it reached as
    // well as kept.
    for (int i = 0; i < 5 * 64; ++i) {
        flyUntil(m_now + frame, {&motion});
        fastest = std::max(fastest, std::fabs(motion.headingTrack().rateAt(0)));
        EXPECT_LE(std::fabs(motion.headingTrack().targetRate), 0.25);
        previous = motion.heading();
    }
    EXPECT_NEAR(fastest, 0.25, 1e-12) << "TurningForce / 10";
    EXPECT_LT(previous, 0) << "a positive side force turns toward smaller headings";
}

// Headings run from +x toward +z and are given between 0 and a full turn, so (0, 0, -1) is three
// quarters of a turn and not minus a quarter. The expected figures are single-precision results
// widened to double; the exact values of pi would fail the comparison.
TEST_F(MotionTest, APlacedPoseGivesTheSinglePrecisionHeadingOfItsLookAt) {
    MMotion& motion = ship(2, 1, 0.5, 2.5);
    const struct {
        Vec3d lookAt;
        double heading;
    } cases[] = {{{0, 0, -1}, 4.71238911151886},
                 {{-1, 0, 0}, 3.1415927410125732},
                 {{1, 0, -1}, 5.497787296772003},
                 {{0, 0, 1}, 1.5707963705062866},
                 {{1, 0, 1}, 0.7853981852531433}};
    for (const auto& c : cases) {
        motion.setPose(1, {5, 0, 5}, c.lookAt, {0, 1, 0});
        EXPECT_DOUBLE_EQ(motion.heading(), c.heading) << c.lookAt.x << "," << c.lookAt.z;
        EXPECT_DOUBLE_EQ(motion.headingTrack().baseHeading, c.heading);
    }
    // The same look-at again keeps the heading the motion has come to since.
    motion.setPose(1, {5, 0, 5}, {0, 0, 1}, {0, 1, 0});
    motion.updatePose(1);
    // Read back from the motion after a pose update, so that setPose receives the very look-at the
    // motion holds.
    const Vec3d unchanged = motion.lookAt();
    motion.setPose(2, {5, 0, 5}, unchanged, {0, 1, 0});
    EXPECT_DOUBLE_EQ(motion.heading(), std::atan2(unchanged.z, unchanged.x));
    // Placed outside the arena, it stands at its edge.
    motion.setPose(3, {500, 0, -400}, {1, 0, 0}, {0, 1, 0});
    // Each axis is limited by itself to 230 either way: x 500 becomes 230 and z -400 becomes -230.
    // The previous position is limited too.
    EXPECT_DOUBLE_EQ(motion.position(3).x, 230);
    EXPECT_DOUBLE_EQ(motion.prevPosition().z, -230);
}

TEST_F(MotionTest, TheArenasEdgeStopsThePositionButNotTheVelocity) {
    // Without friction the acceleration stays 10. The edge is 5 units away and is reached after
    // about a second, so by 3 s the ship has long been held there. The next second adds about 10
    // to the speed, and the check asks for more than 5.
    MMotion& motion = ship(10, 1, 0, 0, "pushed");
    motion.setPose(0, {225, 0, 0}, {1, 0, 0}, {0, 1, 0});
    motion.startAccelUpdates();
    push(motion, 0, 1);
    flyUntil(3, {&motion});
    const double speed = motion.velocity(m_now).x;
    EXPECT_DOUBLE_EQ(motion.position(m_now).x, 230);
    flyUntil(4, {&motion});
    EXPECT_DOUBLE_EQ(motion.position(m_now).x, 230);
    EXPECT_GT(motion.velocity(m_now).x, speed + 5);
}

TEST_F(MotionTest, AForceActsOnlyFromTheNextUpdate) {
    MMotion& motion = ship(2, 1, 0.5, 2.5);
    motion.startAccelUpdates();
    flyUntil(0.5, {&motion});
    const Vec3d before = motion.position(m_now);
    push(motion, 0, 1);
    // A pose update at the same time must not bring the new force in by itself; only the 0.1-s
    // update does.
    motion.updatePose(m_now);
    EXPECT_EQ(motion.acceleration(m_now), Vec3d());
    EXPECT_EQ(motion.position(m_now), before);
    // Seven frames, 0.109 s, are just enough to include one update. The ship still stands at that
    // moment, so friction takes nothing off 1 x 2 / 1 = 2.
    flyUntil(m_now + 0.12, {&motion});
    EXPECT_NEAR(motion.acceleration(m_now).x, 2.0, 1e-5);
}

TEST_F(MotionTest, WithoutUpdatesAVelocityCarriesTheShipForTwoAndAHalfSeconds) {
    MMotion& motion = ship(2, 1, 0.5, 2.5);
    // No acceleration updates are started, so nothing re-bases the curve: 2.5 s at (4, 0, -2)
    // gives (10, 0, -5), and there the ship stays.
    motion.SetVelocity(0, {4, 0, -2});
    EXPECT_TRUE(motion.isMoving());
    motion.updatePose(1);
    EXPECT_NEAR(motion.position(1).x, 4, 1e-5);
    motion.updatePose(2.5);
    EXPECT_NEAR(motion.position(2.5).x, 10, 1e-5);
    EXPECT_NEAR(motion.position(2.5).z, -5, 1e-5);
    motion.updatePose(10);
    EXPECT_NEAR(motion.position(10).x, 10, 1e-5) << "the curve is followed 2.5 s at most";
    // A velocity too small to count leaves a still motion still.
    MMotion& still = ship(2, 1, 0.5, 2.5, "still");
    still.SetVelocity(0, {1e-7, 0, 0});
    EXPECT_FALSE(still.isMoving());
}

TEST_F(MotionTest, ASecondCollisionWithinATenthOfASecondIsTheSameTouch) {
    MMotion& motion = ship(2, 1, 0.5, 2.5);
    motion.startAccelUpdates();
    push(motion, 0, 1);
    flyUntil(1, {&motion});
    const double size = motion.acceleration(m_now).length();
    // With a size of 0 the comparisons below would hold for a ship that had lost its acceleration.
    ASSERT_GT(size, 0);

    // The last argument is the velocity after the collision, which replaces the old one. The
    // flight along +x becomes 3 along +z.
    EntityCollidedEv bump(m_now, &motion.owner(), nullptr, {0, 0, 3});
    motion.execEvent(bump);
    motion.updatePose(m_now);
    EXPECT_NEAR(motion.velocity(m_now).z, 3, 1e-9);
    EXPECT_NEAR(motion.acceleration(m_now).z, size, 1e-9) << "the same size, turned with the velocity";

    EntityCollidedEv again(m_now + 0.05, &motion.owner(), nullptr, {-7, 0, 0});
    motion.execEvent(again);
    motion.updatePose(m_now);
    EXPECT_NEAR(motion.velocity(m_now).z, 3, 1e-9) << "ignored";

    // Stopped dead by a collision, the motion keeps the acceleration it had (no direction to
    // turn it to).
    EntityCollidedEv stop(m_now + 0.5, &motion.owner(), nullptr, {0, 0, 0});
    motion.execEvent(stop);
    motion.updatePose(m_now);
    EXPECT_EQ(motion.velocity(m_now), Vec3d());
    EXPECT_NEAR(motion.acceleration(m_now).z, size, 1e-9);
    // Normalising a zero velocity would divide 0 by 0 and spread NaN into the position.
    EXPECT_FALSE(std::isnan(motion.position(m_now).x));
}

TEST_F(MotionTest, EveryStartAddsAnUpdateAndTwoUpdatesAtOnceFlyAsOne) {
    MMotion& once = ship(2, 1, 0.5, 2.5, "once");
    MMotion& twice = ship(2, 1, 0.5, 2.5, "twice");
    once.startAccelUpdates();
    twice.startAccelUpdates();
    const int first = twice.accelTimerId();
    // The start of the game run starts updates as well, so this ship now has two timers due at the
    // same moments. The second update of each pair must leave the state as it is to the last bit,
    // since the comparisons below are exact.
    StartGameRunEv run(2, false);
    twice.execEvent(run);
    EXPECT_EQ(twice.timerCount(), 2U);
    EXPECT_NE(twice.accelTimerId(), first) << "the latest id is the one kept";
    for (MMotion* motion : {&once, &twice}) {
        push(*motion, 0.7, 1);
    }
    flyUntil(3, {&once, &twice});
    EXPECT_EQ(once.position(m_now), twice.position(m_now));
    EXPECT_EQ(once.heading(), twice.heading());
}

TEST_F(MotionTest, AMotionTypeThatCannotTurnNeverDividesByZero) {
    MMotion& motion = ship(2, 1, 0.5, 0, "stiff");
    motion.startAccelUpdates();
    // The side force asks for a turn whose highest rate is 0 / 10 = 0, so a ramp time worked out
    // by dividing by that rate would not be finite.
    push(motion, 1, 1);
    flyUntil(2, {&motion});
    EXPECT_DOUBLE_EQ(motion.headingTrack().rampTime, 0);
    EXPECT_FALSE(std::isnan(motion.heading()));
    EXPECT_FALSE(std::isnan(motion.position(m_now).x));
    EXPECT_DOUBLE_EQ(motion.heading(), 0) << "a turning force of 0 allows no turn";
}

// Colon, slash, backslash and space each become one underscore, while dots and hyphens stay.
// Without separators the dots in the second case are just part of one file name.
TEST(MotionTraceName, KeepsTheTraceInTheWorkingFolder) {
    const struct {
        const char* entity;
        const char* file;
    } cases[] = {{"PLAYER:Player1", "PLAYER_Player1_Motion.csv"},
                 {"PLAYER:../../etc/x", "PLAYER_.._.._etc_x_Motion.csv"},
                 {"PLAYER:a b\\c", "PLAYER_a_b_c_Motion.csv"},
                 {"Player-1.x", "Player-1.x_Motion.csv"}};
    for (const auto& c : cases) {
        EXPECT_EQ(MotionTrace::fileNameFor(c.entity), c.file);
    }
}

// The trace of two seconds of a player's flight, compared with the one recorded when the
// motion was last checked by hand.
TEST_F(MotionTest, APlayersFlightIsTracedRowByRow) {
    const testsupport::TempDir work;
    const std::filesystem::path home = std::filesystem::current_path();
    // Both the settings file and the trace are looked for from the working folder, so it must
    // change before the ships are made.
    std::filesystem::current_path(work.path());
    std::filesystem::create_directories(work.path() / "WubnovaWar");
    // The stream is a temporary and closes at the end of this statement, so the settings are on
    // disk before a ship is made. A value of 1.7 also switches the trace on.
    std::ofstream(work.path() / "WubnovaWar" / "WUBNovaWar.ini") << "[MotionSettings]\nOutputDebugData=1.7\n";
    {
        MMotion& player = ship(40, 1, 0.8, 25, "PLAYER:Player1");
        MMotion& other = ship(40, 1, 0.8, 25, "enemy");
        EXPECT_TRUE(player.tracing());
        EXPECT_FALSE(other.tracing()) << "only the players' ships";
        player.startAccelUpdates();
        push(player, 1, 1);
        flyUntil(2, {&player});
        // Removing the ship ends its trace before the file is read back. The reference player must
        // not be used after this.
        world().removeEntity("PLAYER:Player1");
    }
    // Done before the checks that can leave the test early, and before the temporary folder is
    // deleted at the end of the test.
    std::filesystem::current_path(home);
    std::ifstream written(work.path() / "PLAYER_Player1_Motion.csv");
    std::ifstream golden(std::filesystem::path(DEDU_TEST_FIXTURES) / "PLAYER_Player1_Motion.csv");
    ASSERT_TRUE(written.is_open());
    ASSERT_TRUE(golden.is_open());
    std::string line;
    std::getline(written, line);
    EXPECT_EQ(line, MotionTrace::header);
    std::ostringstream writtenText;
    std::ostringstream goldenText;
    // The header line was already taken from the stream, so it is put back in front of the rest to
    // compare the whole text.
    writtenText << line << '\n' << written.rdbuf();
    goldenText << golden.rdbuf();
    EXPECT_EQ(writtenText.str(), goldenText.str());
}

} // namespace
