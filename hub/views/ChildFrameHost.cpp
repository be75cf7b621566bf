/*
 * Keeps the skinned child windows of one area window in shared records that have to change
 * together: the frame list, the restore rectangles at the same indexes, the activation order, and
 * the active and maximised pointers. Activating and maximising call each other, and each settles
 * its own pointer first so that the exchange ends. A frame's destroy event takes it out of these
 * records and hands the active state on; the area's size event refits the maximised frame.
 */
#include "hub/views/ChildFrameHost.h"

#include "hub/views/CChildFrame.h"
#include "hub/views/ChildFrameLayout.h"

#include <algorithm>
#include <cmath>

ChildFrameHost::ChildFrameHost(wxWindow& area) : m_area(&area) {
    area.Bind(wxEVT_SIZE, &ChildFrameHost::onAreaSize, this);
}

// Frames and the area may outlive the host, so the handlers bound to it come off here; a later
// event would otherwise call a destroyed object.
ChildFrameHost::~ChildFrameHost() {
    for (CChildFrame* frame : m_frames) {
        frame->Unbind(wxEVT_DESTROY, &ChildFrameHost::onFrameDestroyed, this);
        frame->detachHost();
    }
    if (wxWindow* area = m_area.get()) {
        area->Unbind(wxEVT_SIZE, &ChildFrameHost::onAreaSize, this);
    }
}

CChildFrame* ChildFrameHost::openFrame(const std::string& skinFile, const wxString& title,
                                       const wxRect& rect) {
    if (m_area.get() == nullptr) {
        return nullptr;
    }
    auto* frame = new CChildFrame(*this, skinFile, title, rect);
    frame->Bind(wxEVT_DESTROY, &ChildFrameHost::onFrameDestroyed, this);
    // The frame and its rectangle are listed before activation: while another child is maximised,
    // activate calls maximise, which ignores an unlisted frame and writes the restore rectangle at
    // the frame's index.
    m_frames.push_back(frame);
    m_restoreRects.push_back(frame->GetRect());
    activate(*frame);
    return frame;
}

void ChildFrameHost::activate(CChildFrame& frame) {
    if (m_active != &frame) {
        CChildFrame* previous = m_active;
        m_active = &frame;
        if (previous != nullptr) {
            previous->setActive(false);
        }
        frame.setActive(true);
    }
    std::erase(m_activation, &frame);
    m_activation.push_back(&frame);
    frame.Raise();
    if (m_maximised != nullptr && m_maximised != &frame) {
        maximise(frame);
    }
}

wxRect ChildFrameHost::areaRect() const {
    wxWindow* area = m_area.get();
    return area != nullptr ? wxRect(area->GetClientSize()) : wxRect();
}

void ChildFrameHost::place(CChildFrame& frame, const wxRect& rect) {
    const wxSize before = frame.GetSize();
    frame.SetSize(rect);
    // A frame whose size stays the same gets no size event from the toolkit, yet its maximised
    // state has changed.
    if (frame.GetSize() == before) {
        frame.SendSizeEvent();
    }
}

void ChildFrameHost::setMaximised(CChildFrame* frame) {
    const bool was = m_maximised != nullptr;
    m_maximised = frame;
    if (was != (frame != nullptr) && onMaximisedChanged) {
        onMaximisedChanged(frame != nullptr);
    }
}

void ChildFrameHost::maximise(CChildFrame& frame) {
    const auto found = std::find(m_frames.begin(), m_frames.end(), &frame);
    if (found == m_frames.end()) {
        return;
    }
    // The maximised state moves from one child to another without a notice in between.
    CChildFrame* const previous = m_maximised;
    if (previous != nullptr && previous != &frame) {
        // Cleared before the move, so the old frame's size event finds no maximised child and the
        // activate call below does not lead back into maximise.
        m_maximised = nullptr;
        place(*previous, restoreRectOf(*previous));
    }
    if (m_active != &frame) {
        activate(frame);
    }
    // A frame that is already maximised keeps its saved rectangle; saving again would replace it
    // with the size of the area.
    if (previous != &frame) {
        m_restoreRects[static_cast<std::size_t>(found - m_frames.begin())] = frame.GetRect();
    }
    m_maximised = &frame;
    if (previous == nullptr && onMaximisedChanged) {
        onMaximisedChanged(true);
    }
    frame.Raise();
    place(frame, areaRect());
}

void ChildFrameHost::restore(CChildFrame& frame) {
    if (m_maximised != &frame) {
        return;
    }
    // Cleared first, so the size event from the move finds the frame no longer maximised.
    setMaximised(nullptr);
    place(frame, restoreRectOf(frame));
}

wxRect ChildFrameHost::restoreRectOf(const CChildFrame& frame) const {
    const auto found = std::find(m_frames.begin(), m_frames.end(), &frame);
    return found != m_frames.end() ? m_restoreRects[static_cast<std::size_t>(found - m_frames.begin())]
                                   : frame.GetRect();
}

