/*
 * Checks in which order a tree of targets delivers an event, when timers fire, and that both keep
 * working when handlers add, remove or destroy targets and timers on the way. Recorders write
 * their names to one shared log after their base delivery returns, so the log shows the order in
 * which handlers ran. The fixture sets the shared clock to exact times, so each test decides which
 * timers are due before it calls tick().
 */
#include "core/events/EventTarget.h"
#include "core/runtime/Clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

class NamedEv : public Event {
public:
    explicit NamedEv(int id = 42) : Event(id, "NamedEv") {}
    void execute() override { ++executions; }
    int executions {0};
};

// Records, in one shared log, each time its own handler runs.
class Recorder : public EventTarget {
public:
    // The recorder links itself into the parent, so the order in which a test declares recorders
    // is the order of the children. The log is held by reference and must outlive the recorder;
    // the fixture's member does.
    Recorder(EventTarget* parent, const std::string& name, std::vector<std::string>& log)
        : EventTarget(parent, name), m_log(log) {
        if (parent) {
            parent->addEventTarget(this);
        }
    }
    // The name is logged after the base call, hence after everything below this target, and before
    // onEvent, which may destroy other targets.
    void execEvent(Event& event) override {
        EventTarget::execEvent(event);
        m_log.push_back(name());
        if (onEvent) {
            onEvent(event);
        }
    }
    std::function<void(Event&)> onEvent;

private:
    std::vector<std::string>& m_log;
};

class EventTargetTest : public testing::Test {
protected:
    void SetUp() override { setTime(0); }
    // Jumps straight to t with the fixed step off, so time stands still between calls and several
    // ticks can be run at the same moment.
    static void setTime(double t) {
        theClock().reset(t);
        theClock().setFixedStep(false, 0);
    }
    std::vector<std::string> log;
};

} // namespace

TEST_F(EventTargetTest, LeafRunsExecuteAndItsOwnHandler) {
    Recorder leaf(nullptr, "leaf", log);
    NamedEv event;
    leaf.execEvent(event);
    EXPECT_EQ(log, std::vector<std::string> {"leaf"});
    EXPECT_EQ(event.executions, 1);
    EXPECT_TRUE(leaf.tick());
}

// The walk goes root, a, a1 before any handler runs; a1 logs first, then a, then b, and root last.
TEST_F(EventTargetTest, DeliveryIsDepthFirstChildrenBeforeParent) {
    Recorder root(nullptr, "root", log);
    Recorder a(&root, "a", log);
    Recorder a1(&a, "a1", log);
    Recorder b(&root, "b", log);
    NamedEv event;
    root.execEvent(event);
    EXPECT_EQ(log, (std::vector<std::string> {"a1", "a", "b", "root"}));
    EXPECT_EQ(event.hopBudget(), Event::unlimitedHops);
}

// Direct children cost nothing, and each level below them costs one hop. Budget 0 reaches a and b,
// budget 1 also a1 but not a11, and -1 stops before the children, leaving only root's own handler.
TEST_F(EventTargetTest, HopBudgetLimitsDepth) {
    const struct {
        int budget;
        std::vector<std::string> reached;
    } cases[] = {
        {0, {"a", "b", "root"}},
        {1, {"a1", "a", "b", "root"}},
        {-1, {"root"}},
    };
    for (const auto& c : cases) {
        log.clear();
        Recorder root(nullptr, "root", log);
        Recorder a(&root, "a", log);
        Recorder a1(&a, "a1", log);
        Recorder a11(&a1, "a11", log);
        Recorder b(&root, "b", log);
        NamedEv event;
        event.setHopBudget(c.budget);
        root.execEvent(event);
        EXPECT_EQ(log, c.reached) << "budget " << c.budget;
        // The budget is back at its starting value after the delivery, so spending hops in one
        // branch does not shorten the next, and the event can be delivered again.
        EXPECT_EQ(event.hopBudget(), c.budget);
    }
}

TEST_F(EventTargetTest, ExplicitTargetsReplaceTheChildren) {
    Recorder root(nullptr, "root", log);
    Recorder child(&root, "child", log);
    Recorder elsewhere(nullptr, "elsewhere", log);
    Recorder below(&elsewhere, "below", log);

    NamedEv event;
    event.addTarget(nullptr); // an empty registry slot is skipped
    event.addTarget(&elsewhere);
    // The child is left out because the event has receivers of its own. The receiver passes the
    // event on to its own child, and root still runs its handler last.
    root.execEvent(event);
    EXPECT_EQ(log, (std::vector<std::string> {"below", "elsewhere", "root"}));
    EXPECT_TRUE(event.routed());

    log.clear();
    NamedEv shallow;
    shallow.addTarget(&elsewhere);
    // An explicit receiver counts like a direct child: budget 0 still reaches elsewhere but not
    // below.
    shallow.setHopBudget(0);
    root.execEvent(shallow);
    EXPECT_EQ(log, (std::vector<std::string> {"elsewhere", "root"}));
}

