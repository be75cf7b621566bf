/*
 * Gives a window two scroll bars that are painted and operated here. The owner passes in its paint
 * and mouse calls and sets the ranges; the rectangles are computed afresh from the client size on
 * each use, so there is no layout to keep up to date. A mouse press becomes a spot (a bar and a
 * part), which leads to steps or a thumb drag, and both end in scrollTo, which reports the new
 * position through the scroller. The press, the hot spot and the last pointer position decide both
 * the reaction to the mouse and the look of the parts. The window may be gone before this object,
 * so the entry points test for it.
 */
#include "hub/tree/CoolScrollBars.h"

#include "hub/tree/ScrollBarPlainLook.h"

#include <wx/dc.h>
#include <wx/event.h>

#include <algorithm>
#include <utility>

// Both callbacks may be empty: without a drawer the plain look is painted, and without a scroller
// the position still changes but nobody is told.
CoolScrollBars::CoolScrollBars(wxWindow& window, PartDrawer drawer, Scroller scroller)
    : m_window(&window), m_drawer(std::move(drawer)), m_scroller(std::move(scroller)) {
    window.Bind(wxEVT_MOUSE_CAPTURE_LOST, &CoolScrollBars::onCaptureLost, this);
    window.Bind(wxEVT_DESTROY, &CoolScrollBars::onWindowDestroy, this);
    m_repeat.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { onRepeat(); });
}

CoolScrollBars::~CoolScrollBars() {
    m_repeat.Stop();
    if (m_window) {
        // The mouse is released only if a press is under way here, since the window may have
        // captured it for a purpose of its own.
        if (m_press && m_window->HasCapture()) {
            m_window->ReleaseMouse();
        }
        // The handlers are bound to this object, so a window that lives on must not keep them.
        m_window->Unbind(wxEVT_MOUSE_CAPTURE_LOST, &CoolScrollBars::onCaptureLost, this);
        m_window->Unbind(wxEVT_DESTROY, &CoolScrollBars::onWindowDestroy, this);
    }
}

// Runs the action on one bar or on both; any other value does nothing.
template <typename Action>
void CoolScrollBars::forBars(int bars, Action action) {
    if (bars == horizontal || bars == both) {
        action(m_bars[horizontal]);
    }
    if (bars == vertical || bars == both) {
        action(m_bars[vertical]);
    }
}

void CoolScrollBars::setStyle(int bars, int style) {
    forBars(bars, [style](Bar& bar) { bar.style = style; });
    refreshBars();
}

// The width is for the vertical bar and the height for the horizontal one: 18 and 12 with both
// make the vertical bar 18 wide and the horizontal one 12 high. Negative sizes count as 0.
void CoolScrollBars::setSize(int bars, int width, int height) {
    if (bars == horizontal || bars == both) {
        m_bars[horizontal].thickness = std::max(height, 0);
    }
    if (bars == vertical || bars == both) {
        m_bars[vertical].thickness = std::max(width, 0);
    }
    // The content area changes with the bars' size.
    if (m_window) {
        m_window->Refresh(false);
    }
}

void CoolScrollBars::setMinThumbSize(int bars, int size) {
    forBars(bars, [size](Bar& bar) { bar.minThumb = std::max(size, 0); });
    refreshBars();
}

// Changes the range from the owner's side and does not call the scroller, so the owner can call it
// while handling a scroll without starting a loop.
void CoolScrollBars::setScrollInfo(int bar, int minimum, int maximum, int page, int position) {
    if (bar != horizontal && bar != vertical) {
        return;
    }
    ScrollBarInfo info {minimum, maximum, std::max(page, 0), 0};
    // The position is clamped to the new range before the comparison, so repeating the same call
    // causes no redraw.
    info.position = info.clamp(position);
    ScrollBarInfo& current = m_bars[static_cast<std::size_t>(bar)].info;
    if (info == current) {
        return;
    }
    // Must be read before the assignment, because current refers to the stored values.
    const bool wasVisible = current.shows();
    current = info;
    if (!m_window) {
        return;
    }
    // A bar that appears or vanishes changes the content area, so the whole window is redrawn;
    // otherwise the bars are enough.
    if (wasVisible != info.shows()) {
        m_window->Refresh(false);
    } else {
        refreshBars();
    }
}

