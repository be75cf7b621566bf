// One particle system stepped on a hand-driven clock: the step backlog, emission, the burst and
// the end, the motion rules and the six shared lights.

#include "arena_presentation/particles/ParticleSystem.h"

#include "ParticleFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using particletest::definitionOf;
using particletest::SharedWithLights;

// Particles that live long and are all alike (no random numbers drawn).
const std::vector<std::pair<std::string, std::string>> steady {
    {"MAX_PARTICLES", "256"}, {"PARTICLE_LIFE", "1000"},      {"SIZ_POS_MIN", "1"},
    {"SIZ_POS_MAX", "1"},     {"COL_POS_MIN", "100 100 100"}, {"COL_POS_MAX", "100 100 100"}};

// The extra pairs go after the steady ones. No caller here repeats a steady key, so no test
// depends on which of two equal keys would win.
std::vector<std::pair<std::string, std::string>>
with(std::vector<std::pair<std::string, std::string>> extra) {
    std::vector<std::pair<std::string, std::string>> all = steady;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
}

// The clock, the lights and the shared state come from the base, which is destroyed after the
// members, so the systems go before what they were built on.
class ParticleSystemTest : public ::testing::Test, protected SharedWithLights {
protected:
    // Builds a system on the shared state and starts it at once, so a burst shows in count()
    // before any step has run. The returned reference stays good through later calls, because the
    // vector holds pointers and its growth moves none of the systems.
    ParticleSystem& started(const std::vector<std::pair<std::string, std::string>>& values,
                            const Vec3d& at = Vec3d()) {
        systems.push_back(std::make_unique<ParticleSystem>(shared));
        systems.back()->start(20, at, nullptr, definitionOf(values));
        return *systems.back();
    }
    // Advances the clock by whole steps and runs the frame's step call.
    void frameOf(ParticleSystem& system, int steps) {
        // The clock has to move first: step() works out from the time gone by how many steps are
        // due.
        clock.advanceSteps(steps);
        system.step();
    }

    std::vector<std::unique_ptr<ParticleSystem>> systems;
};

// At 45 steps a second the delay leaves a backlog of -1. Just short of two steps' time it has
// risen to 0.955 and nothing runs; 0.002 s later it is 1.045, one step runs and one particle is
// made.
TEST_F(ParticleSystemTest, AStartDelayOf45HoldsTheFirstStepForTwoStepsTime) {
    ParticleSystem& system = started(with({{"START_DELAY", "45"}, {"ADD_FREQ", "1"}, {"SYSTEM_LIFE", "-1"}}));
    EXPECT_DOUBLE_EQ(system.backlog(), -1.0);
    clock.advance(2.0 / 45.0 - 0.001);
    system.step();
    EXPECT_EQ(system.count(), 0);
    clock.advance(0.002);
    system.step();
    EXPECT_EQ(system.count(), 1);
}

TEST_F(ParticleSystemTest, ALongFrameRunsNineteenStepsAndCarriesTheRest) {
    // With one particle a step and none dying, the count equals the steps run. A second is worth
    // 45 steps, yet 19 run and a backlog of 1 stays, not 26: a long pause is cut short and is not
    // made up for in later frames.
    ParticleSystem& system = started(with({{"ADD_FREQ", "1"}, {"SYSTEM_LIFE", "-1"}}));
    clock.advance(1.0);
    system.step();
    EXPECT_EQ(system.count(), 19);
    EXPECT_DOUBLE_EQ(system.backlog(), 1.0);
}

TEST_F(ParticleSystemTest, FractionalRatesAccumulate) {
    struct Rate {
        const char* addFreq;
        std::vector<int> counts; // after each step
    };
    // The count is the whole part of the running sum: 0.5, 1, 1.5, 2 gives 0, 1, 1, 2, and 2.5, 5,
    // 7.5, 10 gives 2, 5, 7, 10. Each rate gets a new system, so no fraction is carried over from
    // the one before.
    for (const Rate& rate : {Rate {"0.5", {0, 1, 1, 2}}, Rate {"2.5", {2, 5, 7, 10}}}) {
        SCOPED_TRACE(rate.addFreq);
        ParticleSystem& system = started(with({{"ADD_FREQ", rate.addFreq}, {"SYSTEM_LIFE", "-1"}}));
        for (const int expected : rate.counts) {
            frameOf(system, 1);
            EXPECT_EQ(system.count(), expected);
        }
    }
}

