// The server's calendar: a clock file names the day and is read again at every call; a file that
// holds no date leaves the local calendar in charge.

#include "tools/siteserver/SiteClock.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <regex>

namespace siteserver {
namespace {

TEST(SiteClock, AClockFileNamesTheDayAndAnythingElseFallsBackToTheCalendar) {
    testsupport::TempDir folder;
    const auto file = folder.path() / "today.txt";
    const std::string local = SiteClock().today();
    ASSERT_TRUE(std::regex_match(local, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}"))) << local;
    struct Case {
        const char* content;
        std::string today;
    };
    const Case cases[] = {
        {"2027-03-14\n", "2027-03-14"}, {"2027-03-15\r\nlater lines are ignored\n", "2027-03-15"},
        {"2027-12-31", "2027-12-31"},   {"2027-3-14\n", local},
        {"14/03/2027\n", local},        {"", local},
    };
    const SiteClock clock(file);
    for (const Case& c : cases) {
        testsupport::writeFile(file, c.content);
        EXPECT_EQ(clock.today(), c.today) << c.content;
    }
    std::filesystem::remove(file);
    EXPECT_EQ(clock.today(), local);
}

} // namespace
} // namespace siteserver