int CoolScrollBars::position(int bar) const {
    return bar == horizontal || bar == vertical ? m_bars[static_cast<std::size_t>(bar)].info.position : 0;
}

bool CoolScrollBars::isVisible(int bar) const {
    return (bar == horizontal || bar == vertical) && m_bars[static_cast<std::size_t>(bar)].info.shows();
}

ScrollBarFrame CoolScrollBars::frame() const {
    if (!m_window) {
        return {};
    }
    return ScrollBarGeometry::frame(m_window->GetClientSize(), isVisible(horizontal), isVisible(vertical),
                                    m_bars[vertical].thickness, m_bars[horizontal].thickness);
}

wxRect CoolScrollBars::contentRect() const {
    return frame().content;
}

// For this method both means the box in the corner between the bars.
wxRect CoolScrollBars::barRect(int bar) const {
    const ScrollBarFrame bars = frame();
    switch (bar) {
    case horizontal:
        return bars.horizontal;
    case vertical:
        return bars.vertical;
    case both:
        return bars.sizeBox;
    default:
        return {};
    }
}

// The bar must be horizontal or vertical, as it is used as an index without a check.
ScrollBarParts CoolScrollBars::partsOf(int bar) const {
    const Bar& state = m_bars[static_cast<std::size_t>(bar)];
    return ScrollBarGeometry::parts(barRect(bar), bar == vertical, state.info, state.minThumb);
}

// Hidden bars and the corner box give an empty spot, whose bar is negative.
CoolScrollBars::Spot CoolScrollBars::spotAt(const wxPoint& point) const {
    for (const int bar : {horizontal, vertical}) {
        if (isVisible(bar) && barRect(bar).Contains(point)) {
            const int part = ScrollBarGeometry::hitTest(partsOf(bar), point);
            if (part != ScrollBarPart::none) {
                return {bar, part};
            }
        }
    }
    return {};
}

unsigned CoolScrollBars::stateOf(int bar, int part) const {
    const Spot spot {bar, part};
    if (m_press) {
        // A pressed arrow or track looks pressed only while the pointer is over it; the thumb
        // stays pressed for the whole drag.
        const bool pressed =
            m_press->spot == spot && (part == ScrollBarPart::thumb || spotAt(m_pointer) == spot);
        return pressed ? ScrollBarDrawRecord::statePressed : ScrollBarDrawRecord::stateNormal;
    }
    // Reached only when nothing is pressed, so no part looks hot during a press.
    if (m_bars[static_cast<std::size_t>(bar)].style == styleHotTracked && m_hot == spot) {
        return ScrollBarDrawRecord::stateHot;
    }
    return ScrollBarDrawRecord::stateNormal;
}

// The drawer is asked first; any answer other than drawSkipDefault gets the plain look painted
// after it.
void CoolScrollBars::drawPart(wxDC& dc, ScrollBarDrawRecord& record, bool flat) {
    const int answer = m_drawer ? m_drawer(record) : 0;
    if (answer != drawSkipDefault) {
        drawPlainScrollBarPart(dc, record, flat);
    }
}

