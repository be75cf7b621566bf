// The agent's download pass: which categories it fetches and in what order, what the merged table
// holds, and that a pass which fetches nothing leaves the previous table as it was.
#include "MessagesFixture.h"

namespace messages_test {
namespace {

TEST_F(MessagesTest, TheEnabledCategoriesAreFetchedAfterGeneralInTheirOrder) {
    struct Case {
        std::vector<std::string> enabled;
        std::vector<std::string> fetched;
    };
    // In the last case Kids is enabled first but fetched last: the order is that of the
    // scheduler's own category list, not the one in which the flags were set. General comes first
    // without any flag.
    const Case cases[] = {
        {{}, {"General"}},
        {{"Adults"}, {"General", "Adults"}},
        {{"Kids", "Art", "Sport"}, {"General", "Art", "Sport", "Kids"}},
    };
    for (const Case& c : cases) {
        // The flags stay in the profile between rounds, so all are switched off before the case's
        // own are set.
        for (const char* category : AgentScheduler::categories) {
            setProfile("Agent", category, "0");
        }
        for (const std::string& category : c.enabled) {
            setProfile("Agent", category, "1");
        }
        // Requests pile up across rounds; without this the next comparison would also see the
        // earlier fetches.
        requested.clear();
        auto scheduler = createdAgent();
        EXPECT_EQ(fetchedCategories(), c.fetched) << c.enabled.size();
    }
    // The flags of the pass are in the debug log, one per category.
    EXPECT_NE(debugLog().find("finish downloadFileAndAddToPopData- i:7 res:0=ok"), std::string::npos)
        << debugLog();
}

TEST_F(MessagesTest, APassMergesGeneralCategoriesAndTypesNewestFirst) {
    setProfile("Agent", "Games", "1");
    setProfile("Agent", "Culture", "1");
    // The middle name is unfit for an address. It must be skipped without ending the pass, so 102
    // after it is still fetched.
    writeTypes({"101", "bad/type", "102"});
    site["General"] = popHeader + row("g", "daily", "1:0:0", "1/1/2030", "General news");
    site["Games"] = popHeader + row("games", "daily", "1:0:0", "1/1/2030", "Play");
    // A table with a header alone counts as fetched but adds no row to the merge.
    site["Culture"] = popHeader;
    site["101"] = popHeader + row("101", "pop", "", "", "Bzz");
    site["102"] = popHeader + row("102", "pop", "", "", "Hop");
    // Yesterday's row must not survive: a pass that fetches something starts the table afresh
    // instead of adding to the old one.
    writePopData(popHeader + row("old", "daily", "1:0:0", "1/1/2030", "Yesterday's"));

    auto scheduler = createdAgent();
    EXPECT_EQ(fetchedCategories(), (std::vector<std::string> {"General", "Games", "Culture", "101", "102"}));
    // The fetch order General, Games, Culture, 101, 102 appears reversed, with Culture leaving no
    // trace.
    EXPECT_EQ(popData(), popHeader + row("102", "pop", "", "", "Hop") + row("101", "pop", "", "", "Bzz") +
                             row("games", "daily", "1:0:0", "1/1/2030", "Play") +
                             row("g", "daily", "1:0:0", "1/1/2030", "General news"));
    EXPECT_EQ(scheduler->rows().size(), 4U);
    bool hebrew = false;
    EXPECT_EQ(scheduler->getPopText("101", hebrew), "Bzz");
    EXPECT_TRUE(std::filesystem::exists(install.path() / "new_PopDataBck")) << "the table before the pass";
}

TEST_F(MessagesTest, APassThatFetchesNothingKeepsThePreviousTable) {
    struct Case {
        const char* connection;
        bool siteAnswers;
    };
    // Offline, and online with a site that answers nothing.
    const Case cases[] = {{"none", true}, {"lan", false}};
    // The extra line end at the close makes the table unlike one a merge would write, so even a
    // rewrite with the same rows would be noticed.
    const std::string table = popHeader + row("old", "daily", "1:0:0", "1/1/2030", "Kept") + "\r\n";
    for (const Case& c : cases) {
        setProfile("InstallUS", "connMethood", c.connection);
        setProfile("Agent", "Art", "1");
        site.clear();
        if (c.siteAnswers) {
            // In the offline case the site does have news, so a fetch made by mistake would show
            // up in the table.
            site["General"] = popHeader + row("new", "pop", "", "", "New");
        }
        writePopData(table);
        auto scheduler = createdAgent();
        // Creation has already run one pass; this runs a second, so the table must outlast
        // repeated failures.
        scheduler->onTimer(AgentScheduler::downloadTimer);
        EXPECT_EQ(popData(), table) << c.connection;
        // The kept row is there once, so loading it again after the second pass did not double it.
        ASSERT_EQ(scheduler->rows().size(), 1U) << c.connection;
        EXPECT_EQ(scheduler->rows()[0].getField("TALKTEXT"), "Kept");
        // The backup is removed so that the next round does not begin with one left by this round.
        std::filesystem::remove(install.path() / "new_PopDataBck");
    }
}

} // namespace
} // namespace messages_test
