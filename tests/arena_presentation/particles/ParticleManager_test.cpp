// The manager's slots: how many may run, what spawning and stopping answer at the edges, and an
// effect whose file is missing.

#include "arena_presentation/particles/ParticleManager.h"

#include "ParticleFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using particletest::ManualClock;

// A particle folder with one endless effect under every id but 5 (jet.txt), and the settings.
class ParticleManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.path() / "FX" / "Particle");
        for (int id = 0; id < particleEffectCount; ++id) {
            if (id != 5) {
                testsupport::writeFile(
                    folder.path() / "FX" / "Particle" /
                        std::string(particleEffectFiles[static_cast<std::size_t>(id)]),
                    "SYSTEM_LIFE = -1\nMAX_PARTICLES = 4\nADD_FREQ = 1\nPARTICLE_LIFE = 10\n");
            }
        }
    }
    ParticleManager& make(const std::optional<std::string>& maxSystems) {
        std::string settings = "[Main Settings]\r\n";
        if (maxSystems) {
            settings += "maxParticleSystems=" + *maxSystems + "\r\n";
        }
        testsupport::writeFile(folder.path() / "WUBNovaWar.ini", settings);
        manager.emplace((folder.path() / "FX" / "Particle").string(), folder.file("WUBNovaWar.ini"), nullptr,
                        &clock);
        return *manager;
    }

    testsupport::TempDir folder;
    ManualClock clock;
    std::optional<ParticleManager> manager;
};

TEST_F(ParticleManagerTest, TheSettingChoosesHowManySlotsAreUsedWithinThe32) {
    struct Case {
        std::optional<std::string> setting;
        int used;
    };
    for (const Case& c : {Case {std::nullopt, 16}, Case {"40", 32}, Case {"7.9", 7}, Case {"-3", 0}}) {
        SCOPED_TRACE(c.setting.value_or("none"));
        ParticleManager& particles = make(c.setting);
        EXPECT_EQ(particles.maxParticleSystems(), c.used);
        for (int i = 0; i < c.used; ++i) {
            EXPECT_EQ(particles.spawn(3, Vec3d(), nullptr), i);
        }
        EXPECT_EQ(particles.spawn(3, Vec3d(), nullptr), -1) << "every used slot is busy";
    }
}

TEST_F(ParticleManagerTest, SpawnAndStopAtTheEdges) {
    ParticleManager& particles = make("16");
    EXPECT_EQ(particles.spawn(29, Vec3d(), nullptr), -1);
    EXPECT_EQ(particles.spawn(-1, Vec3d(), nullptr), -1);
    EXPECT_EQ(particles.spawnUnattached(28, Vec3d(1, 2, 3)), 0);
    EXPECT_EQ(particles.system(0).centre().z, 3);

    particles.stopSystem(-1);
    particles.stopSystem(16);
    EXPECT_EQ(particles.system(0).systemLife(), -1);
    particles.stopSystem(0);
    EXPECT_EQ(particles.system(0).systemLife(), 0);
    EXPECT_FALSE(particles.system(0).free()) << "a stopped effect lives out its particles";
}

// Its file missing, an effect starts nothing, yet its caller gets the slot it would have had;
// that slot then goes to the next effect, which a stop through the kept index would end.
TEST_F(ParticleManagerTest, AMissingEffectAnswersAFreeSlot) {
    ParticleManager& particles = make("16");
    EXPECT_FALSE(particles.definition(5).loaded);
    const int kept = particles.spawn(5, Vec3d(), nullptr);
    EXPECT_EQ(kept, 0);
    EXPECT_TRUE(particles.system(0).free());
    EXPECT_EQ(particles.spawn(14, Vec3d(), nullptr), 0);
    particles.stopSystem(kept);
    EXPECT_EQ(particles.system(0).systemLife(), 0);
}

TEST_F(ParticleManagerTest, UpdateStepsTheRunningEffectsOnTheClock) {
    ParticleManager& particles = make("16");
    particles.spawn(1, Vec3d(), nullptr);
    particles.spawn(2, Vec3d(), nullptr);
    clock.advanceSteps(3);
    particles.update();
    EXPECT_EQ(particles.system(0).count(), 3);
    EXPECT_EQ(particles.system(1).count(), 3);
    EXPECT_TRUE(particles.system(2).free());
}

} // namespace
