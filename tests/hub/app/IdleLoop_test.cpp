/*
 * Drives the idle loop one pass at a time against a real control root whose agent and GUI targets
 * are probes. The fixture builds the root, steps the clock by a fixed 0.5 and supplies hooks that
 * record sleeps, renders, boxes and the exit code instead of performing them. A test then makes a
 * tick or a game frame succeed, fail or re-enter the loop, calls onIdle() or gameIdlePass(), and
 * reads the counters. The root, clock and running game are global, so they must be set before a
 * pass and cleared before their owners go.
 */
#include "hub/app/IdleLoop.h"

#include "core/events/ErrorEv.h"

#include "core/runtime/Clock.h"
#include "core/runtime/GameRegistry.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "platform/MessageBox.h"

#include "support/MessageBoxAnswers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace {

// A target whose handler or tick does what the test needs.
class Probe : public EventTarget {
public:
    explicit Probe(std::string name) : EventTarget(nullptr, std::move(name)) {}
    // The count rises before anything can throw, so a failing tick is counted as well. The base
    // tick also runs first, which means a throw comes only after the inherited work is done.
    bool tick() override {
        ++ticks;
        EventTarget::tick();
        if (throwOnTick) {
            throwOnTick();
        }
        return tickResult;
    }
    // Ids are kept in order of arrival as plain ints, so tests look for one by casting the EventId
    // value to int.
    void execEvent(Event& event) override {
        EventTarget::execEvent(event);
        seen.push_back(event.getId());
    }
    int ticks {0};
    bool tickResult {true};
    std::function<void()> throwOnTick;
    std::vector<int> seen;
};

class FakeGame : public GameRegistry {
public:
    EventTarget* gameSlot(Receiver) const override { return nullptr; }
    EventTarget& gameRoot() override { return root; }
    // Counts the frame before running onFrame, so a frame that throws still shows up in fixes.
    void fixFrameData() override {
        ++fixes;
        if (onFrame) {
            onFrame();
        }
    }
    Probe root {"game"};
    std::function<void()> onFrame;
    int fixes {0};
};

struct Recorded {
    int sleeps {0};
    int renders {0};
    std::vector<std::string> boxes;
    std::vector<std::string> skinnedBoxes;
    // Stays -1 until the exit hook is called, which keeps "never asked to exit" apart from every
    // code the tests expect.
    int exitCode {-1};
};

class IdleLoopTest : public testing::Test {
protected:
    // The order matters: the profile folder is in the environment before the root is built, and
    // the clock has its fixed step before it starts. With that step one clock update gives exactly
    // 0.5, so times can be compared without a tolerance.
    IdleLoopTest() {
        ::setenv("DEDU_CONFIG_HOME", profile.path().c_str(), 1);
        GlobalControlComponents components;
        // The returned unique_ptr hands the probe over, and the fixture keeps only a borrowed
        // pointer. agents and gui must therefore not be used once the root has been reset.
        components.agentHandler = [this](GlobalControl&) {
            auto probe = std::make_unique<Probe>("C3RIdazuHandler");
            agents = probe.get();
            return probe;
        };
        components.guiEventTarget = [this](GlobalControl&) {
            auto probe = std::make_unique<Probe>("GUIEventTarget");
            gui = probe.get();
            return probe;
        };
        root = std::make_unique<GlobalControl>(nullptr, components);
        theClock().reset(0);
        theClock().setFixedStep(true, 0.5);
        theClock().start();
    }
    ~IdleLoopTest() override {
        // A test's FakeGame is a local variable and is already gone here, so its registration is
        // dropped before the root is torn down.
        setRunningGame(nullptr);
        root.reset();
        theClock().setFixedStep(false, 0);
        theClock().reset(0);
        ::unsetenv("DEDU_CONFIG_HOME");
    }
    // Without recordBoxes, error boxes go to the program's message box.
    IdleLoop loop(bool agentOnly = false, bool recordBoxes = true) {
        IdleLoop::Hooks hooks;
        hooks.sleep = [this](std::chrono::milliseconds d) {
            // Checks the requested duration without waiting for it, so passes take no real time.
            EXPECT_EQ(d, IdleLoop::hubRest);
            ++recorded.sleeps;
        };
        hooks.renderActiveView = [this] { ++recorded.renders; };
        if (recordBoxes) {
            hooks.showError = [this](const std::string& text, const std::string&) {
                recorded.boxes.push_back(text);
            };
        }
        hooks.showSkinnedError = [this](const std::string& text, const std::string&) {
            recorded.skinnedBoxes.push_back(text);
        };
        // Only records the code and returns, so a test can go on and inspect the loop after it
        // asked to end the program.
        hooks.exitProgram = [this](int code) { recorded.exitCode = code; };
        return IdleLoop(agentOnly, hooks);
    }

