#include "tools/content/DemoChildFrameSkin.h"

#include "tools/content/BmpFile.h"
#include "tools/content/SkinPainter.h"
#include "tools/content/ToyBoxColours.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>

using platform::gfx::Image;

namespace {

namespace fs = std::filesystem;

using namespace toybox;

// The caption picture is as high as the frame's caption band (caption height less the border)
// and wider than any viewer, so that it is never stretched sideways.
constexpr int captionWidth = 1200;
constexpr int captionHeight = 17;
// The caption's icon row centres an icon of this height.
constexpr int iconWidth = 10;
constexpr int iconHeight = 9;

Image drawCaption(Rgb top, Rgb bottom, Rgb dots, const std::string& fontPath) {
    Image picture(captionWidth, captionHeight);
    SkinPainter painter(picture, fontPath);
    painter.fill(SkinPainter::vertical(top, bottom, 0, captionHeight));
    for (int x = 9; x < captionWidth; x += 26) {
        painter.circle(x, captionHeight / 2.0 + ((x / 26) % 2 == 0 ? -3 : 3), 2.2, dots, 0.35);
    }
    // A gloss over the upper half, as on the toy box's buttons.
    painter.roundRect(Box {0, 0, captionWidth, captionHeight * 0.45}, 0, SkinPainter::solid(white), 0.22);
    return picture;
}

// Icons are combined with the caption as "inverted source OR caption": white leaves the caption
// as it is and black becomes white, so the glyphs are drawn dark on white.
Image drawIcon(const std::function<double(double x, double y)>& ink) {
    Image icon(iconWidth, iconHeight);
    for (int y = 0; y < iconHeight; ++y) {
        for (int x = 0; x < iconWidth; ++x) {
            // Four samples per pixel smooth the glyph's edges.
            double covered = 0;
            for (const double dy : {0.25, 0.75}) {
                for (const double dx : {0.25, 0.75}) {
                    covered += ink(x + dx, y + dy);
                }
            }
            const auto level = static_cast<std::uint8_t>(std::lround(255 * (1 - covered / 4)));
            icon.setArgb(x, y, 0xFF000000u | (level << 16) | (level << 8) | level);
        }
    }
    return icon;
}

double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double vx = bx - ax;
    const double vy = by - ay;
    const double t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    return std::hypot(px - ax - t * vx, py - ay - t * vy);
}

Image drawCloseIcon() {
    return drawIcon([](double x, double y) {
        const double d = std::min(segmentDistance(x, y, 1, 1, 8, 8), segmentDistance(x, y, 8, 1, 1, 8));
        return d <= 1.05 ? 1.0 : 0.0;
    });
}

Image drawMaxIcon() {
    // A window outline with a heavier top edge.
    return drawIcon([](double x, double y) {
        const bool inside = x >= 0.5 && x <= 8.5 && y >= 0.5 && y <= 8.5;
        const bool hole = x > 1.75 && x < 7.25 && y > 3 && y < 7.25;
        return inside && !hole ? 1.0 : 0.0;
    });
}

std::string colour(Rgb c) {
    std::ostringstream out;
    out << static_cast<int>(c.r) << ", " << static_cast<int>(c.g) << ", " << static_cast<int>(c.b);
    return out.str();
}

} // namespace

std::string DemoChildFrameSkin::write(const std::string& folderText, const std::string& fontPath) {
    const fs::path folder(folderText);
    bmpfile::save(drawCaption(Rgb {255, 150, 110}, berry, sunny, fontPath), folder / "CaptionActive.bmp");
    bmpfile::save(drawCaption(Rgb {168, 146, 196}, Rgb {120, 96, 158}, cream, fontPath),
                  folder / "CaptionInactive.bmp");
    bmpfile::save(drawCloseIcon(), folder / closeIcon);
    bmpfile::save(drawMaxIcon(), folder / maxIcon);

    std::ostringstream ini;
    ini << "\n[ChildFrame]\n"
        << "FrameColor=" << colour(plum) << "\n"
        << "BorderActiveColor=" << colour(coral) << "\n"
        << "BorderInactiveColor=" << colour(Rgb {196, 178, 214}) << "\n"
        << "CloseIconFileName=" << closeIcon << "\n"
        << "MaxIconFileName=" << maxIcon << "\n"
        << "CaptionActiveFileName=CaptionActive.bmp\n"
        << "CaptionInactiveFileName=CaptionInactive.bmp\n"
        << "FontName=Arial\nFontHeight=13\nFontBold=1\n"
        << "FontActiveColor=" << colour(white) << "\n"
        << "FontInactiveColor=" << colour(Rgb {238, 232, 246}) << "\n"
        << "FrameX=5\nborderX=1\n";
    return ini.str();
}
