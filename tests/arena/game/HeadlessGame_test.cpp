// Whole games of the demo's first level without a display, through the pass the application runs.

#include "HeadlessGame.h"
#include "Scenarios.h"

#include "arena/game/InputManager.h"
#include "arena/game/NullSurface.h"
#include "arena/game/VGGame.h"
#include "arena/game/WLCamera.h"
#include "arena/parts/EntityMotion.h"
#include "arena/standin/StandInCockpitViewer.h"
#include "arena/standin/StandInEnemyManager.h"
#include "arena/world/Entity.h"
#include "arena/world/Player.h"
#include "arena/world/PlayerManager.h"
#include "arena/world/SpaceManager.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/runtime/Clock.h"
#include "core/settings/IniFile.h"

#include "support/MessageBoxAnswers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using arenatest::HeadlessGame;
using arenatest::key;

const std::vector<std::string> threeFriends {"Bumble-1", "Clover-1", "Puddle-1"};

// The index of the first line that contains part at or after from, or -1.
int lineWith(const std::vector<std::string>& lines, const std::string& part, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i) {
        if (lines[static_cast<std::size_t>(i)].find(part) != std::string::npos) {
            return i;
        }
    }
    return -1;
}

// Gives the first message whose text contains part, or null. The cockpit must exist, and the
// pointer leads into the cockpit's own list, so use it before running further passes.
const StandInCockpitViewer::ShownMessage* message(const HeadlessGame& run, const std::string& part) {
    for (const auto& shown : run.cockpit()->messages()) {
        if (shown.text.find(part) != std::string::npos) {
            return &shown;
        }
    }
    return nullptr;
}

TEST(HeadlessGame, ALevelLoadsAndTheRunStartsInOrder) {
    HeadlessGame run;
    run.start(threeFriends);
    ASSERT_NE(run.game(), nullptr);
    const auto lines = run.traceLines();
    int at = 0;
    for (const char* step :
         {"OnLoadGameEv()", "OnStartGameRunEv()", "exit OnStartGameRunEv()",
          "VGGame, StartGameRunEv executed", "VGGame::oneTimeRender()", "VGGame, oneTimeRender executed"}) {
        // The index found becomes the start of the next search, so a step that was logged only
        // before its predecessor is not found. The assertion below stops the loop before -1 could
        // serve as a start.
        at = lineWith(lines, step, at);
        ASSERT_GE(at, 0) << step << " missing or out of order";
    }

    SpaceManager& world = *run.game()->world();
    for (const char* name :
         {"L1_Rock1", "L1_Rock2", "ETP_Gate:north:0", "ETP_Gate:west:1", "PLAYER:tester"}) {
        EXPECT_NE(world.getEntityByName(name), nullptr) << name;
    }
    // The podiums share one name, so a lookup by name could not tell how many there are; the list
    // is counted instead.
    EXPECT_EQ(std::count_if(world.entities().begin(), world.entities().end(),
                            [](const auto& e) { return e->name() == "ETP_Podium"; }),
              5);
    // The local pods come one by one, the first on the first pass.
    const std::vector<std::pair<std::string, double>> pods {{"PLAYER:tester Wub #1", 1 * HeadlessGame::step},
                                                            {"PLAYER:tester Wub #2", 0.5},
                                                            {"PLAYER:tester Wub #3", 1.0}};
    // The pods are awaited in order of arrival because the clock only moves forward. Each wait
    // ends on the first pass that has the pod, and 0.5 and 1.0 are exactly 32 and 64 steps, so the
    // times can be compared without a tolerance.
    for (const auto& [name, time] : pods) {
        ASSERT_TRUE(run.runUntil([&] { return world.getEntityByName(name) != nullptr; }, 2.0)) << name;
        EXPECT_DOUBLE_EQ(theClock().time(), time) << name;
    }
}

// The installation's music, whatever the demo ships: the scene needs a first background.
void withMusic(const std::filesystem::path& installation) {
    IniFile settings((installation / "WUBNovaWar" / "WUBNovaWar.ini").string());
    settings.writeString("Sounds", "Background1", "Sounds\\Background1.mp3");
}