    testsupport::TempDir profile;
    std::unique_ptr<GlobalControl> root;
    Probe* agents {nullptr};
    Probe* gui {nullptr};
    Recorded recorded;
};

} // namespace

TEST_F(IdleLoopTest, HubPassRestsUpdatesTicksAndDraws) {
    IdleLoop idle = loop();
    EXPECT_TRUE(idle.onIdle());
    EXPECT_EQ(recorded.sleeps, 1);
    // A hub pass moves the clock by a single fixed step, from 0 to 0.5.
    EXPECT_EQ(theClock().time(), 0.5);
    EXPECT_EQ(recorded.renders, 1);
    EXPECT_EQ(agents->ticks, 2);       // once through the root, once directly
    EXPECT_FALSE(idle.gameIdlePass()); // no game: nothing
    EXPECT_EQ(agents->ticks, 2);
}

TEST_F(IdleLoopTest, AgentOnlyPassAnswersWithTheAgentsTick) {
    IdleLoop idle = loop(true);
    // The loop normally answers true; a false tick shows that the result of an agent-only pass
    // comes from the agents.
    agents->tickResult = false;
    EXPECT_FALSE(idle.onIdle());
    EXPECT_EQ(recorded.renders, 0);
}

TEST_F(IdleLoopTest, RunningGameGetsItsFrameWithoutRest) {
    FakeGame game;
    setRunningGame(&game);
    IdleLoop idle = loop();
    EXPECT_TRUE(idle.onIdle());
    EXPECT_EQ(game.fixes, 1);
    EXPECT_EQ(recorded.sleeps, 0);
    EXPECT_EQ(recorded.renders, 0);
    EXPECT_EQ(theClock().time(), 0.0); // the game moves its own clock
    EXPECT_EQ(agents->ticks, 1);       // through the root only
    EXPECT_TRUE(idle.gameIdlePass());  // the same pass, called alone
    EXPECT_EQ(game.fixes, 2);
    EXPECT_EQ(agents->ticks, 2);
}

// Codes choose the reaction: a lost or busy surface passes silently, outOfResources shows the
// skinned box and sends ExitGameEv to the GUI target, and code 1 shows the plain box. None of them
// counts as an unexpected error.
TEST_F(IdleLoopTest, ExceptionsByCode) {
    const struct {
        std::uint32_t code;
        std::size_t boxes;
        std::size_t skinned;
        bool exitGameSent;
    } cases[] = {
        {IdleLoop::surfaceLost, 0, 0, false},
        {IdleLoop::surfaceBusy, 0, 0, false},
        {IdleLoop::outOfResources, 0, 1, true},
        {1, 1, 0, false},
    };
    for (const auto& c : cases) {
        // The fixture is shared by all rows, so what the previous row recorded has to be dropped
        // first.
        recorded = {};
        gui->seen.clear();
        IdleLoop idle = loop();
        // The probe throws on each tick, yet code 1 expects one box: the first throw ends the pass
        // before the agents' second, direct tick.
        agents->throwOnTick = [&] { throw Exception("boom", static_cast<std::int32_t>(c.code)); };
        EXPECT_TRUE(idle.onIdle());
        EXPECT_EQ(recorded.boxes.size(), c.boxes) << std::hex << c.code;
        EXPECT_EQ(recorded.skinnedBoxes.size(), c.skinned) << std::hex << c.code;
        const bool exitGameSent = std::find(gui->seen.begin(), gui->seen.end(),
                                            static_cast<int>(EventId::ExitGameEv)) != gui->seen.end();
        EXPECT_EQ(exitGameSent, c.exitGameSent) << std::hex << c.code;
        EXPECT_EQ(idle.unexpectedErrors(), 0);
    }
}

