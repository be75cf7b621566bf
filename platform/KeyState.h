#pragma once
// The keyboard as the game polls it: for each virtual-key code whether it is down and its toggle
// bit, which flips on every press that is not a repeat (as the window system keeps them). The
// window feeds the table from its key and focus events; a lost focus releases every key.

#include <array>
#include <cstdint>

namespace platform::input {

class KeyState {
public:
    KeyState() = default;
    KeyState(const KeyState&) = delete;
    KeyState& operator=(const KeyState&) = delete;
    virtual ~KeyState() = default;

    // Negative while the key is down; the low bit is its toggle state.
    virtual std::int16_t getKeyState(int virtualKey) const = 0;
    bool isDown(int virtualKey) const { return getKeyState(virtualKey) < 0; }
    bool isToggled(int virtualKey) const { return (getKeyState(virtualKey) & 1) != 0; }
};

// The table the window fills in; tests drive the same table.
class KeyTable : public KeyState {
public:
    static constexpr int keyCount = 256;

    std::int16_t getKeyState(int virtualKey) const override;
    // repeat: the key was already down (auto-repeat); it does not flip the toggle bit.
    void keyDown(int virtualKey, bool repeat = false);
    void keyUp(int virtualKey);
    // Focus lost: every key is up, toggles stay.
    void releaseAll();

private:
    std::array<bool, keyCount> m_down {};
    std::array<bool, keyCount> m_toggled {};
};

} // namespace platform::input
