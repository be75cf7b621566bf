// The demo installation's levels with the real collision manager: every level loads with the
// overlap check on and its pods counted up to the level's threshold, so the check did run.

#include "arena/game/HeadlessGame.h"
#include "arena/game/VGGame.h"
#include "arena/level/CacheLevel.h"
#include "arena_mechanics/collision/CollisionManager.h"
#include "core/runtime/GlobalControl.h"

#include <gtest/gtest.h>

namespace {

using arenatest::HeadlessGame;

TEST(DemoCollisions, EveryLevelsPodsStandApartAndTheCheckRuns) {
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        HeadlessGame run;
        run.root->setLevels(level, 4);
        run.start({"Bumble-1", "Clover-1", "Puddle-1"},
                  "Bumble*Bumble*L0*Bumble+Clover*Clover*L1*Clover+Puddle*Puddle*L2*Puddle+");
        ASSERT_NE(run.game(), nullptr);
        run.runUntil(8.0);
        ASSERT_NE(run.game(), nullptr) << run.errors();
        const auto* manager = dynamic_cast<const CollisionManager*>(run.game()->collisionManager());
        ASSERT_NE(manager, nullptr);
        EXPECT_GE(manager->podsAdded(), CacheLevel::current()->thresholdNumberOfWubs());
        EXPECT_GT(manager->arenaSize(), 0);
        EXPECT_EQ(run.errors(), "");
    }
}

} // namespace
