// The demo site's users' message tables as the agents receive them: well-formed table files with
// seven quoted values a record, the general table and the eight categories, character texts for
// types of the demo installation (one in Hebrew), and scheduled rows the server makes due now.

#include "SiteServerFixture.h"

#include "tools/siteserver/DataFolder.h"
#include "tools/siteserver/UsersMessages.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace siteserver {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Compared with the first line of each table, and also the entire answer for a category nobody
// has.
const std::string header = "SUBJECT,POINTEDSITE,FREQUENCY,PTIME,PDATE,TALKTEXT,PWHERE";
const fs::path messagesFolder = fs::path(DEDU_SITE_DIR) / "usersMessages";
// 2027-03-15 00:01:00: just after midnight, where a scheduled row's date must move with its time.
const local_seconds justAfterMidnight = local_days(year(2027) / 3 / 15) + minutes(1);

// The order follows the header, so an enumerator directly indexes the result of valuesOf.
enum Column { subject, pointedSite, frequency, ptime, pdate, talkText, pwhere };

// The values of a record of seven quoted values.
std::vector<std::string> valuesOf(const std::string& record) {
    std::vector<std::string> values;
    // Dropping the outer quotes leaves only the three-character separators between values. The
    // record "a","","c" becomes a, an empty value and c, and a comma inside a value does not split
    // it. An empty record would make substr throw.
    const std::string inner = record.substr(1, record.size() - 2);
    std::size_t start = 0;
    for (std::size_t at = inner.find("\",\""); at != std::string::npos; at = inner.find("\",\"", start)) {
        values.push_back(inner.substr(start, at - start));
        start = at + 3;
    }
    values.push_back(inner.substr(start));
    return values;
}

// The records of a table file, after checking its header and that every line ends in CR LF.
std::vector<std::string> recordsOf(const std::string& text, const std::string& name) {
    std::vector<std::string> lines;
    // The loop collects only lines that end in CR LF, so an unfinished last line would be dropped;
    // this check reports it.
    EXPECT_TRUE(text.ends_with("\r\n")) << name;
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_FALSE(lines.empty()) << name;
    // The expectation above does not stop the function, so this return keeps front() from being
    // called on an empty list.
    if (lines.empty()) {
        return {};
    }
    EXPECT_EQ(lines.front(), header) << name;
    // Values may be empty but cannot contain a quote, CR or LF. A lone LF therefore stays inside
    // its line and fails the match here.
    const std::regex sevenQuotedValues(R"re("[^",\r\n]*"(,"[^",\r\n]*"){6})re");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], sevenQuotedValues))
            << name << " line " << i << ": " << lines[i];
    }
    return {lines.begin() + 1, lines.end()};
}

std::string lower(std::string text) {
    for (char& c : text) {
        // tolower is undefined for negative values, which the bytes of UTF-8 text can be where
        // char is signed.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The moment of a scheduled row ("h:m:s", "d/m/yyyy"); nothing when either cannot be read.
std::optional<local_seconds> momentOf(const std::string& time, const std::string& date) {
    std::smatch t;
    std::smatch d;
    if (!std::regex_match(time, t, std::regex(R"((\d{1,2}):(\d{2}):(\d{2}))")) ||
        !std::regex_match(date, d, std::regex(R"((\d{1,2})/(\d{1,2})/(\d{4}))"))) {
        return std::nullopt;
    }
    const year_month_day day {year(std::stoi(d[3])), month(static_cast<unsigned>(std::stoi(d[2]))),
                              std::chrono::day(static_cast<unsigned>(std::stoi(d[1])))};
    // The pattern accepts dates such as 31/2/2027; ok() turns them away before they could roll
    // over into the next month.
    if (!day.ok()) {
        return std::nullopt;
    }
    return local_days(day) + hours(std::stoi(t[1])) + minutes(std::stoi(t[2])) + seconds(std::stoi(t[3]));
}

// Whether text holds a Hebrew letter, U+05D0..U+05EA: D7 90..D7 AA in UTF-8.
bool hasHebrewLetter(const std::string& text) {
    // Written as i + 1 < size because size() - 1 would wrap around on an empty text.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (lead == 0xD7 && next >= 0x90 && next <= 0xAA) {
            return true;
        }
    }
    return false;
}