TEST(HeadlessGame, TheIntroShowsTheLevelTheTimeAndTheLevelMessages) {
    HeadlessGame run(withMusic);
    run.start(threeFriends);
    run.runUntil(10.0);
    ASSERT_NE(run.cockpit(), nullptr);
    const auto* level = message(run, "Level 1");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->duration, 7.0);
    EXPECT_EQ(level->colour, 255);
    EXPECT_EQ(level->size, 25);
    EXPECT_EQ(level->y, 450);
    const auto* name = message(run, "Crater,Training");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->y, 500);
    // The three friends bring 60 + 75 + 55 seconds.
    EXPECT_NE(message(run, "Your time: 3 minutes 10 seconds..."), nullptr);
    const CacheLevel& cache = *run.cache;
    ASSERT_GE(cache.messages().size(), 2U);
    // The first level message is due at 4.5 s. Each later one waits for the time of the line
    // before plus one second: after a line of 3 s the next would be due at 4.5 + 3 + 1 = 8.5.
    double due = 4.5;
    for (const LevelMessage& line : cache.messages()) {
        const auto* shown = message(run, line.text);
        ASSERT_NE(shown, nullptr) << line.text;
        // A timer fires on the first pass at or after its time.
        EXPECT_NEAR(shown->time, due, HeadlessGame::step) << line.text;
        due += line.time + 1.0;
        // The run above stopped at 10 s, so messages due later have not been shown yet and cannot
        // be checked.
        if (due > 10.0) {
            break;
        }
    }
    const auto* surface = dynamic_cast<const NullSurface*>(run.game()->window());
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->lights()[2].name, "Light - 1");
    // Ten seconds are 640 passes of 1/64 s, so the bound asks for a frame on nearly every pass and
    // leaves room for a few without one.
    EXPECT_GT(surface->framesPresented(), 600);
    // The fallback 0 differs from the expected 1.0, so a missing key fails here as well.
    EXPECT_EQ(IniFile(run.gameFolder() + "WUBNovaWar.ini").readFloat("CockpitViewer", "Res", 0), 1.0);
}

TEST(HeadlessGame, WithoutAnyBackgroundMusicTheGameRunsWithoutTheSceneLights) {
    // Must exist before start(), which raises the box: it answers with Ok and keeps what was
    // asked.
    testsupport::MessageBoxAnswers boxes(platform::MessageBoxResult::Ok);
    HeadlessGame run([](const std::filesystem::path& installation) {
        IniFile settings((installation / "WUBNovaWar" / "WUBNovaWar.ini").string());
        settings.writeString("Sounds", "Background1", "");
        settings.writeString("Sounds", "NextBackground", "1");
    });
    run.start(threeFriends);
    // An assertion, since the next lines index the first box; it also shows that the error was
    // reported once and not again by a later step of the start.
    ASSERT_EQ(boxes.asked().size(), 1U);
    EXPECT_EQ(boxes.asked()[0].caption, "Event Error");
    EXPECT_NE(boxes.asked()[0].text.find("no background1 music!"), std::string::npos);
    run.runUntil(1.0);
    ASSERT_NE(run.game(), nullptr);
    const auto* surface = dynamic_cast<const NullSurface*>(run.game()->window());
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(surface->lights()[2].used);
    // The third pod is due at 1.0 s, just where the run stopped, so finding it shows that the
    // game's timers went on after the error.
    EXPECT_NE(run.game()->world()->getEntityByName("PLAYER:tester Wub #3"), nullptr);
}

