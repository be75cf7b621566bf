/*
 * Polls a condition about every 2 ms against a steady clock, which changes to the system time
 * don't move.
 */
#include "support/Wait.h"

#include <thread>

namespace testsupport {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               const std::function<void()>& eachRound) {
    constexpr std::chrono::milliseconds pause {2};
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            // One last try, as the condition may have come true since the loop tested it.
            return condition();
        }
        if (eachRound) {
            eachRound();
        }
        std::this_thread::sleep_for(pause);
    }
    return true;
}

} // namespace testsupport