TEST_F(IdleLoopTest, SecondUnexpectedErrorEndsTheProgramWithAFailureCode) {
    IdleLoop idle = loop();
    // A standard exception is neither an Exception nor an ErrorEv, so it falls under the
    // unexpected errors that are counted towards ending the program.
    agents->throwOnTick = [] { throw std::runtime_error("not ours"); };
    EXPECT_TRUE(idle.onIdle());
    EXPECT_EQ(recorded.exitCode, -1); // the first is logged and the program goes on
    EXPECT_TRUE(idle.onIdle());
    EXPECT_EQ(recorded.exitCode, 1);
}

TEST_F(IdleLoopTest, ErrorEventsAreShownOnceEachAndNeverEndTheProgram) {
    IdleLoop idle = loop();
    agents->throwOnTick = [] { throw ErrorEv("Bad package", "no DEDU section"); };
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(idle.onIdle());
    }
    // The box text joins both parts of the event with ". Log Desc:". Three failing passes give
    // three equal boxes, without the count that ends the program for other errors.
    EXPECT_EQ(recorded.boxes, std::vector<std::string>(3, "Bad package. Log Desc:no DEDU section"));
    EXPECT_EQ(idle.unexpectedErrors(), 0);
    EXPECT_EQ(recorded.exitCode, -1);
}

TEST(IdleLoopWithoutRoot, OnlyRestsAndMovesTheClock) {
    // Uses no fixture, so there must be no root left over from an earlier test; otherwise the pass
    // would tick and draw.
    ASSERT_EQ(GlobalControl::current(), nullptr);
    int sleeps = 0;
    IdleLoop::Hooks hooks;
    hooks.sleep = [&](std::chrono::milliseconds) { ++sleeps; };
    int renders = 0;
    hooks.renderActiveView = [&] { ++renders; };
    IdleLoop idle(false, hooks);
    EXPECT_TRUE(idle.onIdle());
    EXPECT_EQ(sleeps, 1);
    EXPECT_EQ(renders, 0);
}

// Traced for "EEOEEE": two boxes, a reset by the good frame, then three more boxes, so 5 and no
// exit. In "EEEE" the fourth failure shows no box and sends ExitGameEv instead.
TEST_F(IdleLoopTest, AFrameErrorShownThreeTimesInARowEndsTheGameTheFourthTime) {
    // E: the pass's frame fails; O: it succeeds.
    const struct {
        const char* passes;
        std::size_t boxes;
        long exitGames;
    } cases[] = {
        {"EEE", 3, 0}, {"EEEE", 3, 1}, {"EEOEEE", 5, 0}, // a good frame starts the count again
    };
    for (const auto& c : cases) {
        gui->seen.clear();
        FakeGame game;
        setRunningGame(&game);
        const testsupport::MessageBoxAnswers answers(platform::MessageBoxResult::Ok);
        // Without the recording hook, the boxes go through the platform message box, where answers
        // collects them.
        IdleLoop idle = loop(false, false);
        for (const char* pass = c.passes; *pass != '\0'; ++pass) {
            // fail is captured by value, so the frame keeps this pass's outcome and does not
            // depend on the moving pass pointer.
            game.onFrame = [fail = *pass == 'E'] {
                if (fail) {
                    throw Exception("frame failed", 1);
                }
            };
            EXPECT_TRUE(idle.onIdle());
        }
        EXPECT_EQ(answers.asked().size(), c.boxes) << c.passes;
        for (const platform::MessageBoxRequest& box : answers.asked()) {
            EXPECT_EQ(box.text, "frame failed");
            EXPECT_EQ(box.icon, platform::MessageBoxIcon::Error);
        }
        EXPECT_EQ(std::count(gui->seen.begin(), gui->seen.end(), static_cast<int>(EventId::ExitGameEv)),
                  c.exitGames)
            << c.passes;
        // The game dies at the end of this iteration, so it must not stay registered.
        setRunningGame(nullptr);
    }
}

