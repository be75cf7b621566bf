/*
 * Builds the table of expected events once, on first use, from the included rows; the pointers
 * expectedRow returns stay valid until program exit.
 */
#include "core/events/ExpectedEvents.h"

namespace eventtests {

const std::vector<ExpectedEvent>& expectedEvents() {
    static const std::vector<ExpectedEvent> rows = {
#include "core/events/ExpectedEvents.inc"
    };
    return rows;
}

const ExpectedEvent* expectedRow(int id) {
    for (const ExpectedEvent& row : expectedEvents()) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace eventtests
