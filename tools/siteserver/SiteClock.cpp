/*
 * Works out the local date and time, from the system or from the first line of a clock file. now()
 * tries the line as a date, then as a date with a time, and a step that fails returns the system
 * time instead of an error. The strict parsers report failure through empty optionals. today() is
 * built on now(), so the file moves it as well.
 */
#include "tools/siteserver/SiteClock.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>
#include <string_view>

namespace siteserver {

namespace {

using namespace std::chrono;

// count digits at text[at…] as a number; nothing when any of them is not a digit.
std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    // No bounds check here: callers test the text's size first, and at + count must stay within
    // it.
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "yyyy-mm-dd" and nothing else: a date written by hand with a slip is not taken for another day.
std::optional<local_days> dateOf(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const auto y = digitsAt(text, 0, 4);
    const auto m = digitsAt(text, 5, 2);
    const auto d = digitsAt(text, 8, 2);
    if (!y || !m || !d) {
        return std::nullopt;
    }
    const year_month_day date {year(*y), month(static_cast<unsigned>(*m)), day(static_cast<unsigned>(*d))};
    // ok() rejects days that don't exist, such as 02-30 or month 13, which the digit checks let
    // through.
    if (!date.ok()) {
        return std::nullopt;
    }
    return local_days(date);
}

// "hh:mm:ss" within one day.
std::optional<seconds> timeOfDayOf(std::string_view text) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') {
        return std::nullopt;
    }
    const auto h = digitsAt(text, 0, 2);
    const auto m = digitsAt(text, 3, 2);
    const auto s = digitsAt(text, 6, 2);
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) {
        return std::nullopt;
    }
    return hours(*h) + minutes(*m) + seconds(*s);
}

// localtime_r does the time zone conversion; its fields are put together as a local_seconds, which
// carries no zone.
local_seconds localNow() {
    const std::time_t now = system_clock::to_time_t(system_clock::now());
    std::tm local {};
    localtime_r(&now, &local);
    const year_month_day date {year(local.tm_year + 1900), month(static_cast<unsigned>(local.tm_mon + 1)),
                               day(static_cast<unsigned>(local.tm_mday))};
    // A leap second (tm_sec 60) counts as the last second of its minute.
    const int second = local.tm_sec < 60 ? local.tm_sec : 59;
    return local_days(date) + hours(local.tm_hour) + minutes(local.tm_min) + seconds(second);
}

} // namespace

local_seconds SiteClock::now() const {
    const local_seconds system = localNow();
    if (m_clockFile.empty()) {
        return system;
    }
    std::ifstream in(m_clockFile);
    std::string line;
    if (!std::getline(in, line)) {
        return system;
    }
    // Drops the "\r" of a Windows line ending and trailing spaces, so that a padded date still has
    // exactly 10 characters.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
        line.pop_back();
    }
    const std::string_view text(line);
    const auto date = dateOf(text.substr(0, 10));
    if (!date) {
        return system;
    }
    if (text.size() == 10) {
        // system minus its own midnight is the time of day: at 14:30:05 the named day also reads
        // 14:30:05.
        return *date + (system - floor<days>(system));
    }
    // A valid date in a line whose length isn't 10 means at least 11 characters, so text[10]
    // exists.
    const auto time = text[10] == ' ' ? timeOfDayOf(text.substr(11)) : std::nullopt;
    return time ? *date + *time : system;
}

std::string SiteClock::today() const {
    const year_month_day date(floor<days>(now()));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

} // namespace siteserver