TEST_F(ParticleSystemTest, TheBurstIsTheCapacityLessTheInitialNumberAndEndsWithItsLastParticle) {
    // The steady values are left out because their particles live 1000 steps. Here 50 - 1 = 49 are
    // made at the start, last through two steps and die in the third, and a system life of 0 lets
    // no new ones follow.
    ParticleSystem& burst = started({{"INITIAL_PARTICLES", "1"},
                                     {"MAX_PARTICLES", "50"},
                                     {"SYSTEM_LIFE", "0"},
                                     {"PARTICLE_LIFE", "3"},
                                     {"SIZ_POS_MIN", "1"},
                                     {"SIZ_POS_MAX", "1"}});
    EXPECT_EQ(burst.count(), 49);
    frameOf(burst, 2);
    EXPECT_EQ(burst.count(), 49);
    EXPECT_FALSE(burst.free());
    frameOf(burst, 1);
    EXPECT_EQ(burst.count(), 0);
    EXPECT_TRUE(burst.free()) << "the step the last particle dies in ends the system";

    // Even with no burst asked for, a started system holds its place until a step has looked at
    // it, so free() turns true after the first step and not at the start.
    ParticleSystem& nothing = started({{"SYSTEM_LIFE", "0"}, {"MAX_PARTICLES", "5"}});
    EXPECT_FALSE(nothing.free());
    frameOf(nothing, 1);
    EXPECT_TRUE(nothing.free());

    ParticleSystem& noBurst = started({{"INITIAL_PARTICLES", "50"}, {"MAX_PARTICLES", "50"}});
    EXPECT_EQ(noBurst.count(), 0);
}

TEST_F(ParticleSystemTest, TheStepThatUsesUpTheSystemLifeDoesNotEndIt) {
    // The first step takes the life from 2 to 1 and the second to 0, each still making a particle.
    // The end is noticed only in the third step, which makes none and loses the last one.
    ParticleSystem& system = started({{"SYSTEM_LIFE", "2"}, {"ADD_FREQ", "1"}, {"MAX_PARTICLES", "5"}});
    frameOf(system, 1);
    EXPECT_EQ(system.systemLife(), 1);
    EXPECT_EQ(system.count(), 1);
    frameOf(system, 1);
    EXPECT_EQ(system.systemLife(), 0);
    EXPECT_EQ(system.count(), 1) << "a lifeless particle goes in the step after it was made";
    EXPECT_FALSE(system.free());
    frameOf(system, 1);
    EXPECT_TRUE(system.free());
}

TEST_F(ParticleSystemTest, GroundReboundAndSpinActOnTheMovedParticle) {
    // A capacity of 256 less 255 gives a burst of one particle, so particle(0) is the one under
    // test. It moves from 0.5 to -0.5, and the rebound then mirrors the height to 0.5 and turns
    // the velocity from -1 to 1.
    ParticleSystem& bouncing = started(with({{"INITIAL_PARTICLES", "255"},
                                             {"POS_POS_MIN", "0 0.5 0"},
                                             {"POS_POS_MAX", "0 0.5 0"},
                                             {"POS_VEL_MIN", "0 -1 0"},
                                             {"POS_VEL_MAX", "0 -1 0"},
                                             {"GROUND_REBOUND_ON", "1"}}));
    ASSERT_EQ(bouncing.count(), 1);
    frameOf(bouncing, 1);
    EXPECT_DOUBLE_EQ(bouncing.particle(0).position.y, 0.5);
    EXPECT_DOUBLE_EQ(bouncing.particle(0).velocity.y, 1.0);

    ParticleSystem& spinning = started(with({{"INITIAL_PARTICLES", "255"},
                                             {"POS_POS_MIN", "10 0 0"},
                                             {"POS_POS_MAX", "10 0 0"},
                                             {"SPIN_ACCELERATION", "0.01"}}));
    // The particle starts at rest 10 along x, so the spin adds 10 * 0.01 = 0.1 across that radius,
    // towards negative z. The second step adds as much again, but by then the particle has left
    // the axis a little, hence the wider tolerance.
    frameOf(spinning, 1);
    EXPECT_NEAR(spinning.particle(0).velocity.z, -0.1, 1e-6);
    EXPECT_NEAR(spinning.particle(0).velocity.x, 0.0, 1e-9);
    frameOf(spinning, 1);
    EXPECT_NEAR(spinning.particle(0).velocity.z, -0.2, 1e-4);
}

