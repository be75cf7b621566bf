/*
 * Draws shapes and text with soft edges into an image. Shapes turn the distance between a pixel's
 * centre and their edge into a share of coverage and take their colour from a Paint function; text
 * takes its coverage from FreeType's glyph bitmaps. Both end in blendPixel(), which clips to the
 * image, so drawing order decides what lies on top. The text methods share one font face, whose
 * size and current glyph change with each use, so they set the size before loading glyphs.
 */
#include "tools/content/SkinPainter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

// Both handles start as null, which lets the constructor tell how far loading got.
struct SkinPainter::Font {
    FT_Library library {nullptr};
    FT_Face face {nullptr};
};

namespace {

// Distances are negative inside. The edge is spread over one pixel: -0.5 gives full coverage, 0
// gives half and 0.5 gives none.
double coverage(double distance) {
    return std::clamp(0.5 - distance, 0.0, 1.0);
}

} // namespace

SkinPainter::SkinPainter(platform::gfx::Image& target, const std::string& fontPath)
    : m_target(target), m_font(new Font) {
    if (FT_Init_FreeType(&m_font->library) != 0 ||
        FT_New_Face(m_font->library, fontPath.c_str(), 0, &m_font->face) != 0) {
        // The destructor does not run when a constructor throws, so everything acquired is
        // released here. The library is set if only the font file failed.
        if (m_font->library != nullptr) {
            FT_Done_FreeType(m_font->library);
        }
        delete m_font;
        throw std::runtime_error("cannot load the font " + fontPath);
    }
}

SkinPainter::~SkinPainter() {
    // The face belongs to the library and has to go first.
    FT_Done_Face(m_font->face);
    FT_Done_FreeType(m_font->library);
    delete m_font;
}

SkinPainter::Paint SkinPainter::solid(Rgb colour) {
    return [colour](double, double) { return colour; };
}

SkinPainter::Paint SkinPainter::vertical(Rgb top, Rgb bottom, double y0, double y1) {
    return [=](double, double y) {
        // The span is raised to at least 1, which avoids dividing by zero. Between 10 and 20, y =
        // 15 gives an even mix; beyond the ends the end colours continue.
        return mix(top, bottom, std::clamp((y - y0) / std::max(1.0, y1 - y0), 0.0, 1.0));
    };
}

Rgb SkinPainter::mix(Rgb a, Rgb b, double t) {
    return Rgb {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb SkinPainter::grey(Rgb colour) {
    const double level = 0.3 * colour.r + 0.59 * colour.g + 0.11 * colour.b;
    return Rgb {level, level, level};
}

void SkinPainter::blend(int x, int y, Rgb colour, double alpha) {
    blendPixel(m_target, x, y, colour, alpha);
}

void SkinPainter::blendPixel(platform::gfx::Image& image, int x, int y, Rgb colour, double alpha) {
    // Pixels outside the image are skipped, so callers can let shapes and glyphs hang over the
    // edge.
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height() || alpha <= 0) {
        return;
    }
    alpha = std::min(alpha, 1.0);
    std::uint8_t* p = image.pixel(x, y);
    const auto channel = [alpha](std::uint8_t old, double value) {
        // Moves the old value towards the new one by alpha: from 100 towards 200 at 0.25 gives
        // 125.
        return static_cast<std::uint8_t>(std::lround(std::clamp(old + (value - old) * alpha, 0.0, 255.0)));
    };
    p[0] = channel(p[0], colour.r);
    p[1] = channel(p[1], colour.g);
    p[2] = channel(p[2], colour.b);
    // A touched pixel becomes opaque, even after a faint blend.
    p[3] = 255;
}

// Signed distance to the edge, negative inside. For a box of 100 × 40 with radius 10, the centre
// gives qx = -40 and qy = -10, hence -10 - 10 = -20, the distance to the nearest side.
double SkinPainter::roundRectDistance(const Box& box, double radius, double px, double py) {
    const double cx = box.x + box.w / 2;
    const double cy = box.y + box.h / 2;
    // A radius larger than half the shorter side is cut down to it, which gives a pill shape.
    const double r = std::min(radius, std::min(box.w, box.h) / 2);
    const double qx = std::abs(px - cx) - (box.w / 2 - r);
    const double qy = std::abs(py - cy) - (box.h / 2 - r);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - r;
}

void SkinPainter::keyOutside(platform::gfx::Image& image, bool (*inside)(int x, int y), std::uint32_t key,
                             std::uint32_t nearKey) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!inside(x, y)) {
                image.setArgb(x, y, key);
            } else if (image.argb(x, y) == key) {
                image.setArgb(x, y, nearKey);
            }
        }
    }
}

void SkinPainter::fill(const Paint& paint) {
    for (int y = 0; y < m_target.height(); ++y) {
        for (int x = 0; x < m_target.width(); ++x) {
            blend(x, y, paint(x + 0.5, y + 0.5), 1.0);
        }
    }
}

void SkinPainter::roundRect(const Box& box, double radius, const Paint& paint, double opacity) {
    // One extra pixel on each side takes in the partly covered ones along the edge.
    const int x0 = static_cast<int>(std::floor(box.x)) - 1;
    const int y0 = static_cast<int>(std::floor(box.y)) - 1;
    const int x1 = static_cast<int>(std::ceil(box.x + box.w)) + 1;
    const int y1 = static_cast<int>(std::ceil(box.y + box.h)) + 1;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const double a = coverage(roundRectDistance(box, radius, x + 0.5, y + 0.5));
            if (a > 0) {
                blend(x, y, paint(x + 0.5, y + 0.5), a * opacity);
            }
        }
    }
}

