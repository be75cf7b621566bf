/*
 * Loads one picture file and paints it over the window, keeping three forms of it: the decoded
 * pixels, a bitmap at the picture's own size and a cached stretched copy. setFileName clears all
 * three, and the next paint or loadPicture reads the file. m_image points either into m_ownImage
 * or into m_picture, so it has to be renewed whenever one of those changes.
 */
#include "hub/album/CBmpWnd.h"

#include "hub/frame/SkinPicture.h"

#include "engine/Dib.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <cctype>

namespace {

std::string lastThreeUpper(const std::string& name) {
    std::string tail = name.size() >= 3 ? name.substr(name.size() - 3) : name;
    // toupper is defined only for unsigned char values and EOF, hence the unsigned parameter.
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return tail;
}

} // namespace

CBmpWnd::CBmpWnd() {
    // OnPaint is virtual, so this one binding also reaches the override of a derived page.
    Bind(wxEVT_PAINT, &CBmpWnd::OnPaint, this);
}

CBmpWnd::~CBmpWnd() = default;

void CBmpWnd::setFileName(const std::string& name) {
    m_fileName = name;
    dropBitmap();
}

void CBmpWnd::dropBitmap() {
    // Only the window's own pixels go; the picture object keeps (and later frees) its bitmap.
    m_ownImage.reset();
    // Cleared together with m_ownImage, which it may point into. The width and height are not
    // reset and keep the last loaded picture's values.
    m_image = nullptr;
    m_bitmap = wxBitmap();
    m_sized = wxBitmap();
    m_sizedFor = wxSize();
}

bool CBmpWnd::loadPicture() {
    if (m_fileName.empty()) {
        return false;
    }
    dropBitmap();
    if (lastThreeUpper(m_fileName) == "BMP") {
        const std::optional<Dib> dib = readDibFile(m_fileName);
        std::optional<platform::gfx::Image> pixels = dib ? dibToBitmap(*dib) : std::nullopt;
        if (!pixels) {
            return false;
        }
        m_ownImage = std::move(*pixels);
        m_image = &*m_ownImage;
    } else if (m_picture.load(m_fileName)) {
        m_image = m_picture.bitmap();
    }
    if (m_image != nullptr) {
        m_bitmap = skin::toBitmap(*m_image);
        m_width = m_image->width();
        m_height = m_image->height();
    }
    return true;
}

wxBitmap CBmpWnd::pictureForSize(const wxSize& size) {
    if (m_image == nullptr || size.GetWidth() <= 0 || size.GetHeight() <= 0) {
        return {};
    }
    if (size == wxSize(m_image->width(), m_image->height())) {
        return m_bitmap;
    }
    // The cache is valid for one size of the current picture, which is why dropBitmap empties it.
    if (!m_sized.IsOk() || m_sizedFor != size) {
        // The stretch is done here, pixel by nearest pixel, so every screen shows the same.
        platform::gfx::Image stretched(size.GetWidth(), size.GetHeight());
        paintDib(stretched, DibRect {0, 0, size.GetWidth(), size.GetHeight()}, *m_image,
                 DibRect {0, 0, m_image->width(), m_image->height()});
        m_sized = skin::toBitmap(stretched);
        m_sizedFor = size;
    }
    return m_sized;
}

bool CBmpWnd::paintPicture(wxDC& dc) {
    // Without a picture each paint tries the file again.
    if (m_image == nullptr && (!loadPicture() || m_image == nullptr)) {
        return false;
    }
    const wxBitmap shown = pictureForSize(GetClientSize());
    if (!shown.IsOk()) {
        return false;
    }
    dc.DrawBitmap(shown, 0, 0);
    return true;
}

void CBmpWnd::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    paintPicture(dc);
}
