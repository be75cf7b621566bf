/*
 * Keeps a down flag and a toggle flag per virtual key and packs both into one 16-bit answer; codes
 * outside 1 to 255 read as 0 and change nothing.
 */
#include "platform/KeyState.h"

namespace platform::input {

namespace {

bool valid(int virtualKey) {
    return virtualKey > 0 && virtualKey < KeyTable::keyCount;
}

} // namespace

std::int16_t KeyTable::getKeyState(int virtualKey) const {
    if (!valid(virtualKey)) {
        return 0;
    }
    const auto i = static_cast<std::size_t>(virtualKey);
    std::int16_t state = m_toggled[i] ? 1 : 0;
    if (m_down[i]) {
        // 0x8000 is the sign bit, so a key both down and toggled reads as 0x8001, a negative
        // value.
        state = static_cast<std::int16_t>(state | static_cast<std::int16_t>(0x8000));
    }
    return state;
}

void KeyTable::keyDown(int virtualKey, bool repeat) {
    if (!valid(virtualKey)) {
        return;
    }
    const auto i = static_cast<std::size_t>(virtualKey);
    // The down flag counts too: a second press without a release does not flip the toggle, even
    // with repeat false.
    if (!repeat && !m_down[i]) {
        m_toggled[i] = !m_toggled[i];
    }
    m_down[i] = true;
}

void KeyTable::keyUp(int virtualKey) {
    if (valid(virtualKey)) {
        m_down[static_cast<std::size_t>(virtualKey)] = false;
    }
}

void KeyTable::releaseAll() {
    m_down.fill(false);
}

} // namespace platform::input
