#pragma once
// Waiting for the display: the wx event loop runs between the tries, so that the events the
// condition depends on (pointer moves, paints, deferred deletions) are handled meanwhile.

#include "support/Wait.h"

#include <wx/app.h>

namespace testsupport {

// Handles every pending event and the idle processing once.
inline void pumpEvents() {
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
}

inline bool waitUntilPumping(const std::function<bool()>& condition,
                             std::chrono::milliseconds timeout = patience) {
    return waitUntil(condition, timeout, pumpEvents);
}

} // namespace testsupport
