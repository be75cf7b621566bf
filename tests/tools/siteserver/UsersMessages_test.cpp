// The users' message tables: whatever line ends the data file has, the answer is a header and
// records each ending in CR LF, with no empty line; an unknown category gives the header alone.

#include "tools/siteserver/UsersMessages.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace siteserver {
namespace {

const std::string header = "SUBJECT,POINTEDSITE,FREQUENCY,PTIME,PDATE,TALKTEXT,PWHERE\r\n";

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
        EXPECT_EQ(messages.table(c.category), c.table) << c.category;
    }
}

} // namespace
} // namespace siteserver
