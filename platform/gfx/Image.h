#pragma once
// A picture in memory: 8-bit red, green, blue and alpha per pixel, top row first. What the
// system calls a bitmap; surfaces and pictures hold one.

#include <cstdint>
#include <vector>

namespace platform::gfx {

class Image {
public:
    Image() = default;
    // A width × height image of opaque black; negative sizes count as 0.
    Image(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_width == 0 || m_height == 0; }

    std::uint8_t* data() { return m_pixels.data(); }
    const std::uint8_t* data() const { return m_pixels.data(); }
    std::uint8_t* pixel(int x, int y) { return m_pixels.data() + offset(x, y); }
    const std::uint8_t* pixel(int x, int y) const { return m_pixels.data() + offset(x, y); }

    // The pixel as 0xAARRGGBB.
    std::uint32_t argb(int x, int y) const;
    void setArgb(int x, int y, std::uint32_t argb);

    friend bool operator==(const Image&, const Image&) = default;

private:
    std::size_t offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                static_cast<std::size_t>(x)) *
               4;
    }

    int m_width {0};
    int m_height {0};
    std::vector<std::uint8_t> m_pixels;
};

} // namespace platform::gfx