void CoolScrollBars::paint(wxDC& dc) {
    if (!m_window) {
        return;
    }
    ScrollBarDrawRecord prePaint;
    prePaint.drawStage = ScrollBarDrawRecord::stagePrePaint;
    prePaint.dc = &dc;
    prePaint.rect = wxRect(m_window->GetClientSize());
    if (m_drawer) {
        // Announces the painting with the whole client area; the answer is not used.
        m_drawer(prePaint);
    }
    for (const int bar : {horizontal, vertical}) {
        if (!isVisible(bar)) {
            continue;
        }
        const ScrollBarParts parts = partsOf(bar);
        const bool flat = m_bars[static_cast<std::size_t>(bar)].style == styleFlat;
        for (const int part : {ScrollBarPart::arrowBefore, ScrollBarPart::arrowAfter,
                               ScrollBarPart::trackBefore, ScrollBarPart::trackAfter, ScrollBarPart::thumb}) {
            const wxRect rect = parts.rect(part);
            if (rect.IsEmpty()) {
                continue;
            }
            ScrollBarDrawRecord record {
                ScrollBarDrawRecord::stagePart, &dc, rect, static_cast<unsigned>(part), stateOf(bar, part),
                static_cast<unsigned>(bar)};
            drawPart(dc, record, flat);
        }
    }
    const wxRect sizeBox = barRect(both);
    if (!sizeBox.IsEmpty()) {
        ScrollBarDrawRecord record {
            ScrollBarDrawRecord::stagePart, &dc, sizeBox, 0, ScrollBarDrawRecord::stateNormal,
            ScrollBarDrawRecord::barSizeBox};
        // The corner box belongs to neither bar and takes its flat look from the vertical one.
        drawPart(dc, record, m_bars[vertical].style == styleFlat);
    }
}

// Answers true when the event belongs to the bars and the owner should leave it alone. Wheel
// events are left to the owner, even during a press.
bool CoolScrollBars::onMouse(wxMouseEvent& event) {
    if (!m_window) {
        return false;
    }
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MOUSEWHEEL) {
        return false;
    }
    const wxPoint point = event.GetPosition();
    if (type != wxEVT_LEAVE_WINDOW) {
        m_pointer = point;
    }
    // During a press the bars take the remaining mouse events wherever the pointer is, because the
    // mouse is captured.
    if (m_press) {
        if (event.LeftUp()) {
            endPress();
            setHot(spotAt(point));
        } else if (type == wxEVT_MOTION) {
            if (m_press->spot.part == ScrollBarPart::thumb) {
                dragThumb(point);
            } else {
                refreshBars(); // pressed while over the part, normal once off it
            }
        }
        return true;
    }

    if (type == wxEVT_LEAVE_WINDOW) {
        setHot({});
        return false;
    }
    const ScrollBarFrame bars = frame();
    // Wider than a spot: a click on the corner box is kept from the owner but presses nothing.
    const bool overBars =
        bars.horizontal.Contains(point) || bars.vertical.Contains(point) || bars.sizeBox.Contains(point);
    const Spot spot = spotAt(point);
    if (type == wxEVT_MOTION || type == wxEVT_ENTER_WINDOW) {
        setHot(spot);
    } else if ((event.LeftDown() || event.LeftDClick()) && spot.bar >= 0) {
        beginPress(spot, point);
    }
    return overBars;
}

void CoolScrollBars::beginPress(const Spot& spot, const wxPoint& point) {
    // The start point and position are kept because dragThumb measures the whole drag from them.
    m_press = Press {spot, point, position(spot.bar)};
    m_hot = {};
    if (!m_window->HasCapture()) {
        m_window->CaptureMouse();
    }
    refreshBars();
    // Arrows and track step at once and then repeat after a longer first delay. The thumb moves
    // only with the pointer.
    if (spot.part != ScrollBarPart::thumb) {
        stepPressed();
        m_repeat.StartOnce(firstRepeatDelayMs);
    }
}

void CoolScrollBars::endPress() {
    m_repeat.Stop();
    m_press.reset();
    if (m_window && m_window->HasCapture()) {
        m_window->ReleaseMouse();
    }
    refreshBars();
}

