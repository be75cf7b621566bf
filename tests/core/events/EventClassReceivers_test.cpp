// The default receivers that every event class's constructor appends, with the registries filled
// and empty, and the orders that handlers rely on.

#include "core/events/EventClassCases.h"
#include "core/events/Events.h"
#include "core/events/ExpectedEvents.h"
#include "core/events/RegistryFixtures.h"
#include "core/runtime/GlobalControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace eventtests;

TEST(EventClasses, DefaultReceiversWithEveryRegistrySlotFilled) {
    // Both registries must be filled before the loop, because a constructor looks up its receivers
    // at the moment the event is made.
    FilledRoot filled;
    RunningGame running;
    for (const ClassCase& c : allClasses()) {
        const std::unique_ptr<Event> event = c.make();
        const ExpectedEvent* row = expectedRow(c.id);
        ASSERT_NE(row, nullptr) << c.name;
        // Compares whole lists, so a wrong order fails as well as a missing or extra receiver.
        EXPECT_EQ(targetNames(*event), row->receivers) << c.name;
    }
}

TEST(EventClasses, DefaultReceiversWithTheRegistriesEmpty) {
    // A root or game left registered by another test would supply receivers and spoil the
    // comparison, so the test stops at once.
    ASSERT_EQ(GlobalControl::current(), nullptr);
    ASSERT_EQ(runningGame(), nullptr);
    for (const ClassCase& c : allClasses()) {
        const std::unique_ptr<Event> event = c.make();
        const ExpectedEvent* row = expectedRow(c.id);
        ASSERT_NE(row, nullptr) << c.name;
        // Counts how many expected receivers are root slots. AddWUBEv has three and so expects
        // three empty entries; AddPlayerEv has only game receivers and expects an empty list.
        const auto rootSlots = static_cast<std::size_t>(
            std::count_if(row->receivers.begin(), row->receivers.end(), isRootSlotName));
        // Each root slot leaves an empty entry; no game adds no game receivers at all.
        EXPECT_EQ(targetNames(*event), std::vector<std::string>(rootSlots, "<empty>")) << c.name;
    }
}

TEST(EventClasses, OrderOfReceiversThatHandlersRelyOn) {
    FilledRoot filled;
    RunningGame running;
    using Names = std::vector<std::string>;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(targetNames(AddWUBEv()), (Names {"Wubker", "LocalDb", "GUIEventTarget"}));
    EXPECT_EQ(targetNames(OpenSeriesPackageEv()), (Names {"Wubker", "LocalDb", "GUIEventTarget"}));
    // Here LocalDb comes before the Wubker, the reverse of the two events above.
    EXPECT_EQ(targetNames(ExchangeDeduEv()), (Names {"LocalDb", "Wubker", "GUIEventTarget"}));
    // The Wubker comes last, so the two receivers before it are reached while the catalogue still
    // holds the character.
    EXPECT_EQ(targetNames(RemoveWubfromTreeEv()), (Names {"LocalDb", "GUIEventTarget", "Wubker"}));
    EXPECT_EQ(targetNames(ExitGameEv()), (Names {"CurrentModule", "GUIEventTarget", "Tutorial"}));
    EXPECT_EQ(targetNames(OpenAgentEv()), (Names {"GUIEventTarget", "Wubker", "C3RIdazuHandler"}));
    EXPECT_EQ(targetNames(AddPlayerEv()),
              (Names {"PlayerManager", "SpaceManager", "CollisionManager", "InputManager", "WLCamera",
                      "CockpitViewer", "GameCommManager"}));
    EXPECT_EQ(targetNames(MissileHitEv()),
              (Names {"SpaceManager", "SoundManager", "WLCamera", "CollisionManager", "GameCommManager"}));
    EXPECT_EQ(targetNames(PositionDataMpEv()), (Names {"MultiplayerClient"}));
    // Budgets set by the constructors themselves: 0 and 2 here, far below the largest 32-bit value
    // that stands for no budget.
    EXPECT_EQ(SoundEv().hopBudget(), 0);
    EXPECT_EQ(StartSpawnEnemiesEv().hopBudget(), 2);
    EXPECT_EQ(SetCameraModeEv().hopBudget(), 2);
}

TEST(EventClasses, GameReceiversAreLeftOutWhileNoGameRuns) {
    // Only the root is filled. Events meant for the game alone end up without targets, while one
    // for the multiplayer client keeps its receiver.
    FilledRoot filled;
    EXPECT_FALSE(AddPlayerEv().hasTargets());
    EXPECT_FALSE(SoundEv().hasTargets());
    EXPECT_EQ(targetNames(PositionDataMpEv()), std::vector<std::string> {"MultiplayerClient"});
}

TEST(EventClasses, UpdateSeriesReachesOnlyTheWubker) {
    // Declared before the root, so it outlives the recorders that hold a reference to it.
    std::vector<std::string> reached;
    class Recording : public EventTarget {
    public:
        Recording(EventTarget* parent, std::string name, std::vector<std::string>& log)
            : EventTarget(parent, std::move(name)), m_log(log) {}
        void execEvent(Event& event) override {
            // The base class handles the event first and the name is logged afterwards, so a
            // recorder still takes part in the normal routing.
            EventTarget::execEvent(event);
            m_log.push_back(name());
        }

    private:
        std::vector<std::string>& m_log;
    };
    GlobalControlComponents components;
    // The root calls this with itself, which makes it the parent of the recorder. The log is
    // captured by reference and shared by all three.
    components.wubker = [&](GlobalControl& root) {
        return std::make_unique<Recording>(&root, "Wubker", reached);
    };
    components.localDb = [&](GlobalControl& root) {
        return std::make_unique<Recording>(&root, "LocalDb", reached);
    };
    components.guiEventTarget = [&](GlobalControl& root) {
        return std::make_unique<Recording>(&root, "GUIEventTarget", reached);
    };
    // Must come before the root, which reads its profile from the folder set here.
    const ScopedProfileFolder profile;
    GlobalControl root(nullptr, components);
    UpdateSeriesEv event;
    root.execEvent(event);
    // Comparing the whole list also rules out a second delivery to the Wubker.
    EXPECT_EQ(reached, std::vector<std::string> {"Wubker"});
}
