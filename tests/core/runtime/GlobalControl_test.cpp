/*
 * Exercises a GlobalControl as the root of a tree of event targets: levels, texts, profile values
 * and, above all, how events and timers travel from posting to delivery. SequencedEv objects are
 * posted from the test or from worker threads, wait until root.tick() runs, and end in a Collector
 * that notes them in arrival order. The active module and a FakeGame have separate Collectors,
 * which shows who was reached. The clock and the running game are shared between tests, so the
 * GlobalControlTest fixture resets both. The tables fixture works on files in a temporary folder
 * instead.
 */
#include "core/catalogue/Wubker.h"
#include "core/runtime/Clock.h"
#include "core/runtime/GameRegistry.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "core/tables/DbTable.h"
#include "core/tables/EncryptorDecryptor.h"

#include "support/ScopedProfileFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <atomic>
#include <functional>
#include <map>
#include <thread>
#include <vector>

namespace {

using testsupport::ScopedProfileFolder;

class SequencedEv : public Event {
public:
    SequencedEv(int thread, int sequence) : Event(900, "SequencedEv"), thread(thread), sequence(sequence) {}
    int thread;
    int sequence;
};

// Records every SequencedEv that reaches it.
class Collector : public EventTarget {
public:
    Collector() : EventTarget(nullptr, "Collector") {}
    void execEvent(Event& event) override {
        EventTarget::execEvent(event);
        if (event.getId() == 900) {
            // The cast is unchecked and rests on id 900 belonging to SequencedEv alone, so no
            // other event class here may take that id.
            const auto& e = static_cast<const SequencedEv&>(event);
            received.emplace_back(e.thread, e.sequence);
            // The hook runs after the event is recorded but still inside the delivery, so it can
            // change state, such as the running game, before the next timer of the same pass is
            // looked at.
            if (onReceived) {
                onReceived(e);
            }
        }
    }
    std::vector<std::pair<int, int>> received;
    std::function<void(const SequencedEv&)> onReceived;
};

// Offers no slots, just a root collector. Unless a test also hangs that collector under the
// GlobalControl, whatever it receives came by way of the running game.
class FakeGame : public GameRegistry {
public:
    EventTarget* gameSlot(Receiver) const override { return nullptr; }
    EventTarget& gameRoot() override { return root; }
    Collector root;
};

class GlobalControlTest : public testing::Test {
protected:
    void SetUp() override {
        theClock().reset(0);
        root.setActiveModule(&collector);
    }
    void TearDown() override {
        // Games are locals of the test bodies and are destroyed by now, so the pointer to the last
        // one must not survive into the next test.
        setRunningGame(nullptr);
        theClock().setFixedStep(false, 0);
        theClock().reset(0);
    }
    // Declared before the root because members are built in order and the root's constructor reads
    // the profile.
    ScopedProfileFolder profileFolder;
    GlobalControl root {nullptr};
    Collector collector;
};

} // namespace

TEST_F(GlobalControlTest, ChildOrderAndSlots) {
    std::vector<std::string> names;
    for (const EventTarget* child : root.children()) {
        names.push_back(child->name());
    }
    // The root's own five children come first and the active module last, which is why the next
    // test looks for it with back().
    EXPECT_EQ(names, (std::vector<std::string> {"Wubker", "LocalDb", "Downloader", "C3RIdazuHandler",
                                                "GUIEventTarget", "Collector"}));
    EXPECT_EQ(GlobalControl::current(), &root);
    EXPECT_EQ(root.slot(Receiver::Wubker), root.wubker());
    EXPECT_EQ(root.slot(Receiver::CurrentModule), &collector);
    EXPECT_EQ(root.slot(Receiver::MultiplayerClient), nullptr);
    EXPECT_EQ(root.slot(Receiver::SoundManager), nullptr);
}

TEST_F(GlobalControlTest, SetActiveModuleReplacesTheLastChild) {
    Collector second;
    root.setActiveModule(&second);
    EXPECT_EQ(root.children().back(), &second);
    // The old module must be gone from the list, not merely pushed away from its end.
    EXPECT_EQ(std::count(root.children().begin(), root.children().end(), &collector), 0);
    root.setActiveModule(nullptr);
    EXPECT_EQ(root.currentModule(), nullptr);
    EXPECT_EQ(root.children().size(), 5u);
}

