/*
 * Allocates the pixel bytes and converts single pixels between R, G, B, A byte order and a packed
 * 0xAARRGGBB number.
 */
#include "platform/gfx/Image.h"

#include <algorithm>

namespace platform::gfx {

Image::Image(int width, int height) : m_width(std::max(width, 0)), m_height(std::max(height, 0)) {
    m_pixels.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4, 0);
    // Alpha is every fourth byte, starting at index 3.
    for (std::size_t i = 3; i < m_pixels.size(); i += 4) {
        m_pixels[i] = 255;
    }
}

// Bytes 10, 20, 30, FF (hex) give 0xFF102030. Coordinates are not checked and must lie inside the
// image.
std::uint32_t Image::argb(int x, int y) const {
    const std::uint8_t* p = pixel(x, y);
    return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
           static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

void Image::setArgb(int x, int y, std::uint32_t argb) {
    std::uint8_t* p = pixel(x, y);
    p[0] = static_cast<std::uint8_t>(argb >> 16);
    p[1] = static_cast<std::uint8_t>(argb >> 8);
    p[2] = static_cast<std::uint8_t>(argb);
    p[3] = static_cast<std::uint8_t>(argb >> 24);
}

} // namespace platform::gfx
