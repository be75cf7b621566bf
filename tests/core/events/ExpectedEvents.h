#pragma once
// The event classes as the design lists them (ExpectedEvents.inc), written apart from the
// catalogue so that a wrong catalogue row shows.

#include <cstdint>
#include <string>
#include <vector>

namespace eventtests {

struct ExpectedEvent {
    int id;
    const char* name;
    std::int32_t hopBudget;
    std::vector<std::string> receivers;
};

// The budget of an event whose constructor sets none.
constexpr std::int32_t noBudget = 2147483647;

const std::vector<ExpectedEvent>& expectedEvents();
// The row of that id; null when the design lists none.
const ExpectedEvent* expectedRow(int id);

} // namespace eventtests
