#pragma once
// Waiting for something that another thread, process or the display brings about: the condition
// is tried again and again until it holds or a generous limit passes, so that a slow machine makes
// a test slower, never wrong.

#include <chrono>
#include <functional>

namespace testsupport {

// Long enough for a loaded machine; a test that waits this long has failed anyway.
inline constexpr std::chrono::milliseconds patience {std::chrono::seconds(20)};

// Tries condition until it holds or timeout passes, calling eachRound (when given) between tries
// and pausing a little after it. Returns the condition's last answer.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = patience,
               const std::function<void()>& eachRound = {});

} // namespace testsupport
