// Copying events of every class: targets, flags and hop budget go with the copy.

#include "core/events/CatalogueEvents.h"
#include "core/events/EventClassCases.h"
#include "core/events/RegistryFixtures.h"
#include "core/runtime/StandInTarget.h"

#include <gtest/gtest.h>

#include <memory>

using namespace eventtests;

TEST(EventClasses, CopyKeepsTargetsFlagsAndBudget) {
    // The registries are filled before any event is made, so the copies have real receivers to
    // carry over.
    FilledRoot filled;
    RunningGame running;
    for (const ClassCase& c : allClasses()) {
        std::unique_ptr<Event> original = c.make();
        // The budget and the extra null target are set after construction. A copy that merely ran
        // the default constructor again would show neither.
        original->setHopBudget(5);
        original->addTarget(nullptr);
        const std::unique_ptr<Event> copy = c.copy(*original);
        EXPECT_EQ(copy->getId(), c.id);
        EXPECT_STREQ(copy->getName(), c.name);
        // Compares the pointers in order, the null entry included.
        EXPECT_EQ(copy->targets(), original->targets()) << c.name;
        EXPECT_EQ(copy->hopBudget(), 5) << c.name;
    }

    RemoveWubfromTreeEv removed("W1");
    removed.typeId = "T1";
    removed.lastOfType = true;
    StandInTarget receiver(nullptr, "receiver");
    removed.addTarget(&receiver);
    receiver.execEvent(removed);
    // Checked on the original first; otherwise the same check on the copy would say nothing.
    ASSERT_TRUE(removed.executed());
    const RemoveWubfromTreeEv copy(removed);
    EXPECT_EQ(copy.getString(), "W1");
    EXPECT_EQ(copy.typeId, "T1");
    EXPECT_TRUE(copy.lastOfType);
    EXPECT_TRUE(copy.executed());
    EXPECT_EQ(copy.routed(), removed.routed());
}
