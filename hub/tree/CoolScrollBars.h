#pragma once
// Self-drawn scroll bars for a custom-drawn window (GTK's own bars cannot be skinned): the window
// paints and forwards its mouse events to them; each part is offered to the owner's drawer first.

#include "hub/tree/ScrollBarDrawRecord.h"
#include "hub/tree/ScrollBarGeometry.h"
#include "hub/tree/ScrollBarInfo.h"

#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <array>
#include <functional>
#include <optional>

class wxDC;
class wxMouseCaptureLostEvent;
class wxMouseEvent;
class wxWindowDestroyEvent;

class CoolScrollBars {
public:
    static constexpr int horizontal = 0, vertical = 1, both = 3; // bar selectors
    static constexpr int styleNormal = 0, styleFlat = 1, styleHotTracked = 2;
    static constexpr int drawSkipDefault = ScrollBarDrawRecord::skipDefault; // the drawer's "I drew it"
    // Delays of a held arrow or track: before the first repeat, and between repeats.
    static constexpr int firstRepeatDelayMs = 300;
    static constexpr int repeatDelayMs = 50;
    using PartDrawer = std::function<int(ScrollBarDrawRecord&)>;
    using Scroller = std::function<void(int bar, int position)>;

    // Takes over the scroll bars of `window` (which paints and forwards mouse events to it). The
    // bars may outlive the window: they then do nothing; a press held while the window is
    // destroyed stops repeating and lets the mouse go.
    CoolScrollBars(wxWindow& window, PartDrawer drawer, Scroller scroller);
    ~CoolScrollBars();
    CoolScrollBars(const CoolScrollBars&) = delete;
    CoolScrollBars& operator=(const CoolScrollBars&) = delete;

    void setStyle(int bars, int style);
    // The vertical bar's width and the horizontal bar's height (defaults 16); the arrows are
    // squares of that side.
    void setSize(int bars, int width, int height);
    void setMinThumbSize(int bars, int size);
    // Scroll state as Win32's SCROLLINFO: range minimum..maximum (inclusive), page, position
    // (clamped to minimum..maximum-page+1). A bar shows only while page <= maximum - minimum
    // (with a page of 0: while maximum > minimum), so a bar never set stays hidden.
    void setScrollInfo(int bar, int minimum, int maximum, int page, int position);
    int position(int bar) const;
    bool isVisible(int bar) const;
    // The window's client rectangle less the visible bars (what the window may draw its content into).
    wxRect contentRect() const;
    // Where a bar lies in the window now (empty when it does not show); the size box is bar 3.
    wxRect barRect(int bar) const;
    // Draws the visible bars: one pre-paint record (stage 1), then one record per visible part;
    // a part whose drawer does not answer drawSkipDefault is drawn by the bars' own plain look.
    // The size box (bar 3) when both bars show.
    void paint(wxDC& dc);
    // Mouse events of the window: true when the bars used it (over a bar, or while they track a
    // press). Arrows scroll one line, tracks one page, held arrows and tracks repeat on a timer,
    // the thumb drags; every change calls the Scroller with the new position and refreshes the
    // bars. Hot tracking (style 2): the part under the pointer is drawn hot; leaving clears it.
    // Wheel events are left to the window.
    bool onMouse(wxMouseEvent& event);

private:
    struct Bar {
        ScrollBarInfo info;
        int style {styleNormal};
        int thickness {16};
        int minThumb {8};
    };
    // A bar part: bar 0/1 and a ScrollBarPart number.
    struct Spot {
        int bar {-1};
        int part {ScrollBarPart::none};
        bool operator==(const Spot&) const = default;
    };
    // The press being tracked.
    struct Press {
        Spot spot;
        wxPoint start;           // where the button went down
        int positionAtPress {0}; // for the thumb drag
    };

    template <typename Action>
    void forBars(int bars, Action action);
    ScrollBarFrame frame() const;
    ScrollBarParts partsOf(int bar) const;
    Spot spotAt(const wxPoint& point) const;
    unsigned stateOf(int bar, int part) const;
    void drawPart(wxDC& dc, ScrollBarDrawRecord& record, bool flat);

    void beginPress(const Spot& spot, const wxPoint& point);
    void endPress();
    // One line or page in the pressed part's direction, while the pointer is over that part.
    void stepPressed();
    void dragThumb(const wxPoint& point);
    void scrollTo(int bar, int position);
    void setHot(const Spot& spot);
    void refreshBars();
    void onRepeat();
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    void onWindowDestroy(wxWindowDestroyEvent& event);

    wxWeakRef<wxWindow> m_window;
    PartDrawer m_drawer;
    Scroller m_scroller;
    std::array<Bar, 2> m_bars;
    std::optional<Press> m_press;
    wxPoint m_pointer;
    Spot m_hot;
    wxTimer m_repeat;
};