// The results work like two bits: 1 means the highest level is reached, 2 means the first level is
// reached, 0 is in between and 3 is both at once. With a maximum of 3, starting at 1, 'n' gives
// level 2 with result 0, then level 3 with result 1, and a further 'n' stays at 3. With a maximum
// of 1 the single level is first and highest, hence 3 for each operation.
TEST_F(GlobalControlTest, LevelCounters) {
    // Each step: operation, expected result, expected current level.
    struct Step {
        char op;
        int result;
        int current;
    };
    const struct {
        int max;
        std::vector<Step> steps;
    } cases[] = {
        {3, {{'n', 0, 2}, {'n', 1, 3}, {'n', 1, 3}, {'p', 0, 2}, {'p', 2, 1}, {'p', 2, 1}}},
        {1, {{'n', 3, 1}, {'p', 3, 1}, {'s', 3, 1}}},
    };
    for (const auto& c : cases) {
        root.setLevels(1, c.max);
        for (const Step& step : c.steps) {
            const int result = step.op == 'n'   ? root.nextLevel()
                               : step.op == 'p' ? root.previousLevel()
                                                : root.levelStatus();
            EXPECT_EQ(result, step.result) << "max " << c.max << " op " << step.op;
            EXPECT_EQ(root.currentLevel(), step.current) << "max " << c.max << " op " << step.op;
        }
    }
    // The first argument is the current level and the second the highest. Resetting goes to the
    // highest level, 4, and not back to 1.
    root.setLevels(2, 4);
    EXPECT_EQ(root.levelStatus(), 0);
    root.resetCurrentLevel();
    EXPECT_EQ(root.currentLevel(), 4);
}

// An id starting with "1-" gets "L-" and at most ten characters of the name in front, so
// "abcdefghijkl" loses its last two while "abc" is used whole without padding. The id "2-7" comes
// back unchanged.
TEST_F(GlobalControlTest, FormatWubIdForPost) {
    EXPECT_EQ(GlobalControl::formatWubIdForPost("1-7", "abcdefghijkl"), "L-abcdefghij-1-7");
    EXPECT_EQ(GlobalControl::formatWubIdForPost("1-7", "abc"), "L-abc-1-7");
    EXPECT_EQ(GlobalControl::formatWubIdForPost("2-7", "abcdefghijkl"), "2-7");
}

TEST_F(GlobalControlTest, WorkerEventPostedDuringADeliveryArrivesAtTheNextTick) {
    std::thread worker;
    class Trigger : public EventTarget {
    public:
        explicit Trigger(std::function<void()> f) : EventTarget(nullptr, "Trigger"), m_f(std::move(f)) {}
        void execEvent(Event& event) override {
            EventTarget::execEvent(event);
            if (event.getId() == 901) {
                m_f();
            }
        }

    private:
        std::function<void()> m_f;
    } trigger([&] {
        worker = std::thread([&] {
            root.postFromWorker(std::make_unique<SequencedEv>(1, 1));
            root.addTimer(std::make_unique<SequencedEv>(1, 2), 0, 0); // from a worker: handed over too
        });
        // Joining here makes sure both posts have happened before the check below, so an empty
        // list means they were queued, not that the worker was late. It also shows that posting
        // doesn't wait for the running delivery to end, since that would deadlock.
        worker.join();
        EXPECT_TRUE(collector.received.empty()); // never in the middle of the running delivery
    });
    root.addEventTarget(&trigger);
    class GoEv : public Event {
    public:
        GoEv() : Event(901, "GoEv") {}
    } go;
    root.execEvent(go);
    // The end of the delivery doesn't release the queue either; it takes a tick.
    EXPECT_TRUE(collector.received.empty());
    root.tick(); // the posted event is delivered; the timer is put on the list and fires in the pass
    EXPECT_EQ(collector.received, (std::vector<std::pair<int, int>> {{1, 1}, {1, 2}}));
    // The trigger is a local and the root outlives it, so it has to leave the children list first.
    root.removeEventTarget(&trigger);
}