TEST_F(EventTargetTest, SendRunsExecuteOnce) {
    NamedEv event;
    event.send();
    event.send();
    EXPECT_EQ(event.executions, 1);
    EXPECT_FALSE(event.routed());
}

// Ids count up from 1. The fired one-shot is gone, so its id can't be killed any more, while the
// timer due at 99 is the one still counted.
TEST_F(EventTargetTest, OneShotAtZeroFiresAtNextTickAndIsGone) {
    Recorder target(nullptr, "t", log);
    const int id = target.addTimer(std::make_unique<NamedEv>(), 0, 0);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(target.addTimer(std::make_unique<NamedEv>(), 99, 0), 2);
    target.tick();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(target.killTimer(id, true));
    EXPECT_EQ(target.timerCount(), 1u);
}

TEST_F(EventTargetTest, PeriodicTimerCatchesUpOncePerTick) {
    Recorder target(nullptr, "t", log);
    setTime(10);
    target.addTimer(std::make_unique<NamedEv>(), 10, 1);
    target.tick();
    EXPECT_EQ(log.size(), 1u);
    target.tick();
    EXPECT_EQ(log.size(), 1u); // next fire is 11
    setTime(15);
    // The next time is the old due time plus the period, not the current time plus the period.
    // That is why five ticks at 15 give five firings, one per tick, on top of the one at 10.
    for (int i = 0; i < 5; ++i) { // next fire times 11 .. 15 are all due
        target.tick();
    }
    EXPECT_EQ(log.size(), 6u);
    target.tick(); // next fire is now 16
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(EventTargetTest, KillLaterFiresOnceMore) {
    Recorder target(nullptr, "t", log);
    const int id = target.addTimer(std::make_unique<NamedEv>(), 5, 1);
    // With false, the timer stays listed for one last firing. It is not due at 0, fires at 5 and
    // is then removed despite its period of 1, so nothing happens at 6 and a second kill returns
    // false.
    EXPECT_TRUE(target.killTimer(id, false));
    target.tick();
    EXPECT_TRUE(log.empty());
    setTime(5);
    target.tick();
    setTime(6);
    target.tick();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(target.timerCount(), 0u);
    EXPECT_FALSE(target.killTimer(id, false));
}

TEST_F(EventTargetTest, HandlerChangesTheTimerListDuringThePass) {
    Recorder target(nullptr, "t", log);
    int selfId = 0;
    int added = 0;
    target.onEvent = [&](Event& event) {
        if (event.getId() == 1) {
            // Kill the record that is firing right now and add one that is due at once.
            EXPECT_TRUE(target.killTimer(selfId, true));
            target.addTimer(std::make_unique<NamedEv>(3), 0, 0);
        } else if (event.getId() == 3) {
            ++added;
        }
    };
    // The handler reads selfId by reference when it fires, so assigning it here is early enough.
    // The period of 1 would keep this timer listed; the final count of 0 shows that the kill from
    // inside its own firing took effect.
    selfId = target.addTimer(std::make_unique<NamedEv>(1), 0, 1);
    target.addTimer(std::make_unique<NamedEv>(2), 0, 0);
    target.tick();
    EXPECT_EQ(log.size(), 3u); // 1, then 2, then the new 3 in the same pass
    EXPECT_EQ(added, 1);
    EXPECT_EQ(target.timerCount(), 0u);
}

// The receiver list must survive each delivery. If it were used up by the firing at 0, the event
// would no longer reach receiver at 1 and 2, as receiver is not a child of owner.
TEST_F(EventTargetTest, PeriodicTimerReachesExplicitReceiverOnEveryFiring) {
    Recorder owner(nullptr, "owner", log);
    Recorder receiver(nullptr, "receiver", log);
    auto event = std::make_unique<NamedEv>();
    event->addTarget(&receiver);
    owner.addTimer(std::move(event), 0, 1);
    for (int second = 0; second < 3; ++second) {
        setTime(second);
        owner.tick();
    }
    EXPECT_EQ(log,
              (std::vector<std::string> {"receiver", "owner", "receiver", "owner", "receiver", "owner"}));
}

TEST_F(EventTargetTest, ChildrenChangedDuringDeliveryAndTick) {
    Recorder root(nullptr, "root", log);
    Recorder a(&root, "a", log);
    auto b = std::make_unique<Recorder>(&root, "b", log);
    Recorder c(&root, "c", log);
    Recorder late(nullptr, "late", log);
    a.onEvent = [&](Event&) {
        root.removeEventTarget(b.get());
        b.reset();
    };
    NamedEv event;
    root.execEvent(event);
    // b is gone; by position c moved into b's place and still gets the event.
    EXPECT_EQ(log, (std::vector<std::string> {"a", "c", "root"}));

    // A child added during a tick is ticked from the next tick on.
    int lateTicks = 0;
    class Counting : public EventTarget {
    public:
        explicit Counting(int& n) : EventTarget(nullptr, "counting"), m_n(n) {}
        bool tick() override {
            ++m_n;
            return EventTarget::tick();
        }

    private:
        int& m_n;
    } counting(lateTicks);
    // Replaces the earlier action, which used b. The one-shot timer fires while root is going
    // through its children, so counting is added in the middle of that pass, and only once.
    a.onEvent = [&](Event&) { root.addEventTarget(&counting); };
    a.addTimer(std::make_unique<NamedEv>(), 0, 0);
    root.tick();
    EXPECT_EQ(lateTicks, 0);
    root.tick();
    EXPECT_EQ(lateTicks, 1);
}

// A handler that removes a sibling already served must not make the walk skip the next one, in
// deliveries and in ticks alike (the world's entities add and remove each other during both).
TEST_F(EventTargetTest, RemovingAnEarlierSiblingSkipsNobody) {
    Recorder root(nullptr, "root", log);
    auto a = std::make_unique<Recorder>(&root, "a", log);
    Recorder b(&root, "b", log);
    Recorder c(&root, "c", log);
    // Destroying a unlinks it and moves c from position 2 to 1. A walk that simply went on from b
    // at position 1 to position 2 would miss c.
    b.onEvent = [&](Event&) { a.reset(); };
    NamedEv event;
    root.execEvent(event);
    EXPECT_EQ(log, (std::vector<std::string> {"a", "b", "c", "root"}));

    class Counting : public EventTarget {
    public:
        Counting(EventTarget& parent, std::function<void()> onTick)
            : EventTarget(&parent, "counting"), m_onTick(std::move(onTick)) {
            parent.addEventTarget(this);
        }
        bool tick() override {
            ++ticks;
            if (m_onTick) {
                m_onTick();
            }
            return EventTarget::tick();
        }
        int ticks {0};

    private:
        std::function<void()> m_onTick;
    };
    EventTarget world(nullptr, "world");
    auto first = std::make_unique<Counting>(world, nullptr);
    // The same shift during a tick: second destroys first before its own base tick, and third must
    // still be ticked exactly once.
    Counting second(world, [&] { first.reset(); });
    Counting third(world, nullptr);
    world.tick();
    EXPECT_EQ(second.ticks, 1);
    EXPECT_EQ(third.ticks, 1);
}

TEST_F(EventTargetTest, TargetDeletedByItsOwnTimerIsNotTouchedAgain) {
    // A game object whose timed event ends the game: its owner deletes it during the firing.
    class Doomed : public EventTarget {
    public:
        Doomed(std::unique_ptr<Doomed>& owner, int& handled)
            : EventTarget(nullptr, "doomed"), m_owner(owner), m_handled(handled) {}
        void execEvent(Event& event) override {
            EventTarget::execEvent(event);
            ++m_handled;
            // This has to be the last statement, because the object no longer exists once its
            // owner lets go of it.
            m_owner.reset();
        }

    private:
        std::unique_ptr<Doomed>& m_owner;
        int& m_handled;
    };
    int handled = 0;
    std::unique_ptr<Doomed> doomed;
    // The pointer is declared on its own line first because the constructor takes a reference to
    // it; the object then ends up owned by the very pointer it will reset.
    doomed = std::make_unique<Doomed>(doomed, handled);
    doomed->addTimer(std::make_unique<NamedEv>(), 0, 1);
    // Both timers are due at 0. The first firing deletes the target, so the pass must stop without
    // looking at this one, which is why handled stays at 1.
    doomed->addTimer(std::make_unique<NamedEv>(), 0, 1);
    doomed->tick(); // the sanitizer build reports any use after the deletion
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(handled, 1);
}

TEST_F(EventTargetTest, TracesAndStatusDump) {
    EventTarget root(nullptr, "GlobalControl");
    EventTarget db(&root, "LocalDb");
    root.addEventTarget(&db);
    EXPECT_EQ(db.lastEventText(), "No Events");
    EXPECT_EQ(db.lastTickText(), "no Tick");

    setTime(12.5);
    class LoadDbEv : public Event {
    public:
        LoadDbEv() : Event(6, "LoadDbEv") {}
    } event;
    root.execEvent(event);
    char delta[64];
    // The delta is printed from the clock in the same format as the trace, so the test does not
    // depend on its value.
    std::snprintf(delta, sizeof delta, "%lf", theClock().delta());
    EXPECT_EQ(db.lastEventText(), std::string("LocalDb, LoadDbEv, 12.500000 ,| - Ended, ") + delta);

    std::string status;
    root.dumpStatus(status);
    // Each line starts with a newline, and a target comes before its children. Root still reads
    // "No Events" although execEvent was called on it: the trace appears on the child it passed
    // the event to.
    EXPECT_EQ(status, "\nGlobalControl:No Events\nGlobalControl:no Tick\nLocalDb:" + db.lastEventText() +
                          "\nLocalDb:no Tick");
}
