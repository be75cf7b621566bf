/*
 * Turns a template such as "{now-5m}" into the text of a clock time or a date. momentOf reads the
 * template into one local moment, and fillMessageTemplate then formats the half of it that the
 * field asks for. Two calls with the same template and the same now therefore describe the same
 * moment. Text that breaks the grammar anywhere gives nullopt, never a partly applied result.
 */
#include "tools/siteserver/MessageTemplate.h"

#include <cstdio>

namespace siteserver {

namespace {

using namespace std::chrono;

std::optional<local_seconds> momentOf(std::string_view value, local_seconds now) {
    if (value.size() < 2 || value.front() != '{' || value.back() != '}') {
        return std::nullopt;
    }
    std::string_view body = value.substr(1, value.size() - 2);
    local_seconds moment;
    if (body.starts_with("now")) {
        moment = now;
        body.remove_prefix(3);
    } else if (body.starts_with("today")) {
        moment = floor<days>(now);
        body.remove_prefix(5);
    } else {
        return std::nullopt;
    }
    if (body.empty()) {
        return moment;
    }
    // sign, 1 to 6 digits, unit
    if (body.size() < 3 || body.size() > 8 || (body.front() != '+' && body.front() != '-')) {
        return std::nullopt;
    }
    const bool later = body.front() == '+';
    const char unit = body.back();
    // The size check leaves at least one character between sign and unit: "+18h" gives "18".
    const std::string_view digits = body.substr(1, body.size() - 2);
    // Six digits at most keep this at 999999 or below, so the sum cannot overflow.
    long count = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        count = count * 10 + (c - '0');
    }
    seconds offset;
    switch (unit) {
    case 'm':
        offset = minutes(count);
        break;
    case 'h':
        offset = hours(count);
        break;
    case 'd':
        offset = days(count);
        break;
    default:
        return std::nullopt;
    }
    return later ? moment + offset : moment - offset;
}

} // namespace

std::optional<std::string> fillMessageTemplate(std::string_view value, MessageTimeField field,
                                               local_seconds now) {
    const auto moment = momentOf(value, now);
    if (!moment) {
        return std::nullopt;
    }
    // floor goes to the earlier midnight, so the time of day is never negative: "{now-20m}" at
    // 00:10 gives 23:50:00 and the date of the day before.
    const local_days day = floor<days>(*moment);
    char text[48];
    if (field == MessageTimeField::time) {
        const hh_mm_ss clock(*moment - day);
        std::snprintf(text, sizeof text, "%d:%02d:%02d", static_cast<int>(clock.hours().count()),
                      static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()));
    } else {
        const year_month_day date(day);
        std::snprintf(text, sizeof text, "%u/%u/%04d", static_cast<unsigned>(date.day()),
                      static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
    }
    return std::string(text);
}

} // namespace siteserver