// An event for the running game is tied to the game that runs when it is posted, not when it is
// delivered. Number 2 is posted under the first game and finds the second one running at the tick,
// so neither receives it; number 3 is posted under the second and arrives there.
TEST_F(GlobalControlTest, EventForAGameReachesOnlyThatGame) {
    FakeGame first;
    setRunningGame(&first);
    root.postFromWorker(std::make_unique<SequencedEv>(0, 1), GlobalControl::PostReceiver::RunningGame);
    root.tick();
    EXPECT_EQ(first.root.received.size(), 1u);

    root.postFromWorker(std::make_unique<SequencedEv>(0, 2), GlobalControl::PostReceiver::RunningGame);
    FakeGame second; // the first game ended and a new one started before the next tick
    setRunningGame(&second);
    root.postFromWorker(std::make_unique<SequencedEv>(0, 3), GlobalControl::PostReceiver::RunningGame);
    root.tick();
    EXPECT_EQ(first.root.received.size(), 1u);
    EXPECT_EQ(second.root.received, (std::vector<std::pair<int, int>> {{0, 3}}));

    setRunningGame(nullptr);
    root.postFromWorker(std::make_unique<SequencedEv>(0, 4), GlobalControl::PostReceiver::RunningGame);
    root.tick(); // no game: dropped (and freed; the sanitizer build checks)
    // Without a game the event doesn't fall back to the root, or the active module would have
    // recorded it.
    EXPECT_TRUE(collector.received.empty());
}

TEST_F(GlobalControlTest, ManyWorkersPostingWhileTheInterfaceTicks) {
    constexpr int threads = 4;
    constexpr int perThread = 10000;
    std::atomic<int> done {0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // The thread number is captured by value because the loop goes on changing it; the rest is
        // captured by reference and outlives the workers, which are joined below.
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                // Even numbers go the direct way and odd ones through timers, so both ways are
                // under load at once and the parity later tells which way an event took.
                if (i % 2 == 0) {
                    root.postFromWorker(std::make_unique<SequencedEv>(t, i));
                } else {
                    root.addTimer(std::make_unique<SequencedEv>(t, i), 0, 0);
                }
            }
            ++done;
        });
    }
    while (done.load() < threads) {
        root.tick();
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    // Events posted after the last tick of the loop may still be waiting. With the workers joined
    // no more can come, so these ticks empty the queue.
    root.tick();
    root.tick();

    // Every event exactly once; each thread's direct deliveries in posting order, and likewise
    // its timers (direct deliveries of a tick come before that tick's timer pass).
    ASSERT_EQ(collector.received.size(), static_cast<std::size_t>(threads * perThread));
    // Each thread's direct events must arrive as 0, 2, 4 and its timers as 1, 3, 5, hence the
    // starts 0 and 1 and the step of 2. An arrival order of 0, 2, 1, 3 passes, while 2 before 0
    // fails. Together with the total of 40000 this rules out both losses and duplicates.
    std::vector<int> nextDirect(threads, 0);
    std::vector<int> nextTimer(threads, 1);
    for (const auto& [thread, sequence] : collector.received) {
        std::vector<int>& next = sequence % 2 == 0 ? nextDirect : nextTimer;
        ASSERT_EQ(sequence, next[static_cast<std::size_t>(thread)]) << "thread " << thread;
        next[static_cast<std::size_t>(thread)] += 2;
    }
}

// The values are written before any root is built, because the constructor picks them up. Level 2
// has an entry and gives 77, while levels 0 and 4 have none and give the defaults 15 and 400. The
// AgentOnly start takes its install path from the other key and leaves threshold 0 at 0 instead of
// 15. The separate blocks keep the two roots from existing at the same time.
TEST(GlobalControlProfile, PathsAndThresholdsFromTheProfile) {
    const ScopedProfileFolder folder;
    platform::Profile profile = folder.profile();
    ASSERT_TRUE(profile.writeString("InstallUS", "QuorvanaPath", "/opt/dedu"));
    ASSERT_TRUE(profile.writeString("InstallUS", "3rIdazuPath", "/opt/agent"));
    ASSERT_TRUE(profile.writeString("InstallUS", "level2", "77"));
    {
        GlobalControl hub(nullptr);
        EXPECT_EQ(hub.installPath(), "/opt/dedu");
        EXPECT_EQ(hub.dataPath(), "/opt/dedu");
        EXPECT_EQ(hub.localServerDataPath(), ".");
        EXPECT_EQ(hub.levelThreshold(0), 15);
        EXPECT_EQ(hub.levelThreshold(2), 77);
        EXPECT_EQ(hub.levelThreshold(4), 400);
    }
    {
        GlobalControl agent(nullptr, {}, GlobalControl::StartMode::AgentOnly);
        EXPECT_EQ(agent.installPath(), "/opt/agent");
        EXPECT_EQ(agent.levelThreshold(0), 0);
        agent.writeProfileString("InstallUS", "Language", "HEBREW");
        // Section and key are found although their case differs from the one they were written
        // with.
        EXPECT_EQ(agent.getProfileString("installus", "language", ""), "HEBREW");
    }
}

