// The pieces of a run's start and end that follow from the game's settings and the characters.

#include "HeadlessGame.h"

#include "arena/game/VGGame.h"
#include "arena/standin/StandInCockpitViewer.h"
#include "arena/world/SpaceManager.h"
#include "core/runtime/Clock.h"
#include "core/settings/IniFile.h"
#include "support/MessageBoxAnswers.h"

#include <gtest/gtest.h>

namespace {

using arenatest::HeadlessGame;

TEST(VGGameRun, TheTimeBudgetReadsAsTheIntroSaysIt) {
    // The blanks are part of the expected text: one before a minutes part, two when there are only
    // seconds. 60 gives the singular "minute" with no seconds part, 120 the plural, and 0 still
    // reads as seconds instead of coming out empty.
    const std::vector<std::pair<int, std::string>> cases {{90, " 1 minute 30 seconds"},   {120, " 2 minutes"},
                                                          {45, "  45 seconds"},           {60, " 1 minute"},
                                                          {190, " 3 minutes 10 seconds"}, {0, "  0 seconds"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(VGGame::timeBudgetText(seconds), text) << seconds;
    }
}

TEST(VGGameRun, FourLocalPodsComeHalfASecondApart) {
    HeadlessGame run;
    run.start({"Bumble-1", "Clover-1", "Puddle-1", "Tulip-1"});
    SpaceManager& world = *run.game()->world();
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "PLAYER:tester Wub #" + std::to_string(i);
        ASSERT_TRUE(run.runUntil([&] { return world.getEntityByName(name) != nullptr; }, 3.0)) << name;
        // The wait ends in the pass in which the pod appears, so the clock gives its arrival time.
        // Pod 1 comes with the first step; pod 4 is due at 0.5 * 3 = 1.5 s.
        const double expected = i == 1 ? HeadlessGame::step : 0.5 * (i - 1);
        EXPECT_DOUBLE_EQ(theClock().time(), expected) << name;
    }
}

TEST(VGGameRun, MorePodsThanPodiumsFailsAtThePodTooMany) {
    testsupport::MessageBoxAnswers boxes(platform::MessageBoxResult::Ok);
    HeadlessGame run;
    run.start({"Bumble-1", "Clover-1", "Puddle-1", "Tulip-1", "Bubbles-1", "Coral-1"});
    // At half a second apart pod 6 is due at 0.5 * 5 = 2.5 s, so 3.0 s covers its failure.
    run.runUntil(3.0);
    // An ASSERT, because the next line indexes the first box.
    ASSERT_EQ(boxes.asked().size(), 1U);
    EXPECT_NE(boxes.asked()[0].text.find("no podium for pod 6"), std::string::npos) << boxes.asked()[0].text;
    EXPECT_NE(run.game()->world()->getEntityByName("PLAYER:tester Wub #5"), nullptr);
}

TEST(VGGameRun, TheBackgroundMusicGoesRoundAndTheCounterIsWrittenBack) {
    HeadlessGame run([](const std::filesystem::path& installation) {
        IniFile settings((installation / "WUBNovaWar" / "WUBNovaWar.ini").string());
        settings.writeString("Sounds", "NextBackground", "3");
        settings.writeString("Sounds", "Background3", "");
    });
    run.start({"Bumble-1"});
    // Opened only after the start, to read what the game wrote; the value is compared as text, so
    // the decimal point counts.
    const IniFile settings(run.gameFolder() + "WUBNovaWar.ini");
    EXPECT_EQ(settings.readString("Sounds", "NextBackground", ""), "2.0");
    // One friend: 5 / 2 shield, 150 / 100 weapons.
    EXPECT_EQ(run.game()->shieldTotal(), 2);
    // The weapons percentage keeps its fraction, while the shield division above drops its half.
    EXPECT_FLOAT_EQ(run.game()->weaponFactor(), 1.5f);
}

TEST(VGGameRun, ABudgetOf102SecondsCountsEveryTwoSecondsFromFive) {
    HeadlessGame run([](const std::filesystem::path& installation) {
        const std::filesystem::path types = installation / "WUBTYPES";
        std::string text = testsupport::readFile(types);
        const std::string from = "\"5\",\"60\",\"150\"";
        // Changes only the middle value, the time budget. If the row is not in the file, find
        // gives npos and replace throws, so the test cannot go on with the old budget.
        text.replace(text.find(from), from.size(), "\"5\",\"102\",\"150\"");
        testsupport::writeFile(types, text);
    });
    run.start({"Bumble-1"});
    run.runUntil(4.98); // the last pass before 5
    EXPECT_EQ(run.cockpit()->timeSteps(), 0);
    run.runUntil(5.0 + HeadlessGame::step);
    EXPECT_EQ(run.cockpit()->timeSteps(), 1);
    // Steps fall at 5, 7 and 9 s, which makes three. The extra step makes sure the pass at 9 s has
    // run.
    run.runUntil(9.0 + HeadlessGame::step);
    EXPECT_EQ(run.cockpit()->timeSteps(), 3);
}

} // namespace
