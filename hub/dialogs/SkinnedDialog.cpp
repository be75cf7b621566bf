/*
 * Paints a bitmap as the whole face of a dialog, with an optional text over it, and moves the
 * window with the mouse. Loading a skin sizes the client area to the picture, and setTransparency
 * then cuts the window's shape from that same bitmap. The mouse handlers share one drag state: a
 * press starts it, motion follows it, and release or a lost capture finishes it.
 */
#include "hub/dialogs/SkinnedDialog.h"

#include "hub/drawing/FontFaces.h"
#include "hub/drawing/WrappedText.h"
#include "hub/frame/SkinPicture.h"

#include "platform/FileSystem.h"

#include <wx/dcclient.h>
#include <wx/region.h>

SkinnedDialog::SkinnedDialog(int templateId, wxWindow* parent, long extraStyle)
    : TemplateDialog(templateId, parent, wxFRAME_SHAPED | extraStyle) {
    // onPaint clears the whole client area itself, so no separate background erase is wanted.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &SkinnedDialog::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &SkinnedDialog::onLeftDown, this);
    Bind(wxEVT_MOTION, &SkinnedDialog::onMotion, this);
    Bind(wxEVT_LEFT_UP, &SkinnedDialog::onLeftUp, this);
    // Without this the drag would stay active after the capture is gone, and later motion would
    // still move the window.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_drag.cancel(); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        if (hasBitmap()) {
            Refresh();
        }
        event.Skip();
    });
}

bool SkinnedDialog::setBitmap(const wxBitmap& bitmap) {
    // An invalid bitmap also replaces the old one, and both sizes fall to 0 with it.
    m_bitmap = bitmap.IsOk() ? bitmap : wxBitmap();
    m_bitmapWidth = m_bitmap.IsOk() ? m_bitmap.GetWidth() : 0;
    m_bitmapHeight = m_bitmap.IsOk() ? m_bitmap.GetHeight() : 0;
    Refresh();
    return m_bitmap.IsOk();
}

bool SkinnedDialog::loadSkinBitmap(const std::string& file) {
    const auto picture = skin::loadPicture(platform::fs::resolvePath(file));
    setBitmap(picture ? skin::toBitmap(*picture) : wxBitmap());
    if (hasBitmap()) {
        SetClientSize(m_bitmapWidth, m_bitmapHeight);
    }
    return true;
}

// The shape is computed from the bitmap held at the time of the call. setBitmap does not renew it,
// so a new picture needs another call.
bool SkinnedDialog::setTransparency(const wxColour& colour, bool on) {
    if (!on) {
        const bool done = SetShape(wxRegion());
        Refresh();
        return done;
    }
    // Without a background nothing has the key colour: the shape is the whole window.
    return SetShape(hasBitmap() ? wxRegion(m_bitmap, colour) : wxRegion());
}

void SkinnedDialog::setText(const std::string& text) {
    m_text = text;
    Refresh();
}

void SkinnedDialog::createFont(const std::string& face, int height) {
    // A width of 0 leaves the character width to the font, so the height alone decides the size.
    m_font = wxFont(wxFontInfo(wxSize(0, height))
                        .FaceName(drawing::installedFace(face))
                        .Family(wxFONTFAMILY_ROMAN)
                        .Weight(wxFONTWEIGHT_NORMAL));
}

wxRect SkinnedDialog::textRect(const wxSize& client) {
    // A client of 300 × 200 gives a text area at (30, 50) of 240 × 100.
    const int across = client.GetWidth() / 10;
    const int down = client.GetHeight() / 4;
    return {across, down, client.GetWidth() - 2 * across, client.GetHeight() - 2 * down};
}

void SkinnedDialog::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (hasBitmap()) {
        dc.DrawBitmap(m_bitmap, 0, 0);
    }
    if (!m_text.empty()) {
        if (m_font.IsOk()) {
            dc.SetFont(m_font);
        }
        // Keeps the skin visible between and behind the letters.
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetTextForeground(*wxWHITE);
        drawing::drawWrappedText(dc, m_text, textRect(GetClientSize()), drawing::LineAlign::centre);
    }
}

void SkinnedDialog::onLeftDown(wxMouseEvent& event) {
    // Pressing anywhere takes hold of the window, as a title bar would.
    m_drag.start(*this, ClientToScreen(event.GetPosition()));
    event.Skip();
}

void SkinnedDialog::onMotion(wxMouseEvent& event) {
    if (m_drag.active()) {
        Move(m_drag.target());
    }
    event.Skip();
}

void SkinnedDialog::onLeftUp(wxMouseEvent& event) {
    if (m_drag.active()) {
        // The target is read while the drag is still active; the last move then puts the window
        // where the button was released.
        const wxPoint to = m_drag.target();
        m_drag.end(*this);
        Move(to);
    }
    event.Skip();
}