// Unlike postFromWorker, which takes the game running at the time of the post, a link keeps the
// game that ran when workerLink() was called. The same link can also address the root, which is
// the receiver when none is named.
TEST_F(GlobalControlTest, AWorkerLinkNamesTheGameOfItsMaking) {
    FakeGame first;
    setRunningGame(&first);
    const GlobalControl::WorkerLink link = root.workerLink();
    link.post(std::make_unique<SequencedEv>(0, 1), GlobalControl::PostReceiver::RunningGame);
    link.post(std::make_unique<SequencedEv>(0, 2));
    root.tick();
    EXPECT_EQ(first.root.received, (std::vector<std::pair<int, int>> {{0, 1}}));
    EXPECT_EQ(collector.received, (std::vector<std::pair<int, int>> {{0, 2}}));

    // A game that started after the link was made hears nothing of it.
    FakeGame second;
    setRunningGame(&second);
    link.post(std::make_unique<SequencedEv>(0, 3), GlobalControl::PostReceiver::RunningGame);
    root.tick();
    EXPECT_TRUE(second.root.received.empty());
}

TEST(GlobalControlLifetime, AWorkerLinkOutlivesItsRootHarmlessly) {
    const ScopedProfileFolder folder;
    auto root = std::make_unique<GlobalControl>(nullptr);
    const GlobalControl::WorkerLink link = root->workerLink();
    // The link must notice by itself that the root is gone, since the post below has nothing left
    // to deliver to.
    root.reset();
    link.post(std::make_unique<SequencedEv>(0, 0)); // dropped and freed
}

// No tick runs between posting and reset, so both the plain event and the one with timer values
// are still queued when the root is destroyed.
TEST(GlobalControlLifetime, UndeliveredWorkerEventsAreFreedWithTheRoot) {
    const ScopedProfileFolder folder;
    auto root = std::make_unique<GlobalControl>(nullptr);
    root->postFromWorker(std::make_unique<SequencedEv>(0, 0));
    root->postFromWorker(std::make_unique<SequencedEv>(0, 1), GlobalControl::PostReceiver::Root, 5.0, 1.0);
    root.reset(); // the sanitizer build reports a leak if the queue were not freed
    EXPECT_EQ(GlobalControl::current(), nullptr);
}

namespace {

constexpr char tablesSchema[] = "[TEXTSTRING]\nCol1=SUBJECT Text\nCol2=STRINGTEXT Text\n\n"
                                "[GENERALPARAMS]\nCol1=PARAM Text\nCol2=VALUE Text\n";

// A root whose data folder holds the text and parameter tables.
class GlobalControlTablesTest : public testing::Test {
protected:
    GlobalControlTablesTest() {
        testsupport::writeFile(data.file("schema.ini"), tablesSchema);
        // A key is the text's id followed by the language, compared without regard to case, so the
        // last two rows share one key. In the text "^" stands for a line break and "#" for a
        // comma: "A^B#C" is read as "A\nB,C".
        testsupport::writeFile(data.file("TEXTSTRING"), "SUBJECT,STRINGTEXT\r\n"
                                                        "\"WubsNameEnglish\",\"A^B#C\"\r\n"
                                                        "\"OnlyHebrewHEBREW\",\"x\"\r\n"
                                                        "\"twiceEnglish\",\"first\"\r\n"
                                                        "\"TWICEENGLISH\",\"second\"\r\n");
        root.setPaths(data.path().string(), data.path().string());
    }
    void writeParams(const std::string& rows) {
        const std::string path = data.file("GENERALPARAMS");
        testsupport::writeFile(path, "PARAM,VALUE\r\n" + rows);
        // The scrambled copy is what a restore brings back.
        EncryptorDecryptor(path, EncryptorDecryptor::copyPath(path)).encrypt();
    }
    // Reads the table file through a fresh DbTable rather than asking the root, so it shows what
    // was really stored and not what the root remembers.
    std::string storedLevel() {
        DbTable table("GENERALPARAMS", data.path().string());
        table.selectWhere("PARAM", "CURRENTLEVEL");
        return table.fetchNext() ? table.getField("VALUE") : "(none)";
    }

