#pragma once
// A picture being drawn by the demo-content generators: 0xRRGGBB pixels, top row first, with the
// few filled shapes the pictures are made of, written out as BMP, GIF, JPEG or PNG.

#include <cstdint>
#include <string>
#include <vector>

using Rgb = std::uint32_t; // 0xRRGGBB

Rgb rgb(int r, int g, int b);
int redOf(Rgb c);
int greenOf(Rgb c);
int blueOf(Rgb c);
// a + (b - a) * t per channel, t in [0, 1].
Rgb mix(Rgb a, Rgb b, double t);

class Canvas {
public:
    Canvas(int width, int height, Rgb fill = 0);

    int width() const { return m_width; }
    int height() const { return m_height; }
    Rgb at(int x, int y) const { return m_pixels[index(x, y)]; }
    void set(int x, int y, Rgb c);
    // Blends c over the pixel with coverage 0..1.
    void blend(int x, int y, Rgb c, double coverage);
    const std::vector<Rgb>& pixels() const { return m_pixels; }

    void fillRect(int x, int y, int w, int h, Rgb c);
    void verticalGradient(Rgb top, Rgb bottom);
    // Ellipse centred at (cx, cy); smooth edges unless hard is set (pictures that become palette
    // GIFs with a colour key need hard edges).
    void fillEllipse(double cx, double cy, double rx, double ry, Rgb c, bool hard = false);
    // A five-pointed star of outer radius r.
    void fillStar(double cx, double cy, double r, Rgb c, bool hard = false);
    // Downsamples by an integer factor (box filter): draw big, then shrink for smooth pictures.
    Canvas shrunk(int factor) const;
    // Draws the other canvas at (x, y) scaled to w × h (nearest pixel).
    void paste(const Canvas& other, int x, int y, int w, int h);

    // 24-bit uncompressed BMP, bottom row first.
    bool writeBmp(const std::string& path) const;
    // 8-bit GIF; more than 256 colours are reduced to a fixed 6×7×6 colour cube.
    bool writeGif(const std::string& path) const;
    bool writeJpeg(const std::string& path, int quality = 90) const;
    // 8-bit RGB PNG, one IDAT chunk, zlib level 9.
    bool writePng(const std::string& path) const;

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
    }

    int m_width;
    int m_height;
    std::vector<Rgb> m_pixels;
};