// Every type of the three friends brings 17 seconds: a budget of 51 s, one count a second.
void seventeenSecondsEach(const std::filesystem::path& installation) {
    withMusic(installation);
    const std::filesystem::path types = installation / "WUBTYPES";
    std::string text = testsupport::readFile(types);
    for (const char* energies : {"\"5\",\"60\",\"150\"", "\"4\",\"75\",\"120\"", "\"6\",\"55\",\"180\""}) {
        const std::string from(energies);
        const auto at = text.find(from);
        // Leaves only this helper, before writeFile(): if a triple is missing the types file stays
        // as it was, and the test goes on with the failure recorded.
        ASSERT_NE(at, std::string::npos) << from;
        // Keeps the outer two numbers and swaps the middle one: "5","60","150" splits into "5" and
        // ,"150" and becomes "5","17","150". The quotes and commas stay with the parts, so the row
        // keeps its form.
        const std::string shield = from.substr(0, from.find(','));
        const std::string weapon = from.substr(from.rfind(','));
        text.replace(at, from.size(), shield + ",\"17\"" + weapon);
    }
    testsupport::writeFile(types, text);
}

TEST(HeadlessGame, WhenTheTimeRunsOutTheGameEndsAndItsOwnerDeletesIt) {
    HeadlessGame run(seventeenSecondsEach);
    run.start(threeFriends);
    ASSERT_EQ(run.game()->timeTotal(), 51);
    std::vector<StandInCockpitViewer::ShownMessage> shown;
    int steps = 0;
    ASSERT_TRUE(run.runUntil(
        [&] {
            // Copied at each check, because the messages and the step count belong to the cockpit
            // and are gone once the game is deleted.
            if (run.cockpit() != nullptr) {
                shown = run.cockpit()->messages();
                steps = run.cockpit()->timeSteps();
            }
            // Needs a live game. The game is deleted only some seconds after gameOver() turns
            // true, so the check that ends the wait still has one.
            return run.game()->gameOver();
        },
        60.0));
    EXPECT_EQ(steps, 51);
    // 51 counts at one a second that end near 55 s mean that the countdown takes up its work about
    // 4 s into the game. The tolerance is two passes, 0.03125 s.
    EXPECT_NEAR(theClock().time(), 55.0, 2 * HeadlessGame::step);
    // Two seconds more are enough for the second message, which follows "Game over" by one second,
    // yet short of the exit, so the cockpit can still be read.
    run.runUntil(57.0);
    shown = run.cockpit()->messages();
    const auto find = [&shown](const std::string& text) {
        return std::find_if(shown.begin(), shown.end(), [&](const auto& m) { return m.text == text; });
    };
    ASSERT_NE(find("Game over"), shown.end());
    const auto info = find("Time is up!");
    ASSERT_NE(info, shown.end());
    EXPECT_EQ(info->y, 205);
    EXPECT_EQ(info->size, 40);
    EXPECT_NEAR(info->time - find("Game over")->time, 1.0, 2 * HeadlessGame::step);

    // The exit comes about 4 s after GameOverEv; the owner then deletes the game.
    run.runUntil([&] { return run.game() == nullptr; }, 70.0);
    EXPECT_EQ(run.game(), nullptr);
    EXPECT_EQ(VGGame::current(), nullptr);
    EXPECT_EQ(run.owner->gamesEnded(), 1);
    // The end near 55 s plus the exit delay of about 4 s stays below 61. The limit of 70 above
    // only stops the wait for a game that never ends.
    EXPECT_LT(theClock().time(), 61.0);
}

// Four entries joined by "+", each with four fields joined by "*". The tests expect one opponent
// character, one podium and one pod for each entry, so captureEverythingAtTen() has to change with
// the number of entries.
const std::string fourOpponents =
    "101*Bumble*S-1*Bumble+102*Clover*S-2*Clover+103*Puddle*S-3*Puddle+104*Pebble*S-4*Pebble";

// Wins every opponent character at 10 s, as the debug script's navigator event does, and plays the
// game to its end.
struct CaptureRun {
    std::vector<double> captures;
    // 0 means not over yet, and it also makes captureEverythingAtTen() record only the first pass
    // on which the game is over.
    double over {0};
    std::size_t won {0};
    // The messages of the last pass that still had a game, kept for checks after its deletion.
    std::vector<StandInCockpitViewer::ShownMessage> shown;
};