    ScopedProfileFolder profileFolder;
    testsupport::TempDir data;
    GlobalControl root {nullptr};
};

} // namespace

TEST_F(GlobalControlTablesTest, TextsByIdAndLanguage) {
    class LoadDbEv : public Event {
    public:
        LoadDbEv() : Event(static_cast<int>(EventId::LoadDbEv), "LoadDbEv") {}
    } load;
    root.execEvent(load); // the root loads the text table on LoadDbEv

    EXPECT_EQ(root.getText("WUBSNAME"), "A\nB,C");
    EXPECT_EQ(root.getText("wubsname"), "A\nB,C");
    EXPECT_EQ(root.getText("OnlyHebrew"), "");
    EXPECT_EQ(root.getText("twice"), "second"); // a later row with the same key wins
    EXPECT_EQ(root.getText("missing"), "");
    // The language is applied at lookup: the Hebrew row is found without loading the table again.
    root.setLanguage("HEBREW");
    EXPECT_EQ(root.getText("OnlyHebrew"), "x");
}

// Reading the table sets the highest level and leaves the current one at 1. A restore overwrites
// the plain table with its scrambled copy, so if setCurrentLevel(5) wrote the plain file alone,
// the last check would find 4 again.
TEST_F(GlobalControlTablesTest, CurrentLevelIsReadAndStored) {
    writeParams("\"CURRENTLEVEL\",\"4\"\r\n\"OTHER\",\"9\"\r\n");
    root.readCurrentLevel();
    EXPECT_EQ(root.maxLevel(), 4);

    root.setCurrentLevel(2); // not above the highest level: nothing changes
    EXPECT_EQ(storedLevel(), "4");
    EXPECT_EQ(root.currentLevel(), 1);

    root.setCurrentLevel(5);
    EXPECT_EQ(storedLevel(), "5");
    EXPECT_EQ(root.currentLevel(), 5);
    EXPECT_EQ(root.maxLevel(), 5);

    // The scrambled copy was rewritten too: a restore keeps the new level.
    root.decryptTable("GENERALPARAMS");
    EXPECT_EQ(storedLevel(), "5");
}

// setCurrentLevel ignores a level that isn't above the highest, so going down needs
// storeLowerLevel. It lowers the stored, the current and the highest level together, here from 3
// to 2, and the final read shows that the restored table agrees.
TEST_F(GlobalControlTablesTest, ALowerLevelIsStoredOverAHigherOne) {
    writeParams("\"CURRENTLEVEL\",\"3\"\r\n");
    root.readCurrentLevel();
    root.resetCurrentLevel();
    root.storeLowerLevel(2);
    EXPECT_EQ(storedLevel(), "2");
    EXPECT_EQ(root.currentLevel(), 2);
    EXPECT_EQ(root.maxLevel(), 2);
    root.decryptTable("GENERALPARAMS");
    EXPECT_EQ(storedLevel(), "2");
    root.readCurrentLevel();
    EXPECT_EQ(root.maxLevel(), 2);
}

TEST_F(GlobalControlTablesTest, MissingCurrentLevelRowThrowsTheLocatedText) {
    writeParams("\"OTHER\",\"9\"\r\n");
    try {
        root.readCurrentLevel();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.text(), "Error at GlobalControl/487:CURRENTLEVEL missing from GENERALPARAMS");
    }
}

