// The agent's first download pass against the stand-in site, over the network layer: General, the
// enabled categories and the character types, merged newest first into the installation's table.
#include "MessagesFixture.h"

#include "tools/siteserver/SiteServerFixture.h"

namespace messages_test {
namespace {

TEST_F(MessagesTest, AnAgentPassAgainstTheSiteMergesEveryEnabledTable) {
    const testsupport::TempDir data;
    const std::string header = "SUBJECT,POINTEDSITE,FREQUENCY,PTIME,PDATE,TALKTEXT,PWHERE\n";
    testsupport::writeFile(data.path() / "usersMessages" / "General" / "POPDATA",
                           header + "\"g\",\"\",\"daily\",\"18:00:00\",\"25/12/2006\",\"Merry\",\"\"\n");
    testsupport::writeFile(data.path() / "usersMessages" / "Sport" / "POPDATA",
                           header + "\"s\",\"\",\"daily\",\"9:00:00\",\"1/1/2030\",\"Goal\",\"\"\n");
    // Art has a table on the site but its flag is not set, so its row must be missing from the
    // merged result.
    testsupport::writeFile(data.path() / "usersMessages" / "Art" / "POPDATA",
                           header + "\"a\",\"\",\"daily\",\"9:00:00\",\"1/1/2030\",\"Not enabled\",\"\"\n");
    testsupport::writeFile(data.path() / "usersMessages" / "101" / "POPDATA",
                           header + "\"101\",\"\",\"pop\",\"\",\"\",\"Bzz\",\"hebrew\"\n");
    const testsupport::TempDir work;
    testsupport::SiteServerProcess server(work.path(), data.path());
    // The port is known once the server is running, so the address is written to the profile here,
    // ahead of the pass that reads it.
    setProfile("InstallUS", "homeSiteUrl", "http://127.0.0.1:" + std::to_string(server.port()));
    setProfile("Agent", "Sport", "1");
    writeTypes({"101", "102"}); // 102 has no table on the site: a header alone

    AgentScheduler::Environment real = environment();
    // With the fixture's download function cleared, the requests go to the server process instead
    // of the canned answers other tests use.
    real.download = nullptr;
    AgentScheduler scheduler("", (install.path() / "new_PopData").string(),
                             AgentScheduler::defaultDownloadPeriod, AgentScheduler::defaultCheckPeriod,
                             AgentScheduler::defaultDueWindow, real);
    // Fifteen seconds after the General row's time and years before the Sport row's, so one
    // scheduled text is due.
    now = AgentScheduler::parseMessageTime("18:00:15", "25/12/2006");
    scheduler.create();

    // Each fetched table goes on top of the earlier ones: General, Sport and then 101 end up as
    // 101, Sport, General. The 102 table adds no row.
    EXPECT_EQ(popData(), popHeader + row("101", "pop", "", "", "Bzz", "hebrew") +
                             row("s", "daily", "9:00:00", "1/1/2030", "Goal") +
                             row("g", "daily", "18:00:00", "25/12/2006", "Merry"));
    bool hebrew = false;
    EXPECT_EQ(scheduler.getPopText("101", hebrew), "Bzz");
    EXPECT_TRUE(hebrew);
    // The timer handler is called directly, so the check happens at the chosen time without
    // waiting for a real tick.
    scheduler.onTimer(AgentScheduler::checkTimer);
    // "Bzz" is absent because a pop row is given out on request and not said by the check.
    EXPECT_EQ(agents->said, std::vector<std::string> {"Merry"});
}

} // namespace
} // namespace messages_test
