// Effects drawn through the device into its off-screen target: additive colour over the scene,
// clamped colours, an effect behind the camera that draws nothing yet keeps its light.

#include "arena_presentation/particles/ParticleManager.h"

#include "ParticleFixtures.h"
#include "platform/gfx/Device3D.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

using namespace platform::gfx;
using particletest::LightCall;
using particletest::ManualClock;

// Width and height are equal, which is what the aspect of 1 in the projection stands on.
constexpr int size = 64;

class ParticleDrawTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests can use the device
    // without checking it. The view is 45 degrees high and reaches from 0.5 to 900, with the
    // effects 10 away.
    void SetUp() override {
        device = Device3D::create(size, size);
        ASSERT_NE(device, nullptr) << Device3D::lastCreateError();
        device->setTransform(TransformState::Projection, Matrix::perspective(0.7853982f, 1, 0.5f, 900.0f));
    }

    // Effect 20 as one lit particle of that colour and size, standing still.
    ParticleManager& managerWith(const std::string& colour) {
        // Equal minimum and maximum leave nothing to chance in colour and size, so the tests can
        // name the exact pixel and light they expect.
        testsupport::writeFile(
            folder.path() / "Test_FX.txt",
            "INITIAL_PARTICLES = 1\nMAX_PARTICLES = 2\nSYSTEM_LIFE = -1\nPARTICLE_LIFE = 100\n"
            "COL_POS_MIN = " +
                colour + "\nCOL_POS_MAX = " + colour +
                "\nSIZ_POS_MIN = 2\nSIZ_POS_MAX = 2\n"
                "USE_LIGHT = 1\nLIGHT_RANGE = 10\nLIGHT_BRIGHTNESS = 3\n");
        testsupport::writeFile(folder.path() / "WUBNovaWar.ini",
                               "[Main settings]\r\nmaxParticleSystems=4\r\n");
        // Both files must be written before the manager is made from them. A second call would
        // destroy the manager made before, and with it the reference handed out.
        manager.emplace(
            folder.path().string(), folder.file("WUBNovaWar.ini"),
            [this](int slot, const std::string& name, const Vec3d& position, const Vec3d& colour, bool point,
                   double range) {
                lights.push_back({slot, name, position, colour, point, range});
            },
            &clock);
        return *manager;
    }

    // One frame seen from the origin looking along +z over a cleared target; the centre pixel.
    Argb frame(Argb clear) {
        // Particles add to what is already in the target, so each frame starts from a known
        // colour. These are EXPECT checks because ASSERT cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(device->clear(clearTarget | clearZBuffer, clear, 1.0f));
        EXPECT_TRUE(device->beginScene());
        manager->render(*device, ParticleCamera {Vec3d(0, 0, 0), Vec3d(0, 0, 1), Vec3d(0, 1, 0)}, 0);
        device->endScene();
        // An effect on the z axis ahead of this camera projects to the middle of the target, so
        // one pixel is enough.
        return device->readPixels().argb(size / 2, size / 2);
    }

    // Each channel may be off by 2 for rounding in the device; alpha is not compared.
    static void expectColour(Argb actual, int r, int g, int b) {
        EXPECT_LE(std::abs(static_cast<int>((actual >> 16) & 0xFF) - r), 2) << std::hex << actual;
        EXPECT_LE(std::abs(static_cast<int>((actual >> 8) & 0xFF) - g), 2) << std::hex << actual;
        EXPECT_LE(std::abs(static_cast<int>(actual & 0xFF) - b), 2) << std::hex << actual;
    }

    // Members are destroyed from the last to the first. The manager, declared last, goes before
    // the clock and the light list that it was given access to.
    std::unique_ptr<Device3D> device;
    testsupport::TempDir folder;
    ManualClock clock;
    std::vector<LightCall> lights;
    std::optional<ParticleManager> manager;
};

TEST_F(ParticleDrawTest, AParticleAddsItsColourToTheScene) {
    managerWith("200 0 0").spawn(20, Vec3d(0, 0, 10), nullptr);
    // The clear colour has blue 0x28 = 40 and the particle adds red 200. Were the particle drawn
    // over the scene instead, the blue would be lost.
    expectColour(frame(0xFF000028), 200, 0, 40);
    ASSERT_EQ(lights.size(), 1U);
    EXPECT_EQ(lights[0].slot, 8);
    EXPECT_EQ(lights[0].name, "particle light 0");
    EXPECT_EQ(lights[0].position.z, 10);
    EXPECT_TRUE(lights[0].point);
    EXPECT_EQ(lights[0].range, 10);
}

TEST_F(ParticleDrawTest, ColoursOutOfRangeDrawClampedAndLightFromTheirClampedSum) {
    // The picture shows 300 as 255 and -20 as 0. Without clamping, the light would come from (300,
    // -20, 0), giving about 2.99 red and -0.2 green instead of 3 and 0.
    managerWith("300 -20 0").spawn(20, Vec3d(0, 0, 10), nullptr);
    expectColour(frame(0xFF000000), 255, 0, 0);
    ASSERT_EQ(lights.size(), 1U);
    EXPECT_DOUBLE_EQ(lights[0].colour.x, 3.0) << "(256, 0, 0) made unit, times the brightness";
    EXPECT_DOUBLE_EQ(lights[0].colour.y, 0.0);
}

TEST_F(ParticleDrawTest, AnEffectBehindTheCameraDrawsNothingButKeepsItsLight) {
    const int slot = managerWith("200 0 0").spawn(20, Vec3d(0, 0, -10), nullptr);
    // The pixel keeps the clear colour, so nothing was drawn, yet the same render call asked for
    // the light. Skipping an unseen effect must not skip its light, which can still fall on things
    // in view.
    expectColour(frame(0xFF000028), 0, 0, 40);
    EXPECT_FALSE(manager->system(slot).lastDrawn());
    ASSERT_EQ(lights.size(), 1U);
    EXPECT_EQ(lights[0].position.z, -10);
    EXPECT_DOUBLE_EQ(lights[0].colour.x, 3.0);
}

// Looking straight down, or standing on the effect, leaves no direction to test: it is drawn.
TEST_F(ParticleDrawTest, ACameraWithoutAHorizontalViewStillDrawsTheEffect) {
    const int slot = managerWith("200 0 0").spawn(20, Vec3d(0, 0, 10), nullptr);
    // The first camera looks down from 30 above the effect, so its look has no level part. The
    // second stands on the effect, so the way to it has no length.
    for (const ParticleCamera& camera : {ParticleCamera {Vec3d(0, 30, 10), Vec3d(0, -1, 0), Vec3d(0, 0, 1)},
                                         ParticleCamera {Vec3d(0, 0, 10), Vec3d(1, 0, 0), Vec3d(0, 1, 0)}}) {
        ASSERT_TRUE(device->beginScene());
        // The target is neither cleared nor read here; the test only asks whether the manager
        // counted the effect as drawn.
        manager->render(*device, camera, 0);
        device->endScene();
        EXPECT_TRUE(manager->system(slot).lastDrawn());
    }
}

} // namespace
