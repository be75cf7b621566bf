/*
 * Mouse, focus and setter calls change a few flags, and each paint derives the picture from them
 * through shownState and stateFor. A change of flags ends in stateChanged, which drops the picture
 * a flash left and asks for a repaint. The flash timer goes round the flags: its tick stores a
 * state that shownState prefers to the derived one. A press captures the mouse, and a release
 * inside the button then calls pressed.
 */
#include "hub/frame/HoverBitmapButton.h"

#include "hub/frame/SkinPicture.h"

#include <wx/dcclient.h>
#include <wx/tooltip.h>

// The order of the tests decides. Sticky comes first, so such a button ignores hover, push and the
// enabled flag. A selected button under the pointer is not caught by the second test: with
// selected and hover set and pushed clear it ends as hoverState. The disabled picture needs a
// button that is neither selected, pushed nor hovered.
HoverBitmapButton::State HoverBitmapButton::stateFor(const Look& look) {
    if (look.sticky) {
        return look.selected ? pressedState : normalState;
    }
    if (look.selected && !look.hover) {
        return pressedState;
    }
    if (look.pushed) {
        return pressedState;
    }
    if (!look.hover) {
        return look.enabled ? normalState : disabledState;
    }
    return hoverState;
}

// From counter 0 the ticks draw hover, normal, hover, normal, and the fourth stops; a selected
// button gets a fifth, hover. The counter returns to 0 at the stop so that the next flash begins
// on hover again.
HoverBitmapButton::FlashTick HoverBitmapButton::flashTick(int& counter, bool selected) {
    FlashTick tick;
    tick.drawn = counter % 2 == 0 ? hoverState : normalState;
    ++counter;
    // Four ticks, one more for a selected button, so that it ends on the hover picture.
    tick.stop = counter >= (selected ? 5 : 4);
    if (tick.stop) {
        counter = 0;
    }
    return tick;
}

HoverBitmapButton::HoverBitmapButton(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                     const wxSize& size, bool startHovering)
    : wxWindow(parent, id, position, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE), m_hover(startHovering),
      m_flashTimer(this, flashTimerId) {
    // The paint handler covers the background itself, so the system must not erase it first, which
    // would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &HoverBitmapButton::onPaint, this);
    Bind(wxEVT_MOTION, &HoverBitmapButton::onMotion, this);
    Bind(wxEVT_ENTER_WINDOW, &HoverBitmapButton::onEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &HoverBitmapButton::onLeave, this);
    Bind(wxEVT_LEFT_DOWN, &HoverBitmapButton::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &HoverBitmapButton::onLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &HoverBitmapButton::onCaptureLost, this);
    Bind(wxEVT_KILL_FOCUS, &HoverBitmapButton::onKillFocus, this);
    Bind(wxEVT_TIMER, &HoverBitmapButton::onFlashTimer, this, flashTimerId);
    // A double click is swallowed: its second press counts as no press.
    Bind(wxEVT_LEFT_DCLICK, [](wxMouseEvent&) {});
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
}

// A window must not be destroyed while it holds the mouse capture.
HoverBitmapButton::~HoverBitmapButton() {
    m_flashTimer.Stop();
    if (HasCapture()) {
        ReleaseMouse();
    }
}

bool HoverBitmapButton::loadStateBitmap(const std::string& file, int index) {
    const auto picture = skin::loadPicture(file);
    if (!picture) {
        return false;
    }
    if (index >= 0 && index < stateCount) {
        setStateBitmap(index, skin::toBitmap(*picture));
    }
    return true;
}

void HoverBitmapButton::setStateBitmap(int index, const wxBitmap& bitmap) {
    if (index >= 0 && index < stateCount) {
        m_bitmaps[static_cast<std::size_t>(index)] = bitmap;
        Refresh(false);
    }
}

void HoverBitmapButton::setSelected(bool selected) {
    if (selected != m_selected) {
        m_selected = selected;
        stateChanged();
    }
}

void HoverBitmapButton::setSticky(bool sticky) {
    if (sticky != m_sticky) {
        m_sticky = sticky;
        stateChanged();
    }
}

void HoverBitmapButton::setTooltip(const std::string& text, bool activate) {
    if (text.empty()) {
        return;
    }
    // The text is kept even when it is not to be shown, so tooltipText gives it either way.
    m_tooltip = text;
    m_tooltipActive = activate;
    if (activate) {
        SetToolTip(wxString::FromUTF8(text));
    } else {
        UnsetToolTip();
    }
}