// A message box runs its own event loop while the failed pass is still on the stack. Calls made
// from there must answer false and do no work, both in the hub and with a game running.
TEST_F(IdleLoopTest, NoPassRunsInsideAnotherWhileItsBoxIsOpen) {
    for (const bool withGame : {false, true}) {
        FakeGame game;
        setRunningGame(withGame ? &game : nullptr);
        IdleLoop idle = loop(false, false);
        // The flag lives inside the lambda, and std::exchange clears it before the throw. The copy
        // stored in the target therefore fails on its first call and succeeds afterwards.
        const auto failOnce = [first = true]() mutable {
            if (std::exchange(first, false)) {
                throw Exception("failed once", 1);
            }
        };
        if (withGame) {
            game.onFrame = failOnce;
        } else {
            agents->throwOnTick = failOnce;
        }
        // The box's own loop fires idle and timer events, which ask for passes.
        std::vector<bool> nestedAnswers;
        int boxes = 0;
        const platform::MessageBoxHandler previous =
            platform::setMessageBoxHandler([&](const platform::MessageBoxRequest&) {
                ++boxes;
                const int fixes = game.fixes;
                const int ticks = agents->ticks;
                nestedAnswers = {idle.onIdle(), idle.onIdle(false), idle.gameIdlePass()};
                EXPECT_EQ(game.fixes, fixes);
                EXPECT_EQ(agents->ticks, ticks);
                return platform::MessageBoxResult::Ok;
            });
        EXPECT_TRUE(idle.onIdle());
        // The handler refers to locals of this iteration, so the previous one is put back before
        // they go out of scope.
        platform::setMessageBoxHandler(previous);
        EXPECT_EQ(boxes, 1) << withGame;
        EXPECT_EQ(nestedAnswers, std::vector<bool>(3, false)) << withGame;

        // The error left no pass behind: the next one runs.
        const int ticks = agents->ticks;
        EXPECT_TRUE(idle.onIdle());
        // Compared with greater-than because a hub pass ticks the agents twice and a game pass
        // once.
        EXPECT_GT(agents->ticks, ticks) << withGame;
        agents->throwOnTick = nullptr;
        setRunningGame(nullptr);
    }
}

TEST_F(IdleLoopTest, APassHoldKeepsGameFramesOutUntilItEnds) {
    FakeGame game;
    setRunningGame(&game);
    IdleLoop idle = loop();
    {
        // A hold refuses passes just as a running pass does: both entry points answer false and
        // the game gets no frame.
        const IdleLoop::PassHold hold(idle);
        EXPECT_FALSE(idle.onIdle());
        EXPECT_FALSE(idle.gameIdlePass());
        {
            // Held twice, the inner hold's end does not release the outer one.
            const IdleLoop::PassHold inner(idle);
        }
        EXPECT_FALSE(idle.gameIdlePass());
        EXPECT_EQ(game.fixes, 0);
    }
    EXPECT_TRUE(idle.gameIdlePass());
    EXPECT_EQ(game.fixes, 1);
    setRunningGame(nullptr);
}
