/*
 * Keeps a position within a range and paints it as a gauge, tiled with a picture if there is one.
 * Positions are applied on the user-interface thread: a worker queues its position there and
 * sleeps until it is applied or the bar is destroyed. The two sides meet in a shared Handoff,
 * which outlives the bar for as long as a worker, a link or a queued call still holds it.
 */
#include "hub/dialogs/SkinProgressCtrl.h"

#include "hub/dialogs/SkinProgressGeometry.h"
#include "hub/frame/SkinPicture.h"

#include "platform/FileSystem.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/renderer.h>
#include <wx/thread.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <mutex>

// What a worker waiting in setPos shares with the bar: the bar while it lives, and the number of
// the last position handed over and of the last one applied.
struct SkinProgressCtrl::Handoff {
    // Guards the fields below; bar may be used from a link or a queued call only while this is
    // held.
    std::mutex mutex;
    std::condition_variable applied;
    SkinProgressCtrl* bar {nullptr};
    std::uint64_t lastHanded {0};
    std::uint64_t lastApplied {0};
};

SkinProgressCtrl::SkinProgressCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                   const wxSize& size, long style)
    : wxWindow(parent, id, position, size, style | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      m_handoff(std::make_shared<Handoff>()) {
    m_handoff->bar = this;
    // wxAutoBufferedPaintDC needs this style, and paint clears the background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &SkinProgressCtrl::onPaint, this);
}

// Clearing bar under the lock makes later queued calls do nothing, and the wake-up lets waiting
// workers return instead of sleeping for ever.
SkinProgressCtrl::~SkinProgressCtrl() {
    const std::lock_guard lock(m_handoff->mutex);
    m_handoff->bar = nullptr;
    m_handoff->applied.notify_all();
}

int SkinProgressCtrl::setBitmap(const wxBitmap& bitmap, bool repaint) {
    // The old picture is dropped first, so a bad bitmap leaves none and the bar falls back to the
    // native gauge.
    m_bitmap.reset();
    m_bitmapWidth = 0;
    m_bitmapHeight = 0;
    int result = 1;
    if (bitmap.IsOk() && bitmap.GetWidth() > 0 && bitmap.GetHeight() > 0) {
        m_bitmap = bitmap;
        m_bitmapWidth = bitmap.GetWidth();
        m_bitmapHeight = bitmap.GetHeight();
        result = 0;
    }
    if (repaint) {
        Refresh(false);
    }
    return result;
}

int SkinProgressCtrl::loadBitmap(const std::string& fileName, bool repaint) {
    const auto picture = skin::loadPicture(platform::fs::resolvePath(fileName));
    // A file that does not load becomes an empty bitmap, so the result is 1.
    return setBitmap(picture ? skin::toBitmap(*picture) : wxBitmap(), repaint);
}

void SkinProgressCtrl::setRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    // Taken in 64 bits because the difference may not fit an int: -2000000000 to 2000000000 spans
    // 4000000000, which is cut to 2147483647. Equal ends give 1, so the span can be divided by.
    const std::int64_t span = std::llabs(static_cast<std::int64_t>(upper) - lower);
    m_span = span == 0 ? 1 : static_cast<int>(std::min<std::int64_t>(span, std::numeric_limits<int>::max()));
}

void SkinProgressCtrl::setPos(int position) {
    if (wxThread::IsMain()) {
        applyPos(position);
        return;
    }
    positionLink().setPos(position);
}