// The clock stands at 40 and the timers are due at 42. When it is reset to 0, timers outside the
// game must become due at 2, keeping their 2 s, while the game's own stay at 42 and don't fire
// here.
TEST_F(GlobalControlTest, TimersOutsideTheGameKeepTheirDelayAcrossTheGamesReset) {
    theClock().setFixedStep(true, 0.5);
    theClock().reset(40);
    theClock().start();
    // The clock time at which each sequence number first arrived anywhere.
    std::map<int, double> firstSeen;
    // emplace leaves an existing entry alone, so a later arrival of the same number can't replace
    // the first time.
    const auto see = [&](const SequencedEv& e) { firstSeen.emplace(e.sequence, theClock().time()); };
    collector.onReceived = see;
    Collector other;
    // Moving its timer once per parent would take 42 to 2 and then to -38, and it would fire at
    // the first tick, at 0.5.
    Collector shared; // hangs in two children lists: its timers move once
    other.onReceived = see;
    shared.onReceived = see;
    root.addEventTarget(&other);
    root.addEventTarget(&shared);
    other.addEventTarget(&shared);
    FakeGame game;
    game.root.onReceived = see;
    root.addEventTarget(&game.root);
    // Has to come before addGameTimer, which refuses a timer when no game runs, and before the
    // reset, which must know whose timers to leave alone.
    setRunningGame(&game);

    // Each due 2 s ahead.
    root.addTimer(std::make_unique<SequencedEv>(0, 1), 42, 0);
    collector.addTimer(std::make_unique<SequencedEv>(0, 2), 42, 0);
    shared.addTimer(std::make_unique<SequencedEv>(0, 3), 42, 0);
    // The game's own, on its tree and on the root's list, are left to the game.
    game.root.addTimer(std::make_unique<SequencedEv>(0, 4), 42, 0);
    root.addGameTimer(std::make_unique<SequencedEv>(0, 5), 42, 0);

    theClock().reset(0); // the game loads
    theClock().start();
    // Steps of 0.5 s bring the clock to 2.0 at the fourth update, so the checks at 0, 0.5, 1.0 and
    // 1.5 must still find nothing.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(firstSeen.empty()) << "at " << theClock().time();
        theClock().update();
        root.tick();
    }
    EXPECT_EQ(firstSeen, (std::map<int, double> {{1, 2.0}, {2, 2.0}, {3, 2.0}}));
    // One timer is left on the game's tree and one on the root's list: numbers 4 and 5, still
    // waiting.
    EXPECT_EQ(game.root.timerCount(), 1u);
    EXPECT_EQ(root.timerCount(), 1u);
    root.removeEventTarget(&game.root);
    root.removeEventTarget(&shared);
    root.removeEventTarget(&other);
}

// Number 0 is a plain timer and number 1 belongs to the game; both are due at once and fire in
// this order. The last case shows that the game is checked when its timer's turn comes, not once
// at the start of the pass.
TEST_F(GlobalControlTest, GameTimersOnTheRootAreDroppedOnceTheirGameEnds) {
    FakeGame game;
    FakeGame next;
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        std::vector<std::pair<int, int>> delivered;
    } cases[] = {
        {"the game still runs", [] {}, {{0, 0}, {0, 1}}},
        {"the game ended", [] { setRunningGame(nullptr); }, {{0, 0}}},
        {"another game runs", [&] { setRunningGame(&next); }, {{0, 0}}},
        // The plain timer before it ends the game in the same pass.
        {"ended by an earlier timer",
         [&] {
             collector.onReceived = [](const SequencedEv& e) {
                 if (e.sequence == 0) {
                     setRunningGame(nullptr);
                 }
             };
         },
         {{0, 0}}},
    };
    for (const auto& c : cases) {
        collector.received.clear();
        // The collector serves all cases, so a hook set by one must not act in another.
        collector.onReceived = nullptr;
        setRunningGame(&game);
        root.addTimer(std::make_unique<SequencedEv>(0, 0), 0, 0);
        EXPECT_NE(root.addGameTimer(std::make_unique<SequencedEv>(0, 1), 0, 0), 0) << c.what;
        // Runs after both timers are on the list and before the tick, so number 1 already belongs
        // to the first game whatever happens here.
        c.meanwhile();
        root.tick();
        EXPECT_EQ(collector.received, c.delivered) << c.what;
        EXPECT_EQ(root.timerCount(), 0u) << c.what; // dropped ones are freed too
    }

    setRunningGame(nullptr);
    EXPECT_EQ(root.addGameTimer(std::make_unique<SequencedEv>(0, 2), 0, 0), 0); // no game to belong to
    EXPECT_EQ(root.timerCount(), 0u);
}