void SkinPainter::roundRectOutline(const Box& box, double radius, double width, Rgb colour, double opacity) {
    const int x0 = static_cast<int>(std::floor(box.x)) - 1;
    const int y0 = static_cast<int>(std::floor(box.y)) - 1;
    const int x1 = static_cast<int>(std::ceil(box.x + box.w)) + 1;
    const int y1 = static_cast<int>(std::ceil(box.y + box.h)) + 1;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const double d = roundRectDistance(box, radius, x + 0.5, y + 0.5);
            // Subtracting the same shape shrunk by width leaves a band just inside the box edge.
            // With width 2, a distance of -1 gives 1 - 0 = 1, and -5 gives 1 - 1 = 0.
            const double a = coverage(d) - coverage(d + width);
            if (a > 0) {
                blend(x, y, colour, a * opacity);
            }
        }
    }
}

void SkinPainter::circle(double cx, double cy, double radius, Rgb colour, double opacity) {
    roundRect(Box {cx - radius, cy - radius, 2 * radius, 2 * radius}, radius, solid(colour), opacity);
}

void SkinPainter::stripes(const Box& box, double radius, const Rgb* colours, int count, double bandWidth) {
    roundRect(box, radius, [=](double x, double y) {
        // Points with equal x + y share a band, so the stripes run diagonally.
        const double band = std::floor((x + y) / bandWidth);
        // The second fmod keeps the index from going negative: band -1 with 3 colours becomes -1 +
        // 3 = 2.
        const int index = static_cast<int>(std::fmod(std::fmod(band, count) + count, count));
        return colours[index];
    });
}

double SkinPainter::textWidth(const std::string& text, int pixelSize) {
    FT_Set_Pixel_Sizes(m_font->face, 0, static_cast<FT_UInt>(pixelSize));
    double width = 0;
    for (const char c : text) {
        // Characters that fail to load add no width, just as drawText() skips them, so centring
        // agrees with what is drawn.
        if (FT_Load_Char(m_font->face, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) == 0) {
            // FreeType gives advances in 1/64 pixel.
            width += m_font->face->glyph->advance.x / 64.0;
        }
    }
    return width;
}

void SkinPainter::drawText(const std::string& text, int pixelSize, double left, double baseline, Rgb colour,
                           double opacity) {
    FT_Set_Pixel_Sizes(m_font->face, 0, static_cast<FT_UInt>(pixelSize));
    double pen = left;
    for (const char c : text) {
        if (FT_Load_Char(m_font->face, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot glyph = m_font->face->glyph;
        // Only the glyph's position is rounded. The pen keeps its fraction, so rounding errors do
        // not add up along the text.
        const int gx = static_cast<int>(std::lround(pen)) + glyph->bitmap_left;
        // bitmap_top counts upwards from the baseline while y grows downwards, hence the
        // subtraction.
        const int gy = static_cast<int>(std::lround(baseline)) - glyph->bitmap_top;
        for (unsigned row = 0; row < glyph->bitmap.rows; ++row) {
            for (unsigned column = 0; column < glyph->bitmap.width; ++column) {
                // Rows are pitch bytes apart, which can be more than the glyph's width.
                const double a =
                    glyph->bitmap.buffer[row * static_cast<unsigned>(glyph->bitmap.pitch) + column] / 255.0;
                blend(gx + static_cast<int>(column), gy + static_cast<int>(row), colour, a * opacity);
            }
        }
        pen += glyph->advance.x / 64.0;
    }
}

void SkinPainter::centredText(const std::string& text, int pixelSize, double cx, double cy, Rgb colour,
                              double opacity) {
    // Capitals are about 0.72 of the pixel size high: centre them on cy.
    drawText(text, pixelSize, cx - textWidth(text, pixelSize) / 2, cy + pixelSize * 0.36, colour, opacity);
}

void SkinPainter::outlinedText(const std::string& text, int pixelSize, double cx, double cy, Rgb colour,
                               Rgb outline, double thickness) {
    const int steps = 16;
    // Sixteen copies, 22.5 degrees apart on a circle, form the outline. Each has opacity 0.6, so
    // overlaps build up: two cover 84 per cent, three about 94.
    for (int i = 0; i < steps; ++i) {
        const double angle = 2 * 3.14159265358979 * i / steps;
        centredText(text, pixelSize, cx + thickness * std::cos(angle), cy + thickness * std::sin(angle),
                    outline, 0.6);
    }
    // The fill comes last, or the outline copies would cover it.
    centredText(text, pixelSize, cx, cy, colour);
}

platform::gfx::Image SkinPainter::crop(const platform::gfx::Image& from, int x, int y, int w, int h) {
    platform::gfx::Image out(w, h);
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            // Coordinates beyond the source are pulled back to its nearest edge pixel, so a
            // rectangle that hangs over repeats the border. The source needs at least one pixel.
            const int sx = std::min(from.width() - 1, std::max(0, x + column));
            const int sy = std::min(from.height() - 1, std::max(0, y + row));
            out.setArgb(column, row, from.argb(sx, sy));
        }
    }
    return out;
}
