// wx key codes turned into the Windows virtual-key codes of the views' key tables.
#include "hub/input/VirtualKeys.h"

#include <wx/event.h>

#include <gtest/gtest.h>

namespace {

// Letters give their upper-case code in either case, so 'g' is 0x47, and digits keep their
// character code. Function and pad keys lie in unbroken runs: F12 is 0x70 + 11 = 0x7B and pad 6 is
// 0x60 + 6 = 0x66. A key without an entry gives 0, which callers can take as no key. WXK_HOME is
// 0x24 while WXK_NUMPAD_HOME stays 0x67, so the two must not be merged.
TEST(VirtualKeys, MapsKeyCodes) {
    struct Case {
        int wxCode, virtualKey;
    };
    const Case cases[] = {
        {'A', 0x41},
        {'z', 0x5A},
        {'g', 0x47},
        {'0', 0x30},
        {'9', 0x39},
        {WXK_F1, 0x70},
        {WXK_F6, 0x75},
        {WXK_F10, 0x79},
        {WXK_F11, 0x7A},
        {WXK_F12, 0x7B},
        {WXK_NUMPAD0, 0x60},
        {WXK_NUMPAD6, 0x66},
        {WXK_NUMPAD9, 0x69},
        {WXK_NUMPAD_MULTIPLY, 0x6A},
        {WXK_NUMPAD_ADD, 0x6B},
        {WXK_NUMPAD_SUBTRACT, 0x6D},
        {WXK_NUMPAD_DECIMAL, 0x6E},
        {WXK_NUMPAD_DIVIDE, 0x6F},
        {WXK_MULTIPLY, 0x6A},
        {WXK_DIVIDE, 0x6F},
        {WXK_LEFT, 0x25},
        {WXK_UP, 0x26},
        {WXK_RIGHT, 0x27},
        {WXK_DOWN, 0x28},
        {WXK_PAGEUP, 0x21},
        {WXK_PAGEDOWN, 0x22},
        {WXK_END, 0x23},
        {WXK_HOME, 0x24},
        {WXK_INSERT, 0x2D},
        {WXK_DELETE, 0x2E},
        {WXK_ESCAPE, 0x1B},
        {WXK_RETURN, 0x0D},
        {WXK_NUMPAD_ENTER, 0x0D},
        {WXK_SPACE, 0x20},
        {WXK_TAB, 0x09},
        {WXK_BACK, 0x08},
        {WXK_SHIFT, 0x10},
        {WXK_CONTROL, 0x11},
        {WXK_ALT, 0x12},
        // Pad keys with Num Lock off keep their digit's code.
        {WXK_NUMPAD_HOME, 0x67},
        {WXK_NUMPAD_UP, 0x68},
        {WXK_NUMPAD_PAGEUP, 0x69},
        {WXK_NUMPAD_LEFT, 0x64},
        {WXK_NUMPAD_BEGIN, 0x65},
        {WXK_NUMPAD_RIGHT, 0x66},
        {WXK_NUMPAD_END, 0x61},
        {WXK_NUMPAD_DOWN, 0x62},
        {WXK_NUMPAD_PAGEDOWN, 0x63},
        {WXK_NUMPAD_INSERT, 0x60},
        {WXK_NUMPAD_DELETE, 0x6E},
        // Keys without a code of their own.
        {WXK_NONE, 0},
        {',', 0},
        {'@', 0},
        {0xE9, 0},
        {WXK_NUMPAD_EQUAL, 0},
        {WXK_CONTROL_A, 0},
    };
    for (const Case& c : cases) {
        // The wx code in the message identifies the failing row, since the loop goes on after a
        // mismatch.
        EXPECT_EQ(virtualKeyOf(c.wxCode), c.virtualKey) << "wx key code " << c.wxCode;
    }
}

TEST(VirtualKeys, ReadsTheKeyEvent) {
    // The event is filled in by hand, so no window or display is needed. Shift does not alter the
    // result: 'w' gives 0x57 with it held down, the same code as the plain letter.
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = WXK_NUMPAD_HOME;
    EXPECT_EQ(virtualKeyOf(event), 0x67);
    event.m_keyCode = 'w';
    event.m_shiftDown = true;
    EXPECT_EQ(virtualKeyOf(event), 0x57);
}

} // namespace