void captureEverythingAtTen(HeadlessGame& run, CaptureRun& result) {
    // Call this before harness time 10, with the game already running. The row only queues the
    // event as a timer with zero delay; the capturing itself happens in the passes that follow.
    run.input.add(10.0, "MNavigatorSMEv", [](HeadlessGame& game) {
        game.game()->addTimer(std::make_unique<MNavigatorSMEv>(), 0, 0);
    });
    // Assumes that all four opponent pods are already in the world on the first pass here, since
    // pods still to come would be counted as captured. Both callers therefore run to 9 s first.
    std::size_t podsLeft = 4;
    while (run.game() != nullptr && theClock().time() < 30.0) {
        run.pass();
        // The pass just made may have deleted the game, so this comes before anything below
        // touches the world, the players or the cockpit.
        if (run.game() == nullptr) {
            break;
        }
        std::size_t pods = 0;
        for (const auto& entity : run.game()->world()->entities()) {
            pods += entity->is(EntityCategory::POD) && entity->ownerKind() == Player::opponent &&
                    !entity->captured();
        }
        // Writes one time for each pod that left the count on this pass. Going from 4 to 3 adds
        // one entry; two captures on the same pass would add the same time twice.
        for (; podsLeft > pods; --podsLeft) {
            result.captures.push_back(theClock().time());
        }
        if (result.over == 0 && run.game()->gameOver()) {
            result.over = theClock().time();
            // Read on the pass that ends the game, because the player goes with the game and the
            // loop runs on until that is deleted.
            result.won = run.game()->playerManager()->localPlayer()->won.size();
        }
        result.shown = run.cockpit()->messages();
    }
}

TEST(HeadlessGame, CapturingEveryOpponentCharacterWinsTheLevel) {
    HeadlessGame run(withMusic);
    run.start(threeFriends, fourOpponents);
    SpaceManager& world = *run.game()->world();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(world.getEntityByName("ETP_EnemyPodium" + std::to_string(i)), nullptr) << i;
    }
    const Player* opponent = run.game()->playerManager()->opponent();
    ASSERT_NE(opponent, nullptr);
    ASSERT_EQ(opponent->brought.size(), 4U);
    // Only the last opponent pod starts the enemies' arrivals.
    const auto& calls = dynamic_cast<const StandInEnemyManager&>(world.enemyManager()).calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "startSpawning -1"), 1);
    run.runUntil(9.0);
    CaptureRun result;
    captureEverythingAtTen(run, result);
    // The times are whole passes: 10.015625 is 10 + 1/64, and the captures then follow after 38,
    // 38 and 39 passes, about 0.6 s apart. They can be compared exactly only because the step and
    // the seed are fixed.
    EXPECT_EQ(result.captures, (std::vector<double> {10.015625, 10.609375, 11.203125, 11.8125}));
    EXPECT_EQ(result.won, 4U);
    // The cockpit hears of each capture a second later; at the third (12.2) the opponent already
    // holds nothing, since the fourth came at 11.8, so that is when the level is won.
    EXPECT_DOUBLE_EQ(result.over, 12.203125);
    // Gives -1 for a text that was never shown. That fails the check against 12.0, and two missing
    // texts would differ by 0, which fails the check for one second.
    const auto shownAt = [&result](const std::string& text) {
        for (const auto& m : result.shown) {
            if (m.text == text) {
                return m.time;
            }
        }
        return -1.0;
    };
    EXPECT_GT(shownAt("Good job!"), 12.0);
    EXPECT_NEAR(shownAt("You rescued every Dedu!") - shownAt("Good job!"), 1.0, 2 * HeadlessGame::step);
    EXPECT_EQ(run.game(), nullptr) << "the exit 4 s after the end deleted the game";
    EXPECT_EQ(run.owner->gamesEnded(), 1);
}

