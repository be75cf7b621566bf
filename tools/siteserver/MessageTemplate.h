#pragma once
// The times of the message tables' scheduled rows written relative to the server's clock, so that
// the demo always has rows that fall due: a PTIME or PDATE value "{now}", "{now-5m}", "{today+18h}"….

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace siteserver {

enum class MessageTimeField { time, date };

// A template is the whole value: "{" base [sign count unit] "}" with base "now" (the clock's
// moment) or "today" (its midnight), sign "+" or "-", count 1 to 6 digits and unit "m", "h" or "d".
// It names one moment: PTIME receives its time of day "h:mm:ss", PDATE its date "d/m/yyyy". Giving
// both values the same template keeps the pair right across midnight. nullopt when value is no
// template that can be read: the row is then answered as it stands.
std::optional<std::string> fillMessageTemplate(std::string_view value, MessageTimeField field,
                                               std::chrono::local_seconds now);

} // namespace siteserver
