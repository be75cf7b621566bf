// Targets that die while events for them wait, and handlers that throw: the tree, the timer
// lists and the worker hand-off must stay sound. The use-after-free cases are caught by the
// sanitizer build.

#include "core/events/EventTarget.h"
#include "core/events/GameEvents.h"
#include "core/runtime/Clock.h"
#include "core/runtime/GlobalControl.h"

#include "support/ScopedProfileFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::ScopedProfileFolder;

// The tag lets one handler tell several pings apart, as the batch test does with tags 1 to 4.
class PingEv : public Event {
public:
    explicit PingEv(int aTag = 0) : Event(950, "PingEv"), tag(aTag) {}
    int tag;
};

// Counts what reaches its own handler and runs an optional action there.
class Probe : public EventTarget {
public:
    explicit Probe(std::string name = "Probe", EventTarget* parent = nullptr)
        : EventTarget(parent, std::move(name)) {}
    // The base call comes first, so children and explicit receivers have run before this probe
    // records anything. The name is stored before onEvent is called, so an action that throws
    // still leaves its event in received.
    void execEvent(Event& event) override {
        EventTarget::execEvent(event);
        received.push_back(event.getName());
        if (onEvent) {
            onEvent(event);
        }
    }
    std::vector<std::string> received;
    std::function<void(Event&)> onEvent;
};

// Members are built in declaration order and destroyed in reverse, so profileFolder exists for the
// whole life of root. The clock is put at 0 so that timers added with a first time of 0 are due at
// the next tick.
class EventLifetimeTest : public testing::Test {
protected:
    void SetUp() override {
        theClock().reset(0);
        theClock().setFixedStep(false, 0);
    }
    ScopedProfileFolder profileFolder;
    GlobalControl root {nullptr};
};

} // namespace

TEST_F(EventLifetimeTest, TimedEventForTheCurrentModuleSlotAfterTheModuleIsGone) {
    auto module = std::make_unique<Probe>("Album");
    root.setActiveModule(module.get());
    // ExitGameEv is addressed to the current module (among others) by its constructor.
    root.addTimer(std::make_unique<ExitGameEv>(), 0, 0);
    // The slot is emptied before the module dies, while the timed event is still waiting. The tick
    // must then find no receiver there and still return true.
    root.setActiveModule(nullptr);
    module.reset();
    EXPECT_TRUE(root.tick());

    // A module that takes the slot before the event fires gets it: the slot is read at delivery.
    Probe later("Site");
    root.addTimer(std::make_unique<ExitGameEv>(), 0, 0);
    root.setActiveModule(&later);
    root.tick();
    EXPECT_EQ(later.received, std::vector<std::string> {"ExitGameEv"});
    // The probe is a local and dies before the fixture's root, so the slot must not go on pointing
    // at it.
    root.setActiveModule(nullptr);
}

TEST_F(EventLifetimeTest, EventBuiltOnAWorkerReachesTheSlotAsItIsAtDelivery) {
    Probe first("First");
    Probe second("Second");
    root.setActiveModule(&first);
    // The worker only builds and hands over; it never reads the root's slots.
    std::thread worker([this] { root.postFromWorker(std::make_unique<ExitGameEv>()); });
    // Joining first makes the order certain: the event was built and handed over while First held
    // the slot, and is delivered by tick() after Second has taken it.
    worker.join();
    root.setActiveModule(&second);
    root.tick();
    EXPECT_TRUE(first.received.empty());
    EXPECT_EQ(second.received, std::vector<std::string> {"ExitGameEv"});
    root.setActiveModule(nullptr);
}

TEST_F(EventLifetimeTest, ExplicitReceiverDestroyedWhileItsEventWaits) {
    auto gone = std::make_unique<Probe>("Gone");
    Probe stays("Stays");
    auto ping = std::make_unique<PingEv>();
    ping->addTarget(gone.get());
    ping->addTarget(&stays);
    root.addTimer(std::move(ping), 0, 0);
    // The waiting event was given the address of this probe. Its destruction has to take it out of
    // the delivery without disturbing Stays, the receiver listed after it.
    gone.reset();
    root.tick();
    EXPECT_EQ(stays.received, std::vector<std::string> {"PingEv"});
}

TEST(EventTargetLinks, ChildDeletedWithoutUnlinkingLeavesItsParent) {
    Probe parent("Parent");
    auto child = std::make_unique<Probe>("Child", &parent);
    Probe sibling("Sibling", &parent);
    parent.addEventTarget(child.get());
    parent.addEventTarget(&sibling);
    child.reset();
    // ASSERT ends the test here if the child is still listed, because the delivery, the dump and
    // the tick below would all walk that list.
    ASSERT_EQ(parent.children(), std::vector<EventTarget*> {&sibling});
    PingEv ping;
    parent.execEvent(ping);
    EXPECT_EQ(sibling.received, std::vector<std::string> {"PingEv"});
    std::string status;
    parent.dumpStatus(status);
    EXPECT_EQ(status.find("Child"), std::string::npos);
    EXPECT_TRUE(parent.tick());
}

