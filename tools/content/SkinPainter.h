#pragma once
// A small anti-aliased painter for the demo skin's pictures: rounded rectangles, circles,
// gradients, stripes and text drawn with FreeType from a TrueType font, on an RGBA image.

#include "platform/gfx/Image.h"

#include <cstdint>
#include <functional>
#include <string>

struct Rgb {
    double r {0};
    double g {0};
    double b {0};
};

// x, y, width, height in pixels; fractional edges are anti-aliased.
struct Box {
    double x {0};
    double y {0};
    double w {0};
    double h {0};
};

// A part of a skin picture by its edges, as the settings files give it: right and bottom lie just
// outside.
struct SkinRect {
    int left {0};
    int top {0};
    int right {0};
    int bottom {0};

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    // The same place as a painter's box, grown by grow on every side.
    constexpr Box box(double grow = 0) const {
        return Box {left - grow, top - grow, width() + 2 * grow, height() + 2 * grow};
    }
};

class SkinPainter {
public:
    using Paint = std::function<Rgb(double x, double y)>;

    // The colour that a window leaves out of a keyed picture, and the one that stands in for it
    // on the picture's own pixels.
    static constexpr std::uint32_t redKey = 0xFFFF0000;
    static constexpr std::uint32_t nearRedKey = 0xFFFE0000;

    // Throws std::runtime_error when the font cannot be loaded.
    SkinPainter(platform::gfx::Image& target, const std::string& fontPath);
    ~SkinPainter();
    SkinPainter(const SkinPainter&) = delete;
    SkinPainter& operator=(const SkinPainter&) = delete;

    static Paint solid(Rgb colour);
    // From top to bottom of the box.
    static Paint vertical(Rgb top, Rgb bottom, double y0, double y1);
    static Rgb mix(Rgb a, Rgb b, double t);
    static Rgb grey(Rgb colour);
    // Lays the colour over the pixel with the given coverage (0 to 1); outside the image nothing.
    static void blendPixel(platform::gfx::Image& image, int x, int y, Rgb colour, double alpha);
    // Signed distance from a point to a rounded rectangle (negative inside); the radius is at most
    // half the shorter side.
    // The w × h part of from at x, y; pixels beyond its edges repeat the nearest edge pixel.
    static platform::gfx::Image crop(const platform::gfx::Image& from, int x, int y, int w, int h);
    static platform::gfx::Image crop(const platform::gfx::Image& from, const SkinRect& rect) {
        return crop(from, rect.left, rect.top, rect.width(), rect.height());
    }
    static double roundRectDistance(const Box& box, double radius, double px, double py);
    // Every pixel outside the shape becomes the key colour; inside, a pixel that happens to be the
    // key becomes nearKey instead, or the window would have a hole there.
    static void keyOutside(platform::gfx::Image& image, bool (*inside)(int x, int y),
                           std::uint32_t key = redKey, std::uint32_t nearKey = nearRedKey);

    void fill(const Paint& paint);
    void roundRect(const Box& box, double radius, const Paint& paint, double opacity = 1.0);
    // A ring of the given width inside the rounded rectangle's edge.
    void roundRectOutline(const Box& box, double radius, double width, Rgb colour, double opacity = 1.0);
    void circle(double cx, double cy, double radius, Rgb colour, double opacity = 1.0);
    // Diagonal bands of the colours, clipped to the rounded rectangle.
    void stripes(const Box& box, double radius, const Rgb* colours, int count, double bandWidth);

    double textWidth(const std::string& text, int pixelSize);
    // Draws ASCII text with its baseline centred vertically on cy and horizontally on cx.
    void centredText(const std::string& text, int pixelSize, double cx, double cy, Rgb colour,
                     double opacity = 1.0);
    // The same with a dark outline of the given thickness behind it.
    void outlinedText(const std::string& text, int pixelSize, double cx, double cy, Rgb colour, Rgb outline,
                      double thickness);

private:
    void blend(int x, int y, Rgb colour, double alpha);
    void drawText(const std::string& text, int pixelSize, double left, double baseline, Rgb colour,
                  double opacity);

    platform::gfx::Image& m_target;
    struct Font;
    Font* m_font {nullptr};
};