// Steps only while the pointer is on the pressed part. When paging brings the thumb under the
// pointer, the spot is no longer the track and the stepping stops there.
void CoolScrollBars::stepPressed() {
    if (!m_press || spotAt(m_pointer) != m_press->spot) {
        return;
    }
    const int bar = m_press->spot.bar;
    // At least 1, so that a click on the track still moves when the page is 0. With page 10 and
    // position 25, a click after the thumb asks for 35.
    const int page = std::max(m_bars[static_cast<std::size_t>(bar)].info.page, 1);
    int step = 0;
    switch (m_press->spot.part) {
    case ScrollBarPart::arrowBefore:
        step = -1;
        break;
    case ScrollBarPart::arrowAfter:
        step = 1;
        break;
    case ScrollBarPart::trackBefore:
        step = -page;
        break;
    case ScrollBarPart::trackAfter:
        step = page;
        break;
    default:
        return;
    }
    scrollTo(bar, position(bar) + step);
}

// Computes from the state at the press and not from the previous move, so rounding does not add
// up. A press at y = 100 with the pointer now at 130 gives a delta of 30 on the vertical bar.
void CoolScrollBars::dragThumb(const wxPoint& point) {
    const int bar = m_press->spot.bar;
    const Bar& state = m_bars[static_cast<std::size_t>(bar)];
    ScrollBarInfo atPress = state.info;
    // The range may have changed since the press, so the old position is fitted into the present
    // one.
    atPress.position = atPress.clamp(m_press->positionAtPress);
    const int delta = bar == vertical ? point.y - m_press->start.y : point.x - m_press->start.x;
    scrollTo(bar, ScrollBarGeometry::positionFromThumbDrag(barRect(bar), bar == vertical, atPress,
                                                           state.minThumb, delta));
}

void CoolScrollBars::scrollTo(int bar, int position) {
    ScrollBarInfo& info = m_bars[static_cast<std::size_t>(bar)].info;
    const int clamped = info.clamp(position);
    if (clamped == info.position) {
        return;
    }
    // Stored before the scroller is called, so a setScrollInfo with the same values from inside it
    // finds nothing to change.
    info.position = clamped;
    refreshBars();
    if (m_scroller) {
        m_scroller(bar, clamped);
    }
}

void CoolScrollBars::setHot(const Spot& spot) {
    if (spot == m_hot) {
        return;
    }
    const auto tracked = [this](const Spot& s) {
        return s.bar >= 0 && m_bars[static_cast<std::size_t>(s.bar)].style == styleHotTracked;
    };
    // Computed before m_hot is replaced, since leaving a hot-tracked part needs a redraw as much
    // as entering one.
    const bool visibleChange = tracked(spot) || tracked(m_hot);
    m_hot = spot;
    if (visibleChange) {
        refreshBars();
    }
}

void CoolScrollBars::refreshBars() {
    if (!m_window) {
        return;
    }
    const ScrollBarFrame bars = frame();
    for (const wxRect& rect : {bars.horizontal, bars.vertical, bars.sizeBox}) {
        if (!rect.IsEmpty()) {
            m_window->RefreshRect(rect, false);
        }
    }
}

void CoolScrollBars::onRepeat() {
    if (!m_window || !m_press || m_press->spot.part == ScrollBarPart::thumb) {
        m_repeat.Stop();
        return;
    }
    // The first tick comes from the one-shot delay; it restarts the timer as a continuous one at
    // the repeat rate, and later ticks skip this.
    if (m_repeat.IsOneShot()) {
        m_repeat.Start(repeatDelayMs, wxTIMER_CONTINUOUS);
    }
    stepPressed();
}

void CoolScrollBars::onCaptureLost(wxMouseCaptureLostEvent& event) {
    if (!m_press) {
        event.Skip();
        return;
    }
    // The capture is already gone, so unlike endPress this does not release the mouse.
    m_repeat.Stop();
    m_press.reset();
    refreshBars();
}

void CoolScrollBars::onWindowDestroy(wxWindowDestroyEvent& event) {
    event.Skip();
    // wx refuses to destroy a window that still holds the mouse; the repeat must not outlive it.
    if (m_window && event.GetEventObject() == m_window.get()) {
        endPress();
    }
}
