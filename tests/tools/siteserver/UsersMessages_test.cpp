// The users' message tables: whatever line ends the data file has, the answer is a header and
// records each ending in CR LF, with no empty line; an unknown category gives the header alone.
// Templates in PTIME and PDATE are filled from the moment of the answer, nothing else is touched.

#include "tools/siteserver/UsersMessages.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace siteserver {
namespace {

const std::string header = "SUBJECT,POINTEDSITE,FREQUENCY,PTIME,PDATE,TALKTEXT,PWHERE\r\n";

// 2027-03-15 00:02:00
const std::chrono::local_seconds justAfterMidnight =
    std::chrono::local_days(std::chrono::year(2027) / 3 / 15) + std::chrono::minutes(2);

TEST(UsersMessages, AnswersTableFilesWithCrLfAfterEveryRecord) {
    testsupport::TempDir folder;
    // LF and CR LF mixed, blank lines, no line end after the last record.
    testsupport::writeFile(
        folder.path() / "usersMessages" / "General" / "POPDATA",
        "SUBJECT,POINTEDSITE,FREQUENCY,PTIME,PDATE,TALKTEXT,PWHERE\n\"General\",\"\",\"pop\",\"\","
        "\"\",\"One\",\"\"\r\n\r\n\n\"General\",\"\",\"sched\",\"9:5:0\",\"1/2/2024\",\"Two\",\"\"");
    testsupport::writeFile(folder.path() / "usersmessages" / "101" / "popdata",
                           "\"101\",\"\",\"pop\",\"\",\"\",\"Bzz\",\"\"\n");
    testsupport::writeFile(folder.path() / "usersMessages" / "Art" / "notes.txt", "not a table");
    const UsersMessages messages {DataFolder(folder.path())};

    struct Case {
        const char* category;
        std::string table;
    };
    const Case cases[] = {
        {"General", header + "\"General\",\"\",\"pop\",\"\",\"\",\"One\",\"\"\r\n"
                             "\"General\",\"\",\"sched\",\"9:5:0\",\"1/2/2024\",\"Two\",\"\"\r\n"},
        {"GENERAL", header + "\"General\",\"\",\"pop\",\"\",\"\",\"One\",\"\"\r\n"
                             "\"General\",\"\",\"sched\",\"9:5:0\",\"1/2/2024\",\"Two\",\"\"\r\n"},
        {"101", header + "\"101\",\"\",\"pop\",\"\",\"\",\"Bzz\",\"\"\r\n"},
        {"Art", header},
        {"Nobody", header},
        {"", header},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(messages.table(c.category, justAfterMidnight), c.table) << c.category;
    }
}

TEST(UsersMessages, FillsTimeTemplatesAtEachAnswerAndLeavesTheRestAsItStands) {
    struct Case {
        const char* record;
        const char* answered;
    };
    const Case cases[] = {
        // The same template in both columns: the row stays right across midnight.
        {R"("Welcome","","once","{now-5m}","{now-5m}","Hello","")",
         R"("Welcome","","once","23:57:00","14/3/2027","Hello","")"},
        {R"("News","","once","{now}","{today}","Hi","")",
         R"("News","","once","0:02:00","15/3/2027","Hi","")"},
        {R"("Art","","once","{today+18h}","{today+18h}","Paint","")",
         R"("Art","","once","18:00:00","15/3/2027","Paint","")"},
        // Only PTIME and PDATE are filled, and only from templates that can be read.
        {R"("{now}","{now}","{now}","{soon}","25/12/2006","{now}","{now}")",
         R"("{now}","{now}","{now}","{soon}","25/12/2006","{now}","{now}")"},
        {R"("Odd","","once","{now-5m}","{now-5m}","Hello")",
         R"("Odd","","once","{now-5m}","{now-5m}","Hello")"},
        // Unquoted values are read too; filled ones come back quoted.
        {R"(Plain,,once,{now},{now},Hello,)", R"(Plain,,once,"0:02:00","15/3/2027",Hello,)"},
    };
    for (const Case& c : cases) {
        UsersMessages messages;
        messages.setRecords("General", {c.record});
        EXPECT_EQ(messages.table("general", justAfterMidnight), header + c.answered + "\r\n") << c.record;
    }

    // Filled afresh at every answer.
    UsersMessages messages;
    messages.setRecords("General", {R"("Welcome","","once","{now-5m}","{now-5m}","Hello","")"});
    EXPECT_EQ(messages.table("General", justAfterMidnight + std::chrono::hours(12)),
              header + R"("Welcome","","once","11:57:00","15/3/2027","Hello","")" + "\r\n");
}

} // namespace
} // namespace siteserver
