// The identity of every event class: the design's table of ids, and each class's id, name and
// hop budget against its catalogue row and that table.

#include "core/events/Event.h"
#include "core/events/EventCatalogue.h"
#include "core/events/EventClassCases.h"
#include "core/events/ExpectedEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

using namespace eventtests;

TEST(EventClasses, ExpectedTableHasTheDesignedIds) {
    // 137 classes with ids 0 to 192; these ids name none.
    const std::set<int> gaps = {5,   12,  15,  19,  22,  70,  71,  74,  83,  84,  88,  89,  90,  91,
                                94,  95,  96,  97,  98,  99,  100, 103, 104, 105, 106, 107, 108, 109,
                                113, 116, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 130,
                                131, 134, 135, 136, 137, 146, 147, 150, 154, 156, 175, 179, 180, 184};
    std::set<int> wanted;
    // The range holds 193 ids and the list above 56 gaps, which leaves 137.
    for (int id = 0; id <= 192; ++id) {
        if (gaps.count(id) == 0) {
            wanted.insert(id);
        }
    }
    std::set<int> listed;
    std::set<std::string> names;
    for (const ExpectedEvent& row : expectedEvents()) {
        // insert reports false for a value already present, so a repeat is named here instead of
        // vanishing in the set.
        EXPECT_TRUE(listed.insert(row.id).second) << "id " << row.id << " listed twice";
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " listed twice";
    }
    EXPECT_EQ(listed, wanted);
    // Counts the rows themselves, because a set would hide a repeated one.
    EXPECT_EQ(expectedEvents().size(), 137u);
}

// The tests below go through the catalogue's classes; this one finds the classes it lacks.
TEST(EventClasses, EveryExpectedClassIsCatalogued) {
    for (const ExpectedEvent& row : expectedEvents()) {
        const EventInfo* info = findEventInfo(row.id);
        // Stops the test here, as the next line reads through the pointer.
        ASSERT_NE(info, nullptr) << row.name << " is missing from the catalogue";
        EXPECT_STREQ(info->name, row.name) << "id " << row.id;
    }
    // Each expected id was found above and the ids do not repeat, so equal sizes mean that the
    // catalogue has no class beyond the expected ones.
    EXPECT_EQ(eventCatalogue.size(), expectedEvents().size());
}

TEST(EventClasses, IdNameAndHopBudgetMatchTheirCatalogueRow) {
    EXPECT_EQ(eventCatalogue.size(), 137u);
    std::set<int> ids;
    for (const ClassCase& c : allClasses()) {
        // A default-built event shows the budget that its constructor sets, with no sender having
        // changed it.
        const std::unique_ptr<Event> event = c.make();
        const EventInfo* info = findEventInfo(c.id);
        ASSERT_NE(info, nullptr) << c.name;
        const ExpectedEvent* row = expectedRow(c.id);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(event->getId(), c.id) << c.name;
        EXPECT_STREQ(event->getName(), c.name);
        // The name is held against three sources: the macro's class name, the catalogue row and
        // the separate table.
        EXPECT_STREQ(event->getName(), row->name);
        EXPECT_STREQ(info->name, c.name);
        // The budget must agree with both the catalogue and the separate table, so a wrong value
        // in the catalogue is not confirmed by itself.
        EXPECT_EQ(event->hopBudget(), info->hopBudget) << c.name;
        EXPECT_EQ(event->hopBudget(), row->hopBudget) << c.name;
        // Two classes that return the same id would pass the checks by name, so the ids are
        // gathered here.
        EXPECT_TRUE(ids.insert(event->getId()).second) << "id " << c.id << " repeats";
        EXPECT_GE(c.id, 0);
        EXPECT_LE(c.id, 192);
    }
}
