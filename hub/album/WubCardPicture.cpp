/*
 * Draws a picture scaled into a small child window, with one colour left out so that the skin
 * shows through, and reports a click as a button command. Each setter stores its input and asks
 * for a repaint. The paint then builds the whole image anew: rendered lays down the skin copy or
 * the background colour, and render puts the picture over it.
 */
#include "hub/album/WubCardPicture.h"

#include "hub/frame/SkinPicture.h"

#include "platform/FileSystem.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <cstdint>

using platform::gfx::Image;

WubCardPicture::WubCardPicture(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : wxWindow(parent, id, position, size, wxBORDER_NONE), m_sourceSize(size) {
    // With this style the system does not erase the background first, so onPaint has to cover the
    // whole client area. rendered makes an image of exactly that size.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &WubCardPicture::onPaint, this);
    Bind(wxEVT_LEFT_UP, &WubCardPicture::onLeftUp, this);
}

bool WubCardPicture::loadFile(const std::string& file) {
    std::optional<Image> loaded = skin::loadPicture(platform::fs::resolvePath(file));
    // A file that can't be loaded leaves the earlier picture in place.
    if (!loaded || loaded->empty()) {
        return false;
    }
    m_picture = std::move(*loaded);
    Refresh();
    return true;
}

void WubCardPicture::setSourceSize(const wxSize& size) {
    m_sourceSize = size;
    Refresh();
}

void WubCardPicture::setBeneath(const Image& beneath) {
    m_beneath = beneath;
    Refresh();
}

// The part starts at the top left and never exceeds the bitmap: 128 × 256 wanted from a 100 × 300
// bitmap gives 100 × 256. The inner max keeps clamp's upper bound from falling below 0, which
// clamp does not allow.
wxRect WubCardPicture::sourceRect(const wxSize& wanted, const wxSize& bitmap) {
    return {0, 0, std::clamp(wanted.GetWidth(), 0, std::max(bitmap.GetWidth(), 0)),
            std::clamp(wanted.GetHeight(), 0, std::max(bitmap.GetHeight(), 0))};
}

Image WubCardPicture::render(const Image& picture, const wxRect& source, const Image& beneath) {
    Image out = beneath;
    if (picture.empty() || source.IsEmpty() || out.empty()) {
        return out;
    }
    // The top left pixel sets the colour left out. The comparison covers all 32 bits, so a pixel
    // that differs only in alpha is still drawn.
    const std::uint32_t key = picture.argb(0, 0);
    for (int y = 0; y < out.height(); ++y) {
        // Takes the nearest source row at or above the exact position. With 256 source rows on 64
        // output rows, y = 63 gives 252, so the result stays inside the source. The 64-bit product
        // can't overflow.
        const int sy =
            source.y + static_cast<int>(static_cast<std::int64_t>(y) * source.height / out.height());
        for (int x = 0; x < out.width(); ++x) {
            const int sx =
                source.x + static_cast<int>(static_cast<std::int64_t>(x) * source.width / out.width());
            const std::uint32_t colour = picture.argb(sx, sy);
            if (colour != key) {
                out.setArgb(x, y, colour);
            }
        }
    }
    return out;
}

Image WubCardPicture::rendered() const {
    const wxSize size = GetClientSize();
    Image beneath(size.GetWidth(), size.GetHeight());
    const wxColour fill = GetBackgroundColour();
    for (int y = 0; y < beneath.height(); ++y) {
        for (int x = 0; x < beneath.width(); ++x) {
            // Pixels beyond the skin copy, or all of them before setBeneath is called, get the
            // opaque background colour.
            const bool skin = x < m_beneath.width() && y < m_beneath.height();
            beneath.setArgb(x, y,
                            skin ? m_beneath.argb(x, y)
                                 : 0xFF000000u | (std::uint32_t(fill.Red()) << 16) |
                                       (std::uint32_t(fill.Green()) << 8) | fill.Blue());
        }
    }
    if (!m_picture) {
        return beneath;
    }
    return render(*m_picture, sourceRect(m_sourceSize, {m_picture->width(), m_picture->height()}), beneath);
}

void WubCardPicture::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxBitmap shown = skin::toBitmap(rendered());
    if (shown.IsOk()) {
        dc.DrawBitmap(shown, 0, 0);
    }
}

void WubCardPicture::onLeftUp(wxMouseEvent& event) {
    // A click is the button's command, which the card routes to its handler.
    wxCommandEvent command(wxEVT_BUTTON, GetId());
    // Lets a handler in the parent tell which window sent the command.
    command.SetEventObject(this);
    ProcessWindowEvent(command);
    event.Skip();
}
