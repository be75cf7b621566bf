// The server's clock: a clock file names the day, or the day and time, and is read again at every
// call; a file that holds no real date leaves the local clock in charge.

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
        {"2027-03-14\n", "2027-03-14"},
        {"2027-03-15\r\nlater lines are ignored\n", "2027-03-15"},
        {"2027-12-31", "2027-12-31"},
        {"2027-3-14\n", local},
        {"14/03/2027\n", local},
        {"", local},
        {"2027-03-16 09:30:05\n", "2027-03-16"},
        {"2027-02-30\n", local},
        {"2027-03-16 24:00:00\n", local},
        {"2027-03-16 9:30:05\n", local},
    };
    const SiteClock clock(file);
    for (const Case& c : cases) {
        testsupport::writeFile(file, c.content);
        EXPECT_EQ(clock.today(), c.today) << c.content;
    }
    std::filesystem::remove(file);
    EXPECT_EQ(clock.today(), local);
}

TEST(SiteClock, AClockFileGivesTheMomentOrTheDayAtTheSystemTimeOfDay) {
    using namespace std::chrono;
    testsupport::TempDir folder;
    const auto file = folder.path() / "now.txt";
    const SiteClock clock(file);
    const local_days day = local_days(year(2027) / 3 / 16);

    testsupport::writeFile(file, "2027-03-16 09:30:05\r\n");
    EXPECT_EQ(clock.now(), day + hours(9) + minutes(30) + seconds(5));
    testsupport::writeFile(file, "2027-03-16 23:59:59");
    EXPECT_EQ(clock.now(), day + hours(23) + minutes(59) + seconds(59));

    // A day alone runs at the system's time of day; a minute either side allows for a slow run.
    testsupport::writeFile(file, "2027-03-16\n");
    const local_seconds system = SiteClock().now();
    const local_seconds fixedDay = clock.now();
    EXPECT_EQ(floor<days>(fixedDay), day);
    const auto drift = (fixedDay - day) - (system - floor<days>(system));
    EXPECT_TRUE(abs(drift) <= minutes(1) || abs(drift) >= hours(24) - minutes(1)) << drift.count();

    // Without a readable file: the system's local time.
    for (const char* content : {"soon", "2027-03-16 09:30", "2027-03-16T09:30:05"}) {
        testsupport::writeFile(file, content);
        EXPECT_LE(abs(clock.now() - SiteClock().now()), minutes(1)) << content;
    }
}

} // namespace
} // namespace siteserver
