#pragma once
// A window dragged by the pointer: where the pointer took hold (on the screen) and where the
// window was then. The window's new place comes from the pointer's own screen position, since
// event positions are relative to a window that is moving.

#include <wx/gdicmn.h>

class wxWindow;

class PointerDrag {
public:
    // Takes hold: the pointer is captured by the window.
    void start(wxWindow& window, const wxPoint& anchorOnScreen);
    bool active() const { return m_active; }
    // Where the window goes for the pointer's position now.
    wxPoint target() const;
    // Lets go: the capture is released.
    void end(wxWindow& window);
    // The capture was taken away: the drag is over.
    void cancel() { m_active = false; }

private:
    bool m_active {false};
    wxPoint m_anchor;
    wxPoint m_start;
};