void HoverBitmapButton::flash(int periodMs) {
    m_flashTimer.Start(periodMs);
}

HoverBitmapButton::State HoverBitmapButton::shownState() const {
    if (m_flashShown >= 0) {
        return static_cast<State>(m_flashShown);
    }
    Look look;
    look.sticky = m_sticky;
    look.selected = m_selected;
    // The press shows only while the pointer is inside: dragging out lifts the picture and
    // dragging back lowers it, with m_pushed set throughout.
    look.pushed = m_pushed && m_pointerInside;
    look.hover = m_hover;
    // This asks for the button's own flag, not for that of a disabled parent.
    look.enabled = IsThisEnabled();
    return stateFor(look);
}

bool HoverBitmapButton::Enable(bool enable) {
    const bool changed = wxWindow::Enable(enable);
    if (changed) {
        stateChanged();
    }
    return changed;
}

void HoverBitmapButton::pressed() {
    wxCommandEvent command(wxEVT_BUTTON, GetId());
    command.SetEventObject(this);
    ProcessWindowEvent(command);
}

void HoverBitmapButton::setHover(bool hover) {
    if (hover != m_hover) {
        m_hover = hover;
        stateChanged();
    }
}

void HoverBitmapButton::stateChanged() {
    m_flashShown = -1;
    Refresh(false);
}

void HoverBitmapButton::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxBitmap* bitmap = &m_bitmaps[static_cast<std::size_t>(shownState())];
    // A state without a picture shows the normal one.
    if (!bitmap->IsOk()) {
        bitmap = &m_bitmaps[normalState];
    }
    if (bitmap->IsOk()) {
        dc.DrawBitmap(*bitmap, 0, 0, false);
    } else {
        dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
        dc.Clear();
    }
}

void HoverBitmapButton::onMotion(wxMouseEvent& event) {
    // Skipping lets the default handling of the event run as well.
    event.Skip();
    pointerMoved(event.GetPosition());
    const bool inside = GetClientRect().Contains(event.GetPosition());
    if (inside != m_pointerInside) {
        m_pointerInside = inside;
        stateChanged();
    }
    // A press that began elsewhere and slides in does not light the button.
    if (event.LeftIsDown() && !m_hover && !m_pushed) {
        return;
    }
    setHover(inside);
}

void HoverBitmapButton::onEnter(wxMouseEvent& event) {
    event.Skip();
    m_pointerInside = true;
    if (event.LeftIsDown() && !m_hover && !m_pushed) {
        return;
    }
    setHover(true);
}

void HoverBitmapButton::onLeave(wxMouseEvent& event) {
    event.Skip();
    m_pointerInside = false;
    setHover(false);
}

void HoverBitmapButton::onLeftDown(wxMouseEvent& event) {
    m_pushed = true;
    m_pointerInside = true;
    // With the capture, the release reaches this button even when the pointer has left it.
    if (!HasCapture()) {
        CaptureMouse();
    }
    stateChanged();
    event.Skip(false);
}

void HoverBitmapButton::onLeftUp(wxMouseEvent& event) {
    // The flag is cleared before the capture is released, and its old value still tells a real
    // click from a release whose press began elsewhere.
    const bool wasPushed = m_pushed;
    m_pushed = false;
    if (HasCapture()) {
        ReleaseMouse();
    }
    const bool inside = GetClientRect().Contains(event.GetPosition());
    m_pointerInside = inside;
    if (wasPushed && inside) {
        // Hover is dropped and the repaint requested before pressed, which comes last: no member
        // is touched after the command's handlers have run.
        m_hover = false;
        stateChanged();
        pressed();
        return;
    }
    setHover(inside);
    // setHover does nothing when the hover flag is unchanged, so the end of the push needs its own
    // repaint.
    stateChanged();
}

// The capture is already gone here, so it is not released again; the press is dropped without a
// command.
void HoverBitmapButton::onCaptureLost(wxMouseCaptureLostEvent&) {
    m_pushed = false;
    setHover(false);
    stateChanged();
}

void HoverBitmapButton::onKillFocus(wxFocusEvent& event) {
    event.Skip();
    setHover(false);
}

void HoverBitmapButton::onFlashTimer(wxTimerEvent&) {
    const FlashTick tick = flashTick(m_flashCounter, m_selected);
    if (tick.stop) {
        m_flashTimer.Stop();
    }
    // The picture drawn last stays until the button's state changes.
    m_flashShown = tick.drawn;
    // Calling stateChanged here would reset m_flashShown and lose the picture just chosen.
    Refresh(false);
}