TEST(EventTargetLinks, ParentDeletedBeforeItsChildren) {
    auto parent = std::make_unique<Probe>("Parent");
    Probe child("Child", parent.get());
    parent->addEventTarget(&child);
    EXPECT_EQ(child.parent(), parent.get());
    // The child outlives its parent here, so the parent has to clear the child's back pointer as
    // it goes.
    parent.reset();
    EXPECT_EQ(child.parent(), nullptr);
    PingEv ping;
    child.execEvent(ping); // nothing of the old parent is touched
}

// The parents below are plain targets: a derived handler that goes on after its own object was
// destroyed is that handler's fault, not the tree's.
TEST(EventTargetLinks, HandlerThatDestroysItsParentDuringADelivery) {
    auto parent = std::make_unique<EventTarget>(nullptr, "Parent");
    Probe first("First", parent.get());
    Probe second("Second", parent.get());
    parent->addEventTarget(&first);
    parent->addEventTarget(&second);
    // The parent dies while its own execEvent is still walking the children. Second is alive and
    // next in line, yet gets nothing: the walk ends with the target that ran it.
    first.onEvent = [&](Event&) { parent.reset(); };
    PingEv ping;
    EventTarget* const raw = parent.get();
    raw->execEvent(ping);
    EXPECT_EQ(parent, nullptr);
    EXPECT_TRUE(second.received.empty());
}

// Unlike a walk over children, a delivery to explicit receivers goes on after the target that
// started it is gone. The event was handed to the owner's timer, so it has to outlive the owner
// until After has received it, and tick() still returns true.
TEST(EventTargetLinks, TimerWhoseEventDestroysItsTargetKeepsTheEventForTheOtherReceivers) {
    theClock().reset(0);
    auto owner = std::make_unique<EventTarget>(nullptr, "Owner");
    Probe killer("Killer");
    Probe after("After");
    killer.onEvent = [&](Event&) { owner.reset(); };
    auto ping = std::make_unique<PingEv>();
    ping->addTarget(&killer);
    ping->addTarget(&after);
    owner->addTimer(std::move(ping), 0, 0);
    EXPECT_TRUE(owner->tick());
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after.received, std::vector<std::string> {"PingEv"});
}

class TimerFailures : public testing::Test {
protected:
    void SetUp() override {
        theClock().reset(0);
        theClock().start();
        // With a fixed step of 1.0, each update() moves the clock on by one second, so the first
        // nextTickThrows() runs at time 1, the second at 2.
        theClock().setFixedStep(true, 1.0);
        target.onEvent = [this](Event&) {
            ++firings;
            throw std::runtime_error("handler failed");
        };
    }
    // The clock is shared by the whole test program, so the fixed step must not leak into later
    // tests.
    void TearDown() override {
        theClock().setFixedStep(false, 0);
        theClock().reset(0);
    }
    // Advances one step, ticks once and reports whether the handler's exception came out of
    // tick(). Other exception types are not caught and fail the test.
    bool nextTickThrows() {
        theClock().update();
        try {
            target.tick();
        } catch (const std::runtime_error&) {
            return true;
        }
        return false;
    }
    Probe target {"Target"};
    int firings {0};
};

// Due at 1, 2 and 3. The timer must be rescheduled even though its handler leaves by an exception;
// otherwise it would be lost or stay due at 1.
TEST_F(TimerFailures, ThrowingPeriodicTimerFiresAgainAtEachPeriod) {
    target.addTimer(std::make_unique<PingEv>(), 1.0, 1.0);
    for (int tick = 1; tick <= 3; ++tick) {
        EXPECT_TRUE(nextTickThrows()) << tick;
    }
    EXPECT_EQ(firings, 3);
    EXPECT_EQ(target.timerCount(), 1u);
}

// The one firing is at time 1. The second tick finds nothing to run, and killTimer returns false
// because the id no longer names a timer.
TEST_F(TimerFailures, ThrowingOneShotTimerIsFreed) {
    const int id = target.addTimer(std::make_unique<PingEv>(), 1.0, 0);
    EXPECT_TRUE(nextTickThrows());
    EXPECT_FALSE(nextTickThrows());
    EXPECT_EQ(firings, 1);
    EXPECT_EQ(target.timerCount(), 0u);
    EXPECT_FALSE(target.killTimer(id, true));
}

TEST_F(EventLifetimeTest, ThrowingWorkerEventLeavesTheRestOfItsBatch) {
    Probe collector("Collector");
    root.addEventTarget(&collector);
    std::vector<int> tags;
    collector.onEvent = [&](Event& event) {
        const int tag = static_cast<PingEv&>(event).tag;
        tags.push_back(tag);
        // The tag is stored before the throw, so event 1 counts as delivered. The first tick stops
        // there with 2 and 3 still waiting; 4 is posted behind them, and the second tick delivers
        // 2, 3, 4 without repeating 1.
        if (tag == 1) {
            throw std::runtime_error("worker event failed");
        }
    };
    root.postFromWorker(std::make_unique<PingEv>(1));
    root.postFromWorker(std::make_unique<PingEv>(2));
    root.postFromWorker(std::make_unique<PingEv>(3));
    EXPECT_THROW(root.tick(), std::runtime_error);
    root.postFromWorker(std::make_unique<PingEv>(4));
    root.tick();
    EXPECT_EQ(tags, (std::vector<int> {1, 2, 3, 4}));
    root.removeEventTarget(&collector);
}