std::set<std::string> demoTypeIds() {
    std::set<std::string> ids;
    const std::string wubtypes = testsupport::readFile(fs::path(DEDU_DEMO_DIR) / "WUBTYPES");
    // The leading newline makes the match skip the first line; after that, the first quoted value
    // of each line is taken as the id.
    const std::regex id(R"re(\n"([^"]+)")re");
    for (auto it = std::sregex_iterator(wubtypes.begin(), wubtypes.end(), id); it != std::sregex_iterator();
         ++it) {
        ids.insert((*it)[1]);
    }
    return ids;
}

TEST(DemoMessages, EveryTableIsWellFormedAndTheCategoriesAndCharactersAreThere) {
    const std::set<std::string> typeIds = demoTypeIds();
    // Stops early when the type list was not read as expected, since otherwise every character
    // folder below would be reported as unknown.
    ASSERT_TRUE(typeIds.contains("101"));
    std::set<std::string> categories;
    bool hebrew = false;
    for (const fs::directory_entry& folder : fs::directory_iterator(messagesFolder)) {
        const std::string name = folder.path().filename().string();
        const std::vector<std::string> records =
            recordsOf(testsupport::readFile(folder.path() / "POPDATA"), name);
        EXPECT_FALSE(records.empty()) << name;
        categories.insert(name);
        // A folder name of digits alone is a character's type id; any other name is a category.
        const bool character = std::regex_match(name, std::regex("[0-9]+"));
        if (character) {
            EXPECT_TRUE(typeIds.contains(name)) << name << " is no type of the demo installation";
        }
        for (const std::string& record : records) {
            const std::vector<std::string> values = valuesOf(record);
            // The assertion comes before the values are indexed, because recordsOf reports a
            // malformed record but still returns it.
            ASSERT_EQ(values.size(), 7U) << record;
            if (character) {
                // The agents find a character's text by its TYPEID.
                EXPECT_EQ(values[subject], name) << record;
                EXPECT_EQ(lower(values[frequency]), "pop") << record;
            }
            const bool hebrewLetters = hasHebrewLetter(values[talkText]);
            // Checked both ways: Hebrew letters without the mark in PWHERE fail, and so does the
            // mark without Hebrew letters.
            EXPECT_EQ(hebrewLetters, lower(values[pwhere]) == "hebrew") << record;
            // Only character folders count, so a category table in Hebrew cannot satisfy the check
            // after the loop.
            hebrew = hebrew || (character && hebrewLetters);
        }
    }
    EXPECT_TRUE(hebrew) << "no character speaks Hebrew";
    for (const char* category :
         {"General", "Art", "Education", "Games", "Sport", "Adults", "Computers", "Culture", "Kids"}) {
        EXPECT_TRUE(categories.contains(category)) << category;
    }
}

TEST(DemoMessages, ScheduledRowsAreReadableAndTheGeneralTableHasTwoDueNow) {
    const UsersMessages messages {DataFolder(DEDU_SITE_DIR)};
    for (const fs::directory_entry& folder : fs::directory_iterator(messagesFolder)) {
        const std::string name = folder.path().filename().string();
        int due = 0;
        for (const std::string& record : recordsOf(messages.table(name, justAfterMidnight), name)) {
            const std::vector<std::string> values = valuesOf(record);
            ASSERT_EQ(values.size(), 7U) << record;
            // Rows marked "pop" are left out because no time is asked of them; every other row
            // must have a readable one.
            if (lower(values[frequency]) == "pop") {
                continue;
            }
            const auto moment = momentOf(values[ptime], values[pdate]);
            ASSERT_TRUE(moment) << name << ": " << record;
            // The agents say a row at their first check within 48 hours after its time.
            const seconds age = justAfterMidnight - *moment;
            // The whole condition decides between 1 and 0 before the addition. At 00:01, a row set
            // for 23:50 the day before is 11 minutes old and counts; one for 23:40 is 21 minutes
            // old and does not. Rows still to come have a negative age.
            due += age >= seconds(0) && age <= hours(48) && age < minutes(15) ? 1 : 0;
        }
        if (name == "General") {
            EXPECT_GE(due, 2);
        }
    }
}

TEST(DemoMessages, TheServerFillsTheTablesFromItsClock) {
    testsupport::TempDir work;
    // This is the same moment as justAfterMidnight, so the server and the direct call below must
    // fill in the same times. The file is written before the server that reads it starts.
    testsupport::writeFile(work.path() / "now.txt", "2027-03-15 00:01:00\n");
    testsupport::SiteServerProcess server(work.path(), std::nullopt,
                                          {"--clock", (work.path() / "now.txt").string()});
    const UsersMessages messages {DataFolder(DEDU_SITE_DIR)};
    // GENERAL and kids differ in case from the folder names, and 101 is a character, so one route
    // has to serve all of these.
    for (const char* category : {"General", "GENERAL", "kids", "101"}) {
        const auto answer = server.get(std::string("//usersMessages//") + category + "//POPDATA");
        ASSERT_TRUE(answer) << category;
        EXPECT_EQ(answer->status, 200) << category;
        EXPECT_EQ(answer->body, messages.table(category, justAfterMidnight)) << category;
        // No brace may be left in the served text, so a talk text cannot contain one either.
        EXPECT_EQ(answer->body.find('{'), std::string::npos) << category;
    }
    const auto unknown = server.get("//usersMessages//Nobody//POPDATA");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 200);
    // An unknown category is answered as a valid table without records, not as an error status.
    EXPECT_EQ(unknown->body, header + "\r\n");
}

} // namespace
} // namespace siteserver