TEST(HeadlessGame, TheSameCaptureRunTwiceLeavesTheSameTrace) {
    std::vector<std::vector<std::string>> traces;
    for (int round = 0; round < 2; ++round) {
        // Made inside the loop so that the first run is destroyed before the second sets up the
        // shared clock, seed and logs. The trace must be copied out before the round ends, since
        // the next constructor removes the file.
        HeadlessGame run(withMusic);
        run.start(threeFriends, fourOpponents);
        run.runUntil(9.0);
        CaptureRun result;
        captureEverythingAtTen(run, result);
        traces.push_back(run.traceLines());
    }
    // Where they part, when they do: the whole traces are too long to read in a failure.
    const auto [first, second] =
        std::mismatch(traces[0].begin(), traces[0].end(), traces[1].begin(), traces[1].end());
    // std::mismatch stops at the end of the shorter trace, so both iterators must have reached
    // their ends: a trace that merely begins like the other still fails.
    EXPECT_TRUE(first == traces[0].end() && second == traces[1].end())
        << "line " << (first - traces[0].begin()) << ": \"" << (first != traces[0].end() ? *first : "(end)")
        << "\" against \"" << (second != traces[1].end() ? *second : "(end)") << "\"";
}

TEST(HeadlessGame, TheSecondGameOfALevelReadsNoTablesAgain) {
    HeadlessGame run(withMusic);
    run.start(threeFriends);
    run.runUntil(1.0);
    // Ends the game right away instead of waiting for its 190 s to run out. The owner still
    // deletes it after the usual delay, hence the wait up to 10 s.
    run.game()->addTimer(std::make_unique<EndGameWithInfoEv>("GameOverTimerZero", 0, 40), 0, 0);
    run.runUntil([&] { return run.game() == nullptr; }, 10.0);
    ASSERT_EQ(run.game(), nullptr);
    const auto firstTypes = run.cache->graphicHolders().size();
    run.start(threeFriends);
    run.runUntil(1.0);
    const auto lines = run.traceLines();
    // The trace covers both games, as the logs are opened only when the harness is made. One line
    // therefore means that the second start found the level in the cache, which belongs to the
    // harness and outlives each game.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l == "CacheLevel::cacheCurrentLevel"; }),
              1);
    EXPECT_EQ(run.cache->graphicHolders().size(), firstTypes);
    EXPECT_NE(run.game()->world()->getEntityByName("PLAYER:tester Wub #3"), nullptr);
}

TEST(HeadlessGame, APausedGameHoldsItsTimeWhileFramesGoOnAndResumesWithoutAJump) {
    HeadlessGame run(withMusic);
    run.start(threeFriends);
    run.input.add(2.0, "pause", [](HeadlessGame& game) {
        ChangeGameTimerStatus pause(1);
        game.game()->execEvent(pause);
    });
    run.input.add(3.0, "resume", [](HeadlessGame& game) {
        ChangeGameTimerStatus resume(0);
        game.game()->execEvent(resume);
    });
    const auto* surface = dynamic_cast<const NullSurface*>(run.game()->window());
    ASSERT_NE(surface, nullptr);
    // Counts harness time because the game clock stands still. harnessTime() is that of the pass
    // to come, so "<= 2.5" still runs the pass at 2.5, while "< 3.0" below stops just before the
    // resume row is applied.
    while (run.harnessTime() <= 2.5) {
        run.pass();
    }
    const int framesBefore = surface->framesPresented();
    const double held = theClock().time();
    while (run.harnessTime() < 3.0) {
        run.pass();
    }
    EXPECT_EQ(theClock().time(), held) << "the clock stands still while paused";
    EXPECT_GT(surface->framesPresented(), framesBefore) << "frames go on";
    // Runs through the pass at 4.0, the 256th. The 64 passes from 2.0 up to 3.0 added no time,
    // which leaves 192 steps, or 3 s.
    while (run.harnessTime() <= 4.0) {
        run.pass();
    }
    // One second of the harness was paused: the game is a second behind, no more, no less.
    EXPECT_DOUBLE_EQ(theClock().time(), 4.0 - 1.0);
}

// A key of the window's table pressed or released at a harness time.
TEST(HeadlessGame, ArrowsSteerTheShipAndSpaceFiresAtMostEveryThirdOfASecond) {
    HeadlessGame run(withMusic);
    run.start(threeFriends);
    arenatest::playArrowsAndSpace(run);
}

