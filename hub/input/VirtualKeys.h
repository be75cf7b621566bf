#pragma once
// The Windows virtual-key codes of wx key events: the views' key tables are written in those
// codes, as their settings and documentation name them.

class wxKeyEvent;

// Letters 0x41–0x5A (upper case whatever the shift state), digits 0x30–0x39, F1–F24 0x70–0x87,
// numeric pad digits 0x60–0x69 and its operators 0x6A–0x6F, the arrows, page, home, end, insert
// and delete keys, escape, enter, space, tab, backspace and the modifiers; 0 for a key without a
// code.
int virtualKeyOf(int wxKeyCode);
int virtualKeyOf(const wxKeyEvent& event);