void ChildFrameHost::tile() {
    if (m_maximised != nullptr) {
        restore(*m_maximised);
    }
    const std::vector<wxRect> rects = tileRects(areaRect().GetSize(), static_cast<int>(m_frames.size()));
    for (std::size_t i = 0; i < m_frames.size(); ++i) {
        place(*m_frames[i], rects[i]);
    }
}

void ChildFrameHost::cascade() {
    if (m_maximised != nullptr) {
        restore(*m_maximised);
    }
    std::vector<CChildFrame*> order = m_frames;
    // Moved to the end, the active frame takes the last rectangle and is raised after the others.
    if (m_active != nullptr) {
        std::erase(order, m_active);
        order.push_back(m_active);
    }
    const std::vector<wxRect> rects = cascadeRects(areaRect().GetSize(), static_cast<int>(order.size()));
    for (std::size_t i = 0; i < order.size(); ++i) {
        place(*order[i], rects[i]);
        order[i]->Raise();
    }
}

void ChildFrameHost::close(CChildFrame& frame) {
    if (std::find(m_frames.begin(), m_frames.end(), &frame) != m_frames.end()) {
        frame.closeFrame();
    }
}

void ChildFrameHost::closeAll() {
    // Closing one frame changes the list (and may activate another): work on a copy whose
    // entries notice when their frame is already gone.
    std::vector<wxWeakRef<CChildFrame>> all(m_frames.begin(), m_frames.end());
    for (wxWeakRef<CChildFrame>& frame : all) {
        if (CChildFrame* still = frame.get()) {
            still->closeFrame();
        }
    }
}

std::vector<wxRect> ChildFrameHost::tileRects(wxSize area, int count) {
    std::vector<wxRect> rects;
    if (count <= 0) {
        return rects;
    }
    // Columns of equal width, each with the same number of frames stacked; the last column
    // takes what is left over.
    int rows = static_cast<int>(std::sqrt(static_cast<double>(count)));
    // Five frames give 2 rows and 5 / 2 = 2 columns: in an 800 by 600 area the first column stacks
    // two of 400 by 300, the last three of 400 by 200. A count of 1 or more keeps both divisors
    // above zero.
    const int columns = count / rows;
    const int width = area.x / columns;
    int placed = 0;
    for (int column = 0; column < columns; ++column) {
        if (column == columns - 1) {
            rows = count - placed;
        }
        const int height = area.y / rows;
        for (int row = 0; row < rows; ++row, ++placed) {
            rects.emplace_back(column * width, row * height, width, height);
        }
    }
    return rects;
}

std::vector<wxRect> ChildFrameHost::cascadeRects(wxSize area, int count) {
    // Each frame one caption lower and further right; the stagger starts again at the corner
    // after as many steps as a third of the area's height holds, and every frame has the size
    // that leaves room for the whole stagger.
    const int step = ChildFrameLayout::captionHeight + ChildFrameLayout::frameHeight - 1;
    const int steps = std::max(0, area.y / (3 * step));
    // The step is 18 + 4 - 1 = 21, so an 800 by 600 area has 600 / 63 = 9 steps and frames of 611
    // by 411; offsets run from 0 to 189 and the eleventh frame starts at 0 again. Below a height
    // of 63 there are no steps and the frames share the corner.
    const wxSize size(std::max(1, area.x - steps * step), std::max(1, area.y - steps * step));
    std::vector<wxRect> rects;
    for (int i = 0; i < count; ++i) {
        const int offset = step * (i % (steps + 1));
        rects.emplace_back(wxPoint(offset, offset), size);
    }
    return rects;
}

void ChildFrameHost::onFrameDestroyed(wxWindowDestroyEvent& event) {
    event.Skip();
    // Destroy events of windows inside the frame propagate here too; forget finds no frame at
    // their address and changes nothing.
    forget(event.GetEventObject());
}

void ChildFrameHost::forget(const wxObject* gone) {
    // Only the address is compared: during destruction the frame is no longer a CChildFrame.
    const auto same = [gone](CChildFrame* frame) {
        return static_cast<const wxObject*>(static_cast<wxWindow*>(frame)) == gone;
    };
    const auto found = std::find_if(m_frames.begin(), m_frames.end(), same);
    if (found == m_frames.end()) {
        return;
    }
    // Erased first, while found still gives the index; the next line invalidates it.
    m_restoreRects.erase(m_restoreRects.begin() + (found - m_frames.begin()));
    m_frames.erase(found);
    std::erase_if(m_activation, same);
    // A frame that goes while maximised ends that state here, before a successor is activated, so
    // the successor keeps its own rectangle.
    if (m_maximised != nullptr && same(m_maximised)) {
        setMaximised(nullptr);
    }
    if (m_active != nullptr && same(m_active)) {
        // Null here keeps activate from calling setActive on the frame being destroyed.
        m_active = nullptr;
        if (!m_activation.empty()) {
            activate(*m_activation.back());
        }
    }
}

void ChildFrameHost::onAreaSize(wxSizeEvent& event) {
    event.Skip();
    if (m_maximised != nullptr) {
        place(*m_maximised, areaRect());
    }
}