TEST_F(ParticleSystemTest, SphereRestrictionPutsNewParticlesOnTheSphere) {
    ParticleSystem& system = started(with({{"INITIAL_PARTICLES", "156"},
                                           {"POS_POS_MIN", "-3 -4 0"},
                                           {"POS_POS_MAX", "3 4 0"},
                                           {"SPHERE_RESTRICT_ON", "1"}}),
                                     Vec3d(1, 2, 3));
    // 256 - 156 = 100 particles. The sphere's radius is the length of the offset (3, 4, 0), which
    // is 5, and it is measured from the system's centre and not from the origin.
    ASSERT_EQ(system.count(), 100);
    int onTheCentre = 0;
    for (int i = 0; i < system.count(); ++i) {
        const double distance = system.particle(i).position.subtract(Vec3d(1, 2, 3)).length();
        if (distance == 0) {
            ++onTheCentre; // a particle drawn exactly on the centre stays there
        } else {
            EXPECT_NEAR(distance, 5.0, 1e-9);
        }
    }
    EXPECT_LT(onTheCentre, 5);
}

TEST_F(ParticleSystemTest, MovingTakesTheParticlesAlongOnlyWhenTheEffectTracks) {
    for (const bool tracking : {false, true}) {
        SCOPED_TRACE(tracking);
        ParticleSystem& system = started(with({{"INITIAL_PARTICLES", "255"},
                                               {"TRACKING_MOVES_PARTICLES", tracking ? "1" : "0"},
                                               {"SYSTEM_POSPLUS", "0 1 0"}}),
                                         Vec3d(5, 0, 5));
        // The start adds SYSTEM_POSPLUS to the given position, which lifts y from 0 to 1. No step
        // runs in this test, so what changes below is the work of moveTo alone; the footprint goes
        // with the particles and not with the centre.
        EXPECT_EQ(system.centre().y, 1.0);
        system.moveTo(Vec3d(6, 1, 5));
        EXPECT_EQ(system.centre().x, 6.0);
        EXPECT_EQ(system.particle(0).position.x, tracking ? 6.0 : 5.0);
        EXPECT_EQ(system.footprint()[0].x, tracking ? 6.0 : 5.0);
    }
}

TEST_F(ParticleSystemTest, SixLightsAreSharedAndTheEndTurnsItsLightOff) {
    const auto lit = with({{"USE_LIGHT", "1"}, {"LIGHT_RANGE", "10"}, {"SYSTEM_LIFE", "1"}});
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(started(lit).lightSlot(), i);
    }
    ParticleSystem& seventh = started(lit);
    EXPECT_EQ(seventh.lightSlot(), -1);
    EXPECT_FALSE(seventh.definition().USE_LIGHT);
    EXPECT_EQ(started(with({{"USE_LIGHT", "1"}, {"LIGHT_RANGE", "0"}})).lightSlot(), -1)
        << "a light needs a range";

    // The third effect ends: its light goes out and its slot is free for the next.
    ParticleSystem& third = *systems[2];
    // With a system life of 1 and no particles, the first step uses up the life and the second
    // ends the system. Light 2 is reported as slot 10, an offset of 8, and is put out by black
    // colour and zero range.
    frameOf(third, 2);
    EXPECT_TRUE(third.free());
    ASSERT_EQ(lights.size(), 1U);
    EXPECT_EQ(lights[0].slot, 10);
    EXPECT_EQ(lights[0].name, "no light");
    EXPECT_EQ(lights[0].position.x, 1000);
    EXPECT_EQ(lights[0].colour.lengthSquared(), 0);
    EXPECT_EQ(lights[0].range, 0);
    EXPECT_EQ(started(lit).lightSlot(), 2);
}

} // namespace
