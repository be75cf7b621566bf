// The scheduler's rows: which scheduled texts the agents say and when, the hub's questions about
// pop rows, the times rows carry and the answer to another start.
#include "MessagesFixture.h"

#include "core/tables/DbTable.h"
#include "platform/SingleInstance.h"

namespace messages_test {
namespace {

std::time_t at(const char* time, const char* date) {
    return AgentScheduler::parseMessageTime(time, date);
}

TEST(MessageTime, RowsTimesAreLocalAndUnreadablePartsCountAsZero) {
    std::tm christmas {};
    // tm_year counts from 1900 and tm_mon from 0, so 106 and 11 stand for December 2006.
    christmas.tm_year = 106;
    christmas.tm_mon = 11;
    christmas.tm_mday = 25;
    christmas.tm_hour = 18;
    // A negative value lets mktime decide whether daylight saving applies on that date.
    christmas.tm_isdst = -1;
    EXPECT_EQ(at("18:00:00", "25/12/2006"), std::mktime(&christmas));
    // Summer and winter both read as the clock on the wall says.
    std::tm summer {};
    summer.tm_year = 124;
    summer.tm_mon = 6;
    summer.tm_mday = 1;
    summer.tm_hour = 9;
    summer.tm_min = 5;
    summer.tm_isdst = -1;
    // The date is read day first, so "1 / 7 / 2024" is the first of July, and blanks around the
    // numbers do not matter.
    EXPECT_EQ(at(" 9:05 : 0 ", " 1 / 7 / 2024 "), std::mktime(&summer));
    EXPECT_EQ(at("9:5", "1/7/2024"), std::mktime(&summer)) << "a missing second is 0";
    // The unreadable minute becomes 0 while the hour beside it is kept.
    EXPECT_EQ(at("09:xx:00", "1/7/2024"), at("9:0:0", "1/7/2024"));
}

TEST_F(MessagesTest, AScheduledTextIsSaidOnceWithinTwoDaysAfterItsTime) {
    writePopData(popHeader + row("Xmas", "once", "18:00:00", "25/12/2006", "Merry Christmas"));
    const std::time_t due = at("18:00:00", "25/12/2006");
    struct Case {
        std::time_t now;
        bool said;
    };
    // The window is 2 x 24 x 3600 = 172800 seconds and includes both ends: the text is said at the
    // due second and at due + 172800, but not one second to either side.
    const Case cases[] = {
        {due - 1, false},
        {due, true},
        {due + 172800, true},
        {due + 172801, false},
    };
    for (const Case& c : cases) {
        agents->said.clear();
        now = c.now;
        // Each case needs a new scheduler, because a row that was said leaves the list in memory.
        // The table on disk still has it, so the next scheduler loads it again.
        auto scheduler = createdAgent();
        scheduler->checkPopDataTable();
        EXPECT_EQ(agents->said,
                  c.said ? std::vector<std::string> {"Merry Christmas"} : std::vector<std::string> {})
            << c.now - due;
    }

    // Checked every 15 seconds: the first check after 18:00 says it, the later ones do not.
    agents->said.clear();
    now = due - 10;
    auto scheduler = createdAgent();
    scheduler->onTimer(AgentScheduler::checkTimer);
    EXPECT_TRUE(agents->said.empty());
    // The clock steps from 10 seconds before the due time to 5 and then 20 after it. One text in
    // the list at the end shows that the third check found nothing left to say.
    now = due + 5;
    scheduler->onTimer(AgentScheduler::checkTimer);
    now = due + 20;
    scheduler->onTimer(AgentScheduler::checkTimer);
    EXPECT_EQ(agents->said, std::vector<std::string> {"Merry Christmas"});
    // The logged difference of 5 comes from the check made at due + 5.
    EXPECT_NE(debugLog().find("subject(Xmas) ==> secDifference(5)<=intervalSec(172800)"), std::string::npos)
        << debugLog();
}

// The pop row carries a time that is already due, so its silence comes from its frequency and not
// from its time.
TEST_F(MessagesTest, DueRowsAreAllSaidInOnePassAndPopRowsNever) {
    writePopData(popHeader + row("101", "pop", "18:00:00", "25/12/2006", "Bzz") +
                 row("A", "daily", "18:00:00", "25/12/2006", "First") +
                 row("B", "daily", "17:00:00", "25/12/2006", "Second") +
                 row("C", "daily", "18:00:00", "26/12/2006", "Tomorrow"));
    now = at("18:00:01", "25/12/2006");
    auto scheduler = createdAgent();
    scheduler->checkPopDataTable();
    // The texts follow the order of the table, not of their times: "First" was due one second ago
    // and "Second" an hour before that.
    EXPECT_EQ(agents->said, (std::vector<std::string> {"First", "Second"}));
    // Of the four rows the two said ones are gone; the pop row and tomorrow's remain.
    ASSERT_EQ(scheduler->rows().size(), 2U);
    EXPECT_EQ(scheduler->rows()[0].getField("SUBJECT"), "101");
    EXPECT_TRUE(scheduler->rowsLoaded());

    now = at("18:00:00", "26/12/2006");
    scheduler->checkPopDataTable();
    EXPECT_EQ(agents->said.back(), "Tomorrow");
    EXPECT_EQ(scheduler->rows().size(), 1U) << "the pop row stays";
}

TEST_F(MessagesTest, AnEmptiedListStopsTheChecksUntilTheNextPassLoads) {
    // The row reaches the scheduler through the download pass that creation runs, as no table was
    // written beforehand.
    site["General"] = popHeader + row("A", "daily", "18:00:00", "25/12/2006", "Once");
    now = at("18:00:00", "25/12/2006");
    auto scheduler = createdAgent();
    ASSERT_NE(timers, nullptr);
    EXPECT_TRUE(timers->isRunning(AgentScheduler::checkTimer));
    EXPECT_TRUE(timers->isRunning(AgentScheduler::downloadTimer));
    scheduler->onTimer(AgentScheduler::checkTimer);
    EXPECT_EQ(agents->said.size(), 1U);
    // Saying the only row empties the list, and an empty list counts as not loaded.
    EXPECT_FALSE(scheduler->rowsLoaded());

    timers->calls.clear();
    scheduler->onTimer(AgentScheduler::checkTimer);
    EXPECT_TRUE(timers->calls.empty()) << "nothing loaded: the tick does nothing";

    site["General"] = popHeader + row("B", "daily", "18:00:00", "25/12/2006", "Again");
    scheduler->onTimer(AgentScheduler::downloadTimer);
    // The download tick stops a timer and then starts the same one again. The list was cleared
    // above, so these are the only timer calls since then.
    EXPECT_EQ(timers->calls, (std::vector<std::string> {"stop 2", "start 2 900000"}));
    EXPECT_TRUE(scheduler->rowsLoaded());
    scheduler->onTimer(AgentScheduler::checkTimer);
    EXPECT_EQ(agents->said.back(), "Again");
}

TEST_F(MessagesTest, TheHubAsksForPopTextsByExactSubject) {
    // The first 101 row is a daily one and must be passed over for the pop row after it. "POP" in
    // capitals counts as pop.
    writePopData(popHeader + row("101", "daily", "1:0:0", "1/1/2020", "Not a pop text") +
                 row("101", "POP", "", "", "Shalom", "hebrew") +
                 row("102", "pop", "", "", "Hello", "English"));
    auto hub = loadedHub();
    // A hub answers from the rows it has loaded; it has neither a connection nor timers of its
    // own.
    EXPECT_EQ(hub->connection(), nullptr);
    EXPECT_EQ(hub->timers(), nullptr);
    struct Case {
        const char* subject;
        const char* text;
        bool hebrew;
    };
    // The subject must match in full: "10" is just the beginning of "101", and "101 " has a blank
    // too many.
    const Case cases[] = {
        {"101", "Shalom", true}, {"102", "Hello", false}, {"10", "", false}, {"101 ", "", false}};
    for (const Case& c : cases) {
        bool hebrew = false;
        EXPECT_EQ(hub->getPopText(c.subject, hebrew), c.text) << c.subject;
        EXPECT_EQ(hebrew, c.hebrew) << c.subject;
    }

    DbTable added("new_PopData", install.path().string());
    added.setField("SUBJECT", "102");
    added.setField("FREQUENCY", "POP");
    added.setField("TALKTEXT", "Second hello");
    // The stored row says "pop" and the new one "POP", so the duplicate is found whatever the
    // case.
    EXPECT_FALSE(hub->addPopRow(added)) << "102 has its pop row";
    added.setField("SUBJECT", "103");
    EXPECT_TRUE(hub->addPopRow(added));
    // The same row is refused the second time because the call before has added it to the list.
    EXPECT_FALSE(hub->addPopRow(added));
    // Starts as true so that the false below must have been written by the call; the added row
    // names no language.
    bool hebrew = true;
    EXPECT_EQ(hub->getPopText("103", hebrew), "Second hello");
    EXPECT_FALSE(hebrew);
}

TEST_F(MessagesTest, NothingLoadedAnswersEmptyAndAcceptsEveryRow) {
    AgentScheduler unloaded((install.path() / "new_PopData").string(), environment());
    // Starts as true to show that a lookup with nothing loaded does not write to the flag.
    bool hebrew = true;
    EXPECT_EQ(unloaded.getPopText("101", hebrew), "");
    EXPECT_TRUE(hebrew) << "left alone";
    DbTable added("new_PopData", install.path().string());
    added.setField("SUBJECT", "101");
    added.setField("FREQUENCY", "pop");
    EXPECT_TRUE(unloaded.addPopRow(added));
    // Accepted again because the first call stored nothing that it could collide with, as the
    // empty list below confirms.
    EXPECT_TRUE(unloaded.addPopRow(added));
    EXPECT_TRUE(unloaded.rows().empty());
}

TEST_F(MessagesTest, OnlyTheAgentsSchedulerLetsAHubStartGoOn) {
    using platform::SingleInstance;
    auto hub = loadedHub();
    auto agent = createdAgent();
    // The answer depends on both sides: the agent lets a start go on when a hub asks, but not when
    // the question comes from an agent-only start, and a hub does not let even another hub go on.
    EXPECT_EQ(agent->onAreYouMe(SingleInstance::askedByHub), SingleInstance::goOn);
    EXPECT_EQ(agent->onAreYouMe(SingleInstance::askedByAgentOnly), SingleInstance::areYouMe);
    EXPECT_EQ(hub->onAreYouMe(SingleInstance::askedByHub), SingleInstance::areYouMe);
}

} // namespace
} // namespace messages_test
