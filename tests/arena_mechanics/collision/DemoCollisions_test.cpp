// The demo installation's levels with the real collision manager. The overlap check runs once,
// when the pods counted reach the level's threshold: the fewest pods a game can have must reach
// it, and with the threshold raised to a level's every pod, none of them may stand on another.

#include "arena/game/HeadlessGame.h"
#include "arena/game/VGGame.h"
#include "arena/level/CacheLevel.h"
#include "arena/parts/EntityMotion.h"
#include "arena/world/Entity.h"
#include "arena/world/Player.h"
#include "arena/world/PlayerManager.h"
#include "arena/world/SpaceManager.h"
#include "arena_mechanics/collision/CollisionManager.h"
#include "arena_mechanics/motion/MMotion.h"
#include "core/events/MechanicsEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/tables/EncryptorDecryptor.h"

#include "support/MessageBoxAnswers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using arenatest::HeadlessGame;

// One character against one opponent, the fewest the lobby starts a game with.
TEST(DemoCollisions, TheFewestPodsOfEveryLevelRunTheCheck) {
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        HeadlessGame run;
        run.root->setLevels(level, 4);
        run.start({"Bumble-1"}, "Clover*Clover*L0*Clover+");
        ASSERT_NE(run.game(), nullptr);
        run.runUntil(4.0);
        ASSERT_NE(run.game(), nullptr) << run.errors();
        const auto* manager = dynamic_cast<const CollisionManager*>(run.game()->collisionManager());
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->podsAdded(), 2);
        EXPECT_LE(CacheLevel::current()->thresholdNumberOfWubs(), manager->podsAdded());
        EXPECT_GT(manager->arenaSize(), 0);
        EXPECT_EQ(run.errors(), "");
    }
}

// Every podium and every opponent position filled, with the check put off to the last pod.
TEST(DemoCollisions, EveryLevelsFullSetOfPodsStandsApart) {
    const std::vector<std::string> mine {"Bumble-1", "Clover-1", "Puddle-1", "Tulip-1", "Bubbles-1"};
    const int opponentPositions[] = {4, 5, 5, 6};
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const int opponents = opponentPositions[level - 1];
        const int pods = static_cast<int>(mine.size()) + opponents;
        HeadlessGame run([&](const std::filesystem::path& install) {
            const std::filesystem::path table = install / "LEVELS";
            std::ifstream in(table);
            std::string rows;
            for (std::string line; std::getline(in, line);) {
                const std::string key = "\"LVL_" + std::to_string(level) + "\",";
                if (line.rfind(key, 0) == 0) {
                    const std::string threshold = "\"AT_CRATER\",\"2\"";
                    ASSERT_NE(line.find(threshold), std::string::npos) << line;
                    line.replace(line.find(threshold), threshold.size(),
                                 "\"AT_CRATER\",\"" + std::to_string(pods) + "\"");
                }
                rows += line + "\n";
            }
            in.close();
            std::ofstream(table, std::ios::trunc) << rows;
            EncryptorDecryptor(table.string(), EncryptorDecryptor::copyPath(table.string())).encrypt();
        });
        const testsupport::MessageBoxAnswers boxes(platform::MessageBoxResult::Ok);
        run.root->setLevels(level, 4);
        std::string list;
        for (int i = 0; i < opponents; ++i) {
            list += "Clover*Clover*L" + std::to_string(i) + "*Clover+";
        }
        run.start(mine, list);
        ASSERT_NE(run.game(), nullptr);
        run.runUntil(4.0);
        ASSERT_NE(run.game(), nullptr) << run.errors();
        EXPECT_EQ(CacheLevel::current()->thresholdNumberOfWubs(), pods);
        const auto* manager = dynamic_cast<const CollisionManager*>(run.game()->collisionManager());
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->podsAdded(), pods);
        EXPECT_EQ(run.errors(), "");
    }
}

// Level 1's rock flown into at full speed, frame by frame: the ship is stopped at the rock, sent
// back off it and does not come to rest inside it, though it pushes on toward it.
TEST(DemoCollisions, AShipFlownIntoARockBouncesOffItAndStaysOut) {
    HeadlessGame run;
    run.start({"Bumble-1"});
    run.runUntil(3.5);
    const Entity* rock = run.game()->world()->getEntityByName("L1_Rock1");
    ASSERT_NE(rock, nullptr);
    const Vec3d centre = rock->motion()->position(0);
    Entity& ship = *run.game()->playerManager()->localPlayer()->ship;
    auto& motion = dynamic_cast<MMotion&>(*ship.motion());
    const double t = run.harnessTime();
    motion.setPose(t, centre.add(Vec3d(0, 0, -20)), Vec3d(0, 0, 1), Vec3d(0, 1, 0));
    motion.SetVelocity(t, Vec3d(0, 0, 44));
    UpdateForceEv forward(0, 1);
    motion.execEvent(forward);
    const auto distance = [&] {
        const Vec3d p = motion.position(0);
        return std::hypot(p.x - centre.x, p.z - centre.z);
    };
    double nearest = distance();
    bool bounced = false;
    while (run.harnessTime() < t + 3.0) {
        run.pass();
        nearest = std::min(nearest, distance());
        bounced = bounced || motion.velocity(0).z < 0;
    }
    EXPECT_TRUE(bounced) << "the rock sent the ship back";
    // The rock's walls at the ships' height stand 2.1 to 3.45 from its centre; one pass at this
    // speed carries the ship about 3 units, so it can reach in before it is sent back.
    EXPECT_GT(nearest, 1.0);
    EXPECT_GT(distance(), 3.45) << "the ship ended inside the rock";
}

// Two of level 1's podiums moved onto one place: the second pod reaches the threshold and the
// check finds the overlap; the game that was being set up goes, with the reason in the error log.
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
