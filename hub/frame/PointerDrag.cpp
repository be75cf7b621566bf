/*
 * Notes the pointer and the window at the start and later adds the pointer's travel: a window at x
 * 100 with the pointer gone from 400 to 430 goes to 130.
 */
#include "hub/frame/PointerDrag.h"

#include <wx/utils.h>
#include <wx/window.h>

void PointerDrag::start(wxWindow& window, const wxPoint& anchorOnScreen) {
    m_active = true;
    if (!window.HasCapture()) {
        window.CaptureMouse();
    }
    m_anchor = anchorOnScreen;
    m_start = window.GetPosition();
}

wxPoint PointerDrag::target() const {
    return m_start + (wxGetMousePosition() - m_anchor);
}

void PointerDrag::end(wxWindow& window) {
    m_active = false;
    if (window.HasCapture()) {
        window.ReleaseMouse();
    }
}
