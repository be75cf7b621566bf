#pragma once
// A push button painted entirely from four state pictures (normal, hover, pressed or selected,
// disabled), with a tooltip, hover tracking, a selected state, a sticky mode and a short flash.

#include <wx/bitmap.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <array>
#include <string>

class HoverBitmapButton : public wxWindow {
public:
    static constexpr int stateCount = 4;
    enum State { normalState = 0, hoverState = 1, pressedState = 2, disabledState = 3 };
    static constexpr int flashTimerId = 1;

    // What decides the picture a button shows.
    struct Look {
        bool sticky {false};
        bool selected {false};
        bool pushed {false};
        bool hover {false};
        bool enabled {true};
    };
    static State stateFor(const Look& look);

    // One tick of the flash: the state drawn and whether the flash ends with it. The counter
    // belongs to one button, so several buttons can flash at once.
    struct FlashTick {
        State drawn {normalState};
        bool stop {false};
    };
    static FlashTick flashTick(int& counter, bool selected);

    // startHovering: a button made as the default button starts in the hover state.
    HoverBitmapButton(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                      bool startHovering = false);
    ~HoverBitmapButton() override;

    // Replaces the picture of a state (0 to 3) by the file's; false when the file does not load
    // (the old picture stays). An index outside 0 to 3 stores nothing and gives true.
    bool loadStateBitmap(const std::string& file, int index);
    void setStateBitmap(int index, const wxBitmap& bitmap);
    const wxBitmap& stateBitmap(int index) const { return m_bitmaps.at(static_cast<std::size_t>(index)); }

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setSticky(bool sticky);
    bool isSticky() const { return m_sticky; }
    bool isHovering() const { return m_hover; }
    bool isPushed() const { return m_pushed; }

    // Sets the tooltip text and shows it on hover or not; an empty text changes nothing.
    void setTooltip(const std::string& text, bool activate);
    const std::string& tooltipText() const { return m_tooltip; }
    bool tooltipActive() const { return m_tooltipActive; }

    void flash(int periodMs);
    bool isFlashing() const { return m_flashTimer.IsRunning(); }

    // The state whose picture a paint shows now.
    State shownState() const;

    bool Enable(bool enable = true) override;
    bool AcceptsFocus() const override { return false; }

protected:
    // A release inside the button after a press on it. Sends the standard button command.
    virtual void pressed();
    // Every pointer move over the button (or while it holds the capture), before hover tracking.
    virtual void pointerMoved(const wxPoint& /*position*/) {}

    void setHover(bool hover);

private:
    void onPaint(wxPaintEvent& event);
    void onMotion(wxMouseEvent& event);
    void onEnter(wxMouseEvent& event);
    void onLeave(wxMouseEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    void onKillFocus(wxFocusEvent& event);
    void onFlashTimer(wxTimerEvent& event);
    // Any change of state ends the picture a flash left behind.
    void stateChanged();

    std::string m_tooltip;
    bool m_tooltipActive {false};
    bool m_selected {false};
    bool m_sticky {false};
    std::array<wxBitmap, stateCount> m_bitmaps;
    bool m_hover {false};
    // The left button went down on the button and is still down.
    bool m_pushed {false};
    bool m_pointerInside {false};
    wxTimer m_flashTimer;
    int m_flashCounter {0};
    // The state a flash tick drew, or -1.
    int m_flashShown {-1};
};