void SkinProgressCtrl::PositionLink::setPos(int position) const {
    // This copy keeps the mutex and the condition alive through the wait, even if the link itself
    // goes.
    const std::shared_ptr<Handoff> handoff = m_handoff;
    if (wxThread::IsMain()) {
        // The user-interface thread cannot wait for itself.
        const std::lock_guard lock(handoff->mutex);
        if (handoff->bar != nullptr) {
            handoff->bar->applyPos(position);
        }
        return;
    }
    // Held from the check until the wait begins, so the bar cannot be destroyed in between and the
    // wake-up cannot be missed.
    std::unique_lock lock(handoff->mutex);
    if (handoff->bar == nullptr || wxTheApp == nullptr) {
        return;
    }
    const std::uint64_t ticket = ++handoff->lastHanded;
    // Queued on the application, which outlives the bar; the call finds the bar through the
    // hand-off, where the destructor has cleared it if the bar went first.
    wxTheApp->CallAfter([handoff, ticket, position] {
        const std::lock_guard applying(handoff->mutex);
        if (handoff->bar != nullptr) {
            handoff->bar->applyPos(position);
        }
        // Never goes back. With tickets 4 and 5 waiting, applying 4 wakes both workers, but the
        // one holding 5 finds 4 < 5 and sleeps on.
        handoff->lastApplied = std::max(handoff->lastApplied, ticket);
        handoff->applied.notify_all();
    });
    // Waiting releases the mutex, which the queued call and the destructor both need.
    handoff->applied.wait(lock, [&] { return handoff->bar == nullptr || handoff->lastApplied >= ticket; });
}

void SkinProgressCtrl::applyPos(int position) {
    // std::clamp needs its bounds in order, and a range may run backwards: with 100 to 0, position
    // 120 becomes 100.
    m_pos = std::clamp(position, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    Refresh(false);
}

int SkinProgressCtrl::percent() const {
    return SkinProgressGeometry::percent(m_pos, m_lower, m_span);
}

wxSize SkinProgressCtrl::DoGetBestSize() const {
    return isVertical() ? wxSize(18, 100) : wxSize(100, 18);
}

void SkinProgressCtrl::paint(wxDC& dc) {
    const wxRect client(wxPoint(0, 0), GetClientSize());
    // The parent's colour shows wherever the skinned bar paints nothing, such as the one-pixel rim
    // around the interior.
    dc.SetBackground(
        wxBrush(GetParent() != nullptr ? GetParent()->GetBackgroundColour() : GetBackgroundColour()));
    dc.Clear();
    if (m_bitmap) {
        paintSkinned(dc, client);
        return;
    }
    // The gauge counts from zero: in a range of 20 to 70, position 45 is drawn as 25 of 50.
    wxRendererNative::Get().DrawGauge(this, dc, client, m_pos - std::min(m_lower, m_upper), m_span,
                                      isVertical() ? int {wxCONTROL_SPECIAL} : 0);
}

void SkinProgressCtrl::paintSkinned(wxDC& dc, const wxRect& client) {
    const bool border = HasFlag(borderStyle);
    const bool vertical = isVertical();
    // Filled rectangles only: an outline's corners depend on how the device context rounds pens.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    if (border) {
        dc.DrawRectangle(client.x, client.y, client.width, 1);
        dc.DrawRectangle(client.x, client.GetBottom(), client.width, 1);
        dc.DrawRectangle(client.x, client.y, 1, client.height);
        dc.DrawRectangle(client.GetRight(), client.y, 1, client.height);
    }
    const wxRect inside = SkinProgressGeometry::interior(client, border);
    dc.DrawRectangle(inside);

    const int shown = percent();
    // A bordered client of 104 × 20 has an interior of 100 × 16, and 40 % fills 40 pixels of its
    // width. Tiles 16 wide then need 3 columns, 48 pixels, and the blit cuts off the last 8.
    const wxRect filled = SkinProgressGeometry::filled(inside, shown, vertical);
    if (!filled.IsEmpty()) {
        // The tiles start at the memory picture's corner, so the fill always begins with a whole tile.
        wxBitmap tiles(inside.GetSize());
        wxMemoryDC memory(tiles);
        memory.SetBackground(*wxBLACK_BRUSH);
        memory.Clear();
        const auto grid =
            SkinProgressGeometry::tileGrid(filled.GetSize(), wxSize(m_bitmapWidth, m_bitmapHeight));
        for (int row = 0; row < grid.rows; ++row) {
            for (int column = 0; column < grid.columns; ++column) {
                memory.DrawBitmap(*m_bitmap, column * m_bitmapWidth, row * m_bitmapHeight, false);
            }
        }
        dc.Blit(filled.GetTopLeft(), filled.GetSize(), &memory, wxPoint(0, 0));
    }
    // Called even when nothing is filled, so an overlay must cope with an empty rectangle.
    paintOverlay(dc, shown, client, filled, vertical);
}

void SkinProgressCtrl::onPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    paint(dc);
}
