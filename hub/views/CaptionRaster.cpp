/*
 * Paints on wxImage pixels in memory, without a device context: converting a picture, filling,
 * stretching and merging. The painting functions clip to the target first and then address raw RGB
 * bytes, so parts outside the image are simply dropped.
 */
#include "hub/views/CaptionRaster.h"

#include <algorithm>
#include <cstddef>

namespace caption {

namespace {

// Rows lie one after another with three bytes a pixel: in an image 10 wide, x 2 and y 1 start at
// byte 36. Nothing is checked here, so callers must clip first.
unsigned char* pixelOf(wxImage& image, int x, int y) {
    return image.GetData() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.GetWidth()) +
                              static_cast<std::size_t>(x)) *
                                 3;
}

const unsigned char* pixelOf(const wxImage& image, int x, int y) {
    return image.GetData() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.GetWidth()) +
                              static_cast<std::size_t>(x)) *
                                 3;
}

wxRect onImage(const wxImage& image, const wxRect& rect) {
    return rect.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
}

} // namespace

wxImage toWxImage(const platform::gfx::Image& picture) {
    if (picture.empty()) {
        return wxImage();
    }
    // The new pixels are left uncleared, as the loop writes each one.
    wxImage image(picture.width(), picture.height(), false);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint8_t* from = picture.pixel(x, y);
            unsigned char* to = pixelOf(image, x, y);
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    return image;
}

void fillRect(wxImage& target, const wxRect& rect, const wxColour& colour) {
    if (!target.IsOk() || rect.IsEmpty()) {
        return;
    }
    const wxRect area = onImage(target, rect);
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            unsigned char* to = pixelOf(target, x, y);
            to[0] = colour.Red();
            to[1] = colour.Green();
            to[2] = colour.Blue();
        }
    }
}

// The height is always scaled whole, but the width only grows: a picture 50 wide doubles its
// columns in an area of 100, while one 300 wide shows its left 100 columns unscaled.
void stretchTopLeft(wxImage& target, const wxRect& area, const wxImage& picture) {
    if (!target.IsOk() || !picture.IsOk() || area.IsEmpty()) {
        return;
    }
    const int sourceWidth = std::min(picture.GetWidth(), area.width);
    const int sourceHeight = picture.GetHeight();
    // Source positions are still counted from the unclipped area, so clipping cuts the result
    // without changing its scale.
    const wxRect clipped = onImage(target, area);
    for (int y = clipped.y; y < clipped.y + clipped.height; ++y) {
        const int sy = (y - area.y) * sourceHeight / area.height;
        for (int x = clipped.x; x < clipped.x + clipped.width; ++x) {
            const int sx = (x - area.x) * sourceWidth / area.width;
            const unsigned char* from = pixelOf(picture, sx, sy);
            std::copy(from, from + 3, pixelOf(target, x, y));
        }
    }
}

// Each target byte is ORed with the inverted source byte: white in the source keeps the target,
// black turns it white. Source 0xF0 over target 0x05 gives 0x0F.
void mergePaint(wxImage& target, const wxImage& source, wxPoint at) {
    if (!target.IsOk() || !source.IsOk()) {
        return;
    }
    const wxRect clipped = onImage(target, wxRect(at, source.GetSize()));
    for (int y = clipped.y; y < clipped.y + clipped.height; ++y) {
        for (int x = clipped.x; x < clipped.x + clipped.width; ++x) {
            const unsigned char* from = pixelOf(source, x - at.x, y - at.y);
            unsigned char* to = pixelOf(target, x, y);
            for (int c = 0; c < 3; ++c) {
                // The inversion works on an int, so the cast keeps just the low byte.
                to[c] = static_cast<unsigned char>(~from[c] | to[c]);
            }
        }
    }
}

} // namespace caption
