// The particle manager of a running game: made with the game from its installation's effects,
// stepped by the game's frames, its effects following a ship until the world removes it.

#include "arena/game/HeadlessGame.h"
#include "arena/game/VGGame.h"
#include "arena/parts/EntityMotion.h"
#include "arena/world/Entity.h"
#include "arena/world/Player.h"
#include "arena/world/PlayerManager.h"
#include "arena/world/SpaceManager.h"
#include "arena_presentation/particles/ParticleManager.h"
#include "core/runtime/Clock.h"
#include "engine/TextureManager.h"

#include "ParticleFixtures.h"

#include <gtest/gtest.h>

namespace {

using arenatest::HeadlessGame;

TEST(GameParticles, TheGameMakesItsManagerFromTheInstallation) {
    HeadlessGame run;
    run.start({"Bumble-1"});
    auto* particles = dynamic_cast<ParticleManager*>(run.game()->particleManager());
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->maxParticleSystems(), 16);
    for (int id = 0; id < particleEffectCount; ++id) {
        EXPECT_TRUE(particles->definition(id).loaded) << id;
    }
    EXPECT_EQ(particles->textures()->textureCount(), 8U);
}

// Effects run on real time: here on a clock the test moves on with the game's frames.
TEST(GameParticles, AnEffectFollowsItsShipUntilTheShipIsRemoved) {
    particletest::ManualClock clock;
    HeadlessGame run;
    ArenaComponents parts;
    parts.particleManager = [&clock](VGGame& game) {
        return std::make_unique<ParticleManager>(game.gameFolder() + "FX\\Particle", game.settingsPath(),
                                                 nullptr, &clock);
    };
    run.useComponents(parts);
    run.start({"Bumble-1"});
    run.runUntil(1.0);
    auto* particles = dynamic_cast<ParticleManager*>(run.game()->particleManager());
    ASSERT_NE(particles, nullptr);

    Entity& ship = *run.game()->playerManager()->localPlayer()->ship;
    const int slot = run.game()->spawnParticle(5, ship.motion()->position(theClock().time()), &ship);
    ASSERT_GE(slot, 0);
    ship.motion()->setPose(theClock().time(), Vec3d(40, 0, 30), Vec3d(0, 0, 1), Vec3d(0, 1, 0));
    for (int frame = 0; frame < 10; ++frame) {
        clock.advance(1.0 / 30.0);
        run.pass();
    }
    const ParticleSystem& jet = particles->system(slot);
    ASSERT_FALSE(jet.free());
    const Vec3d at = ship.motion()->position(theClock().time());
    EXPECT_NEAR(jet.centre().x, at.x, 0.5);
    EXPECT_NEAR(jet.centre().z, at.z, 0.5);
    EXPECT_GT(jet.count(), 0);

    run.game()->world()->removeEntity(ship.name());
    EXPECT_FALSE(jet.follows(ship));
    EXPECT_EQ(jet.systemLife(), 0) << "the jet dies out where the ship was";
}

} // namespace
