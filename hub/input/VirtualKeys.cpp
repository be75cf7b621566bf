/*
 * Maps wx key codes to Windows virtual-key codes. The contiguous ranges (letters, digits, function
 * keys, pad digits) are handled first by arithmetic, and the switch takes the single keys. The
 * event overload only extracts the key code and passes it on, so both give the same answers.
 */
#include "hub/input/VirtualKeys.h"

#include <wx/defs.h>
#include <wx/event.h>

int virtualKeyOf(int wxKeyCode) {
    if (wxKeyCode >= 'A' && wxKeyCode <= 'Z') {
        return wxKeyCode;
    }
    // Character events can carry lower-case letters, which share the code of their capital: 'c' is
    // 99 - 97 + 65 = 67, or 0x43.
    if (wxKeyCode >= 'a' && wxKeyCode <= 'z') {
        return wxKeyCode - 'a' + 'A';
    }
    if (wxKeyCode >= '0' && wxKeyCode <= '9') {
        return wxKeyCode;
    }
    // Relies on wx numbering its function keys without gaps: WXK_F5 is 4 past WXK_F1 and gives
    // 0x74.
    if (wxKeyCode >= WXK_F1 && wxKeyCode <= WXK_F24) {
        return 0x70 + (wxKeyCode - WXK_F1);
    }
    // The pad digits have codes apart from the main row: pad 7 gives 0x67, while '7' gives 0x37.
    if (wxKeyCode >= WXK_NUMPAD0 && wxKeyCode <= WXK_NUMPAD9) {
        return 0x60 + (wxKeyCode - WXK_NUMPAD0);
    }
    switch (wxKeyCode) {
    case WXK_BACK:
        return 0x08;
    case WXK_TAB:
    case WXK_NUMPAD_TAB:
        return 0x09;
    case WXK_RETURN:
    // Pad Enter shares the code of the main Enter, so a key table cannot tell the two apart. Pad
    // Tab and pad Space are merged with their main keys in the same way.
    case WXK_NUMPAD_ENTER:
        return 0x0D;
    case WXK_SHIFT:
        return 0x10;
    case WXK_CONTROL:
        return 0x11;
    case WXK_ALT:
        return 0x12;
    case WXK_PAUSE:
        return 0x13;
    case WXK_CAPITAL:
        return 0x14;
    case WXK_ESCAPE:
        return 0x1B;
    case WXK_SPACE:
    case WXK_NUMPAD_SPACE:
        return 0x20;
    case WXK_PAGEUP:
        return 0x21;
    case WXK_PAGEDOWN:
        return 0x22;
    case WXK_END:
        return 0x23;
    case WXK_HOME:
        return 0x24;
    case WXK_LEFT:
        return 0x25;
    case WXK_UP:
        return 0x26;
    case WXK_RIGHT:
        return 0x27;
    case WXK_DOWN:
        return 0x28;
    case WXK_SNAPSHOT:
        return 0x2C;
    case WXK_INSERT:
        return 0x2D;
    case WXK_DELETE:
        return 0x2E;
    case WXK_WINDOWS_LEFT:
        return 0x5B;
    case WXK_WINDOWS_RIGHT:
        return 0x5C;
    case WXK_MENU:
    case WXK_WINDOWS_MENU:
        return 0x5D;
    // With Num Lock off the pad's keys arrive as their navigation meanings; they keep the code of
    // the digit they carry, because the view gives pad keys (pad 7, pad 8, ...) meanings of their
    // own, apart from Home, Up and the rest, and those must not depend on the Num Lock light.
    case WXK_NUMPAD_INSERT:
        return 0x60;
    case WXK_NUMPAD_END:
        return 0x61;
    case WXK_NUMPAD_DOWN:
        return 0x62;
    case WXK_NUMPAD_PAGEDOWN:
        return 0x63;
    case WXK_NUMPAD_LEFT:
        return 0x64;
    case WXK_NUMPAD_BEGIN:
        return 0x65;
    case WXK_NUMPAD_RIGHT:
        return 0x66;
    case WXK_NUMPAD_HOME:
        return 0x67;
    case WXK_NUMPAD_UP:
        return 0x68;
    case WXK_NUMPAD_PAGEUP:
        return 0x69;
    case WXK_NUMPAD_MULTIPLY:
    case WXK_MULTIPLY:
        return 0x6A;
    case WXK_NUMPAD_ADD:
    case WXK_ADD:
        return 0x6B;
    case WXK_NUMPAD_SEPARATOR:
    case WXK_SEPARATOR:
        return 0x6C;
    case WXK_NUMPAD_SUBTRACT:
    case WXK_SUBTRACT:
        return 0x6D;
    // The pad's Delete takes the decimal point's code, not the 0x2E of the separate Delete key, by
    // the same rule as the pad digits above.
    case WXK_NUMPAD_DELETE:
    case WXK_NUMPAD_DECIMAL:
    case WXK_DECIMAL:
        return 0x6E;
    case WXK_NUMPAD_DIVIDE:
    case WXK_DIVIDE:
        return 0x6F;
    case WXK_NUMLOCK:
        return 0x90;
    case WXK_SCROLL:
        return 0x91;
    // 0 is no key's code here, so callers can test for it.
    default:
        return 0;
    }
}

int virtualKeyOf(const wxKeyEvent& event) {
    return virtualKeyOf(event.GetKeyCode());
}
