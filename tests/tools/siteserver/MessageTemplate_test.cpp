// The message tables' time templates: the moment a template names, written as the time or the date
// the agents read, across midnight, month, leap-day and year ends; anything else is no template.

#include "tools/siteserver/MessageTemplate.h"

#include <gtest/gtest.h>

namespace siteserver {
namespace {

using namespace std::chrono;

// Builds a local time from calendar parts. Seconds default to 0, so a row that gives them is one
// where they matter.
constexpr local_seconds at(int y, unsigned m, unsigned d, int hour, int minute, int second = 0) {
    return local_days(year_month_day {year(y), month(m), day(d)}) + hours(hour) + minutes(minute) +
           seconds(second);
}

// Both fields are taken from the same shifted moment, so a time that crosses midnight brings its
// date along.
TEST(MessageTemplate, FillsTheTimeAndDateOfTheMomentItNames) {
    struct Case {
        const char* value;
        local_seconds now;
        // Hours, days and months have no leading zero, while minutes and seconds have two digits:
        // "9:05:07", "1/1/2028".
        const char* time;
        const char* date;
    };
    // "now" keeps the seconds and "today" starts at midnight, whatever the time. In the last row
    // 999999 minutes are 694 days, 10 hours and 39 minutes: from 10:00 that is 23:21, 695 days
    // back, on 18/4/2025.
    const Case cases[] = {
        {"{now}", at(2027, 3, 14, 9, 5, 7), "9:05:07", "14/3/2027"},
        {"{now-5m}", at(2027, 3, 14, 18, 3), "17:58:00", "14/3/2027"},
        // Five minutes before 00:02 is the day before: the date moves with the time.
        {"{now-5m}", at(2027, 3, 15, 0, 2), "23:57:00", "14/3/2027"},
        {"{now+2h}", at(2027, 12, 31, 23, 30), "1:30:00", "1/1/2028"},
        {"{now-90m}", at(2027, 3, 1, 1, 0), "23:30:00", "28/2/2027"},
        {"{now+48h}", at(2027, 3, 14, 12, 0), "12:00:00", "16/3/2027"},
        {"{today}", at(2027, 3, 14, 18, 3, 59), "0:00:00", "14/3/2027"},
        {"{today+18h}", at(2027, 3, 14, 7, 0), "18:00:00", "14/3/2027"},
        {"{today-1d}", at(2028, 3, 1, 10, 0), "0:00:00", "29/2/2028"},
        {"{today+1d}", at(2027, 2, 28, 10, 0), "0:00:00", "1/3/2027"},
        {"{today-365d}", at(2027, 3, 14, 10, 0), "0:00:00", "14/3/2026"},
        {"{now-999999m}", at(2027, 3, 14, 10, 0), "23:21:00", "18/4/2025"},
    };
    for (const Case& c : cases) {
        // A refused template gives an empty optional, which never equals the expected text, so it
        // fails here too.
        EXPECT_EQ(fillMessageTemplate(c.value, MessageTimeField::time, c.now), c.time) << c.value;
        EXPECT_EQ(fillMessageTemplate(c.value, MessageTimeField::date, c.now), c.date) << c.value;
    }
}

TEST(MessageTemplate, AnythingButAWholeTemplateIsNoTemplate) {
    const local_seconds now = at(2027, 3, 14, 9, 0);
    // The whole value must match, in lower case and without blanks, with at most one offset made
    // of a sign, digits and the unit m, h or d. Six digits pass in the test above; the seven of
    // "{now-1234567m}" do not.
    for (const char* value : {"",           "18:00:00",       "25/12/2006",  "now",        "{}",
                              "{now",       "now}",           " {now}",      "{now} ",     "{Now}",
                              "{tomorrow}", "{now-}",         "{now5m}",     "{now-5}",    "{now-5s}",
                              "{now--5m}",  "{now-1234567m}", "{now-5m-1h}", "{now - 5m}", "{today+x1d}",
                              "{nowadays}"}) {
        for (const MessageTimeField field : {MessageTimeField::time, MessageTimeField::date}) {
            // The quotes make leading and trailing blanks visible in a failure message.
            EXPECT_EQ(fillMessageTemplate(value, field, now), std::nullopt) << '"' << value << '"';
        }
    }
}

} // namespace
} // namespace siteserver
