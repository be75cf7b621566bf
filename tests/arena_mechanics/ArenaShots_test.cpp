// A level-1 game played through the whole pipeline: Space held in front of an opponent's pod
// makes missiles that fly, hit the pod and lower its health.

#include "arena/game/HeadlessGame.h"
#include "arena/game/Scenarios.h"
#include "arena/game/VGGame.h"
#include "arena/parts/EntityMotion.h"
#include "arena/world/Entity.h"
#include "arena/world/Player.h"
#include "arena/world/PlayerManager.h"
#include "arena/world/SpaceManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using arenatest::HeadlessGame;

constexpr int space = 0x20;

TEST(ArenaShots, MissilesFiredAtAnOpponentsPodHitItAndLowerItsHealth) {
    HeadlessGame run;
    run.start({"Bumble-1", "Clover-1", "Puddle-1"}, "Bumble*Bumble*L0*Bumble+Clover*Clover*L1*Clover+");
    ASSERT_NE(run.game(), nullptr);
    // Keys count from the fourth second on.
    run.runUntil(3.5);
    SpaceManager& world = *run.game()->world();
    const auto& pods = world.pods();
    const auto found = std::find_if(pods.begin(), pods.end(), [](const Entity* pod) {
        return pod->is(EntityCategory::POD) && pod->ownerKind() == Player::opponent;
    });
    ASSERT_NE(found, pods.end()) << "the opponent's characters stand on the level";
    Entity& pod = **found;
    const std::string podName = pod.name();
    const int before = pod.health();

    // The ship turned toward the pod, thirty units away.
    Entity& ship = *run.game()->playerManager()->localPlayer()->ship;
    const double now = run.harnessTime();
    const Vec3d target = pod.motion()->position(now);
    const Vec3d from = ship.motion()->position(now);
    const Vec3d toward = Vec3d(target.x - from.x, 0, target.z - from.z).normalized();
    ship.setPose(now, target.subtract(toward.scale(30)), toward, Vec3d(0, 1, 0));

    arenatest::key(run, run.harnessTime(), space, true);
    arenatest::key(run, run.harnessTime() + 0.2, space, false);
    const bool hit = run.runUntil(
        [&] {
            const Entity* still = world.getEntityByName(podName);
            return still == nullptr || still->health() < before;
        },
        run.harnessTime() + 2.0);
    EXPECT_TRUE(hit) << "no missile lowered the pod's health";
    const auto lines = run.traceLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find("MissileHit start. ettId=" + podName) != std::string::npos;
    }));
}

} // namespace