TEST(HeadlessGame, EscapeEndsTheGameOnceAndSaysSo) {
    constexpr int escape = 0x1B;
    HeadlessGame run(withMusic);
    run.start(threeFriends);
    key(run, 4.0, escape, true);
    key(run, 4.1, escape, false);
    // Pressed again while the ended game waits for its exit, to show that a second Escape does not
    // end it twice.
    key(run, 5.0, escape, true);
    std::vector<StandInCockpitViewer::ShownMessage> shown;
    bool inputAfterEscape = true;
    while (run.game() != nullptr && theClock().time() < 9.0) {
        run.pass();
        if (run.game() != nullptr) {
            shown = run.cockpit()->messages();
            if (theClock().time() > 4.0) {
                // Turns false as soon as one pass after 4 s finds input disabled, and stays so. It
                // starts as true, so a run without such a pass fails the test.
                inputAfterEscape = inputAfterEscape && run.game()->inputManager()->inputEnabled();
            }
        }
    }
    EXPECT_FALSE(inputAfterEscape);
    const auto count = [&shown](const std::string& text) {
        return std::count_if(shown.begin(), shown.end(), [&](const auto& m) { return m.text == text; });
    };
    EXPECT_EQ(count("Game over"), 1) << "the second Escape does nothing";
    const auto escaped =
        std::find_if(shown.begin(), shown.end(), [](const auto& m) { return m.text == "You left the game"; });
    // The row due at 4.0 is applied at game time 3.984375, and the message follows 4 s later, at
    // 7.984375.
    ASSERT_NE(escaped, shown.end());
    // The key came before the pass of h 4.0, at the clock of the pass before.
    EXPECT_DOUBLE_EQ(escaped->time, 7.984375);
}

TEST(HeadlessGame, PStopsTheClockAfterItsDelayAndPAgainResumesWithoutAJump) {
    constexpr int p = 0x50;
    HeadlessGame run(withMusic);
    run.start(threeFriends);
    key(run, 4.0, p, true);
    key(run, 4.1, p, false);
    key(run, 6.0, p, true);
    key(run, 6.1, p, false);
    while (run.harnessTime() <= 5.0) {
        run.pass();
    }
    // The key is applied at clock 3.984375; 0.7 s later is 4.684375, and the first pass at or
    // after that is the 300th, at 300/64 = 4.6875.
    EXPECT_DOUBLE_EQ(theClock().time(), 4.6875) << "the clock stops 0.7 s after the key";
    const auto pause = std::find_if(run.cockpit()->messages().begin(), run.cockpit()->messages().end(),
                                    [](const auto& m) { return m.text == "Pause"; });
    ASSERT_NE(pause, run.cockpit()->messages().end());
    EXPECT_DOUBLE_EQ(pause->time, 4.0);
    while (run.harnessTime() <= 6.0) {
        run.pass();
    }
    // The key at 6.0 is applied before that pass, which then moves the clock by a single step. The
    // time spent paused is not made up.
    EXPECT_DOUBLE_EQ(theClock().time(), 4.6875 + HeadlessGame::step) << "resumed where it stood";
    run.pass();
    const auto& ended = run.cockpit()->ended();
    EXPECT_NE(std::find(ended.begin(), ended.end(), "Pause"), ended.end());
    EXPECT_TRUE(run.game()->inputManager()->inputEnabled());
}

TEST(HeadlessGame, EnergiesOfTheCharactersGiveTheTotals) {
    HeadlessGame run;
    run.start(threeFriends);
    // SHIELDENERGY 5, 4, 6 halve to 2 + 2 + 3; WEAPONENERGY 150 + 120 + 180 caps at 3.
    EXPECT_EQ(run.game()->shieldTotal(), 7);
    // 60 + 75 + 55 seconds, the sum that the intro shows as 3 minutes 10.
    EXPECT_EQ(run.game()->timeTotal(), 190);
    EXPECT_FLOAT_EQ(run.game()->weaponFactor(), 3.0f);
    const Player* local = run.game()->playerManager()->localPlayer();
    ASSERT_NE(local, nullptr);
    ASSERT_NE(local->ship, nullptr);
    // The ship's maximum health equals the shield total, so a change to the halving shows up here
    // too.
    EXPECT_EQ(local->ship->maxHealth(), 7);
}

} // namespace
