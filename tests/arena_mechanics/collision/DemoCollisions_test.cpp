// The demo installation's levels with the real collision manager: every level loads with the
// overlap check on and its pods counted up to the level's threshold, so the check did run.

#include "arena/game/HeadlessGame.h"
#include "arena/game/VGGame.h"
#include "arena/level/CacheLevel.h"
#include "arena_mechanics/collision/CollisionManager.h"
#include "core/runtime/GlobalControl.h"
#include "core/tables/EncryptorDecryptor.h"

#include "support/MessageBoxAnswers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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

// Two of level 1's podiums moved onto one place: the third pod's arrival finds the overlap, and
// the game that was being set up goes, with the reason in the error log.
TEST(DemoCollisions, OverlappingPodsEndTheHalfLoadedGame) {
    HeadlessGame run([](const std::filesystem::path& install) {
        const std::filesystem::path table = install / "LEVELPODIUMS";
        std::ifstream in(table);
        std::stringstream text;
        text << in.rdbuf();
        in.close();
        std::string rows = text.str();
        const std::string second = "\"-40 0 -110\",\"Pod2\"";
        ASSERT_NE(rows.find(second), std::string::npos);
        rows.replace(rows.find(second), second.size(), "\"-80 0 -110\",\"Pod2\"");
        std::ofstream(table, std::ios::trunc) << rows;
        // The game reads the tables back from their scrambled copies.
        EncryptorDecryptor(table.string(), EncryptorDecryptor::copyPath(table.string())).encrypt();
    });
    const testsupport::MessageBoxAnswers boxes(platform::MessageBoxResult::Ok);
    run.start({"Bumble-1", "Clover-1", "Puddle-1"});
    run.runUntil([&run] { return run.game() == nullptr; }, 10.0);
    EXPECT_EQ(run.game(), nullptr);
    EXPECT_NE(run.errors().find("collide. please re-arrange one of the following tables"), std::string::npos)
        << run.errors();
}

} // namespace
