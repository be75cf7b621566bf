/*
 * Paints the splash picture and saves it as a BMP whose outside carries a key colour. The scene is
 * built from back to front on one image: striped frame, sky, rainbow, clouds, hills and friends,
 * then the name plate. The hills, the rainbow and the friends are clipped to the window pixel by
 * pixel through windowCoverage. The key is laid on last, through insidePanel, so that no soft edge
 * can mix with it.
 */
#include "tools/content/DemoSplash.h"

#include "tools/content/BmpFile.h"
#include "tools/content/SkinPainter.h"
#include "tools/content/SplashFriends.h"
#include "tools/content/ToyBoxColours.h"

#include <algorithm>
#include <cmath>

using platform::gfx::Image;

namespace {

using namespace toybox;

// Leaves 2 pixels free on each side of the picture.
constexpr Box panelBox {2, 2, DemoSplash::width - 4.0, DemoSplash::height - 4.0};
constexpr double panelRadius = 46;
constexpr double rim = 4;
constexpr double band = 14; // the striped frame inside the rim
// The window is the panel shrunk by 4 + 14 = 18 on each side. Its radius shrinks by the same
// amount, to 28, which keeps the corners concentric and the frame evenly wide.
constexpr Box windowBox {panelBox.x + rim + band, panelBox.y + rim + band, panelBox.w - 2 * (rim + band),
                         panelBox.h - 2 * (rim + band)};
constexpr double windowRadius = panelRadius - rim - band;
constexpr Rgb skyTop {140, 206, 255};
constexpr Rgb skyBottom {232, 246, 255};
constexpr Rgb hillBack {140, 207, 106};
constexpr Rgb hillFront {109, 184, 81};
constexpr int friendSize = 92;

// How much of the pixel lies inside the window, for drawing clipped to it.
double windowCoverage(int x, int y) {
    return std::clamp(0.5 - SkinPainter::roundRectDistance(windowBox, windowRadius, x + 0.5, y + 0.5), 0.0,
                      1.0);
}

// A hill whose top follows a sine, soft along its top edge and clipped to the window.
void hill(Image& image, double base, double amplitude, double waves, double phase, Rgb colour) {
    for (int x = 0; x < image.width(); ++x) {
        const double top =
            base - amplitude * (0.5 + 0.5 * std::sin(x * waves * 2 * 3.14159265 / image.width() + phase));
        for (int y = static_cast<int>(top); y < image.height(); ++y) {
            // The first row gets only the part below the top: for a top of 240.3, row 240 is
            // covered by 0.7 and row 241 fully.
            const double cover = std::clamp(y + 1 - top, 0.0, 1.0) * windowCoverage(x, y);
            SkinPainter::blendPixel(image, x, y, colour, cover);
        }
    }
}

// A disc clipped to the window.
void disc(Image& image, double cx, double cy, double radius, const SkinPainter::Paint& paint,
          double opacity) {
    const Box box {cx - radius, cy - radius, 2 * radius, 2 * radius};
    // The loops reach a little past the disc for its soft edge and are cut to the image's bounds.
    for (int y = std::max(0, static_cast<int>(box.y) - 1);
         y < std::min(image.height(), static_cast<int>(box.y + box.h) + 2); ++y) {
        for (int x = std::max(0, static_cast<int>(box.x) - 1);
             x < std::min(image.width(), static_cast<int>(box.x + box.w) + 2); ++x) {
            const double cover = std::clamp(radius + 0.5 - std::hypot(x + 0.5 - cx, y + 0.5 - cy), 0.0, 1.0);
            SkinPainter::blendPixel(image, x, y, paint(x + 0.5, y + 0.5),
                                    cover * opacity * windowCoverage(x, y));
        }
    }
}

void cloud(SkinPainter& painter, double x, double y, double size) {
    painter.circle(x, y, size, white, 0.92);
    painter.circle(x + size * 0.9, y - size * 0.45, size * 0.8, white, 0.92);
    painter.circle(x + size * 1.7, y, size * 0.75, white, 0.92);
    painter.roundRect(Box {x, y - size * 0.2, size * 1.7, size * 0.95}, size * 0.45,
                      SkinPainter::solid(white), 0.92);
}

// Lays the sticker over the image with its top-left corner at (left, top).
void stick(Image& image, const Image& sticker, int left, int top) {
    for (int y = 0; y < sticker.height(); ++y) {
        for (int x = 0; x < sticker.width(); ++x) {
            const std::uint8_t* p = sticker.pixel(x, y);
            SkinPainter::blendPixel(image, left + x, top + y, Rgb {double(p[0]), double(p[1]), double(p[2])},
                                    p[3] / 255.0 * windowCoverage(left + x, top + y));
        }
    }
}

} // namespace

// Gives a plain yes or no for the pixel's centre, unlike windowCoverage, because a keyed picture
// can have no half-covered pixels.
bool DemoSplash::insidePanel(int x, int y) {
    return SkinPainter::roundRectDistance(panelBox, panelRadius, x + 0.5, y + 0.5) <= 0;
}

Image DemoSplash::picture(const std::string& fontPath) {
    Image picture(width, height);
    SkinPainter painter(picture, fontPath);
    // The rim's colour everywhere first: the panel's hard edge never blends with the key.
    painter.fill(SkinPainter::solid(plum));
    const Box frame {panelBox.x + rim, panelBox.y + rim, panelBox.w - 2 * rim, panelBox.h - 2 * rim};
    painter.stripes(frame, panelRadius - rim, rainbow, 6, 26);
    painter.roundRect(Box {frame.x, frame.y, frame.w, frame.h / 2}, panelRadius - rim,
                      SkinPainter::solid(white), 0.18);
    // A plum ring 2.5 pixels wide remains around the window once the sky is painted over the
    // middle.
    painter.roundRect(Box {windowBox.x - 2.5, windowBox.y - 2.5, windowBox.w + 5, windowBox.h + 5},
                      windowRadius + 2.5, SkinPainter::solid(plum));
    const auto sky = SkinPainter::vertical(skyTop, skyBottom, windowBox.y, windowBox.y + windowBox.h * 0.75);
    painter.roundRect(windowBox, windowRadius, sky);

    // A rainbow rising from behind the hill, then clouds and the sun's glow.
    const double arcX = width / 2.0;
    const double arcY = 262;
    const double arcRadius = 178;
    const double stripe = 9;
    // Each smaller disc covers the middle of the one before, so 9 pixels of each colour stay
    // visible as a band.
    for (int i = 0; i < 6; ++i) {
        const double r = arcRadius - i * stripe;
        disc(picture, arcX, arcY, r, SkinPainter::solid(rainbow[i]), 0.75);
    }
    // Paints the sky back inside the innermost band, radius 178 - 54 = 124. It uses the same
    // gradient in picture coordinates, so no edge shows against the sky outside.
    disc(picture, arcX, arcY, arcRadius - 6 * stripe, sky, 1.0);
    // Painted without clipping, so it has to fit: the glow of 34 around (62, 58) reaches x = 28
    // and y = 24, and the window begins at 20.
    painter.circle(62, 58, 26, sunny, 0.95);
    painter.circle(62, 58, 34, sunny, 0.25);
    cloud(painter, 356, 56, 15);
    cloud(painter, 70, 150, 11);
    cloud(painter, 390, 150, 12);

    hill(picture, 258, 26, 1.2, 0.6, hillBack);
    // The friends stand on the back hill; the front hill hides their feet a little.
    const int spacing = 84;
    for (int i = 0; i < SplashFriends::count; ++i) {
        // The whole-number division puts the middle friend of an odd count at the centre. Stickers
        // 92 wide in steps of 84 overlap by 8 pixels, later ones on top.
        const int x = width / 2 + (i - SplashFriends::count / 2) * spacing - friendSize / 2;
        const int y = 196 + (i % 2) * 10;
        stick(picture, SplashFriends::sticker(i, friendSize), x, y);
    }
    hill(picture, 300, 18, 2.0, 2.2, hillFront);
    for (int i = 0; i < 14; ++i) {
        // Flowers along the front hill.
        const double x = windowBox.x + 14 + i * (windowBox.w - 28) / 13;
        const double y = 289 + (i % 3) * 3;
        // Flowers are not clipped, so one whose centre is not fully inside the window is left out.
        if (windowCoverage(static_cast<int>(x), static_cast<int>(y)) >= 1) {
            const Rgb petal = i % 3 == 0 ? Rgb {255, 143, 184} : (i % 3 == 1 ? white : sunny);
            painter.circle(x, y, 4, petal);
            painter.circle(x, y, 1.6, Rgb {240, 160, 32});
        }
    }

    // The name plate, as on the toy box's lid.
    const Box plate {width / 2.0 - 118, 36, 236, 86};
    painter.roundRect(Box {plate.x + 3, plate.y + 5, plate.w, plate.h}, plate.h / 2, SkinPainter::solid(plum),
                      0.3);
    painter.roundRect(plate, plate.h / 2, SkinPainter::vertical(white, cream, plate.y, plate.y + plate.h));
    painter.roundRectOutline(plate, plate.h / 2, 4, plum);
    painter.outlinedText("Dedu", 62, width / 2.0, plate.y + plate.h / 2 - 2, Rgb {255, 110, 70}, plum, 3.6);
    const Box ribbon {width / 2.0 - 92, plate.y + plate.h + 8, 184, 24};
    painter.roundRect(
        ribbon, 12,
        SkinPainter::vertical(Rgb {150, 98, 226}, Rgb {110, 60, 190}, ribbon.y, ribbon.y + ribbon.h));
    painter.roundRectOutline(ribbon, 12, 2.5, plum);
    painter.centredText("Your friends are coming!", 13, width / 2.0, ribbon.y + ribbon.h / 2, white);

    // Must stay the last step: anything drawn with soft edges afterwards could blend into the key
    // and leave a coloured fringe.
    SkinPainter::keyOutside(picture, insidePanel, key, 0xFFFE00FF);
    return picture;
}

void DemoSplash::write(const std::filesystem::path& installation, const std::string& fontPath) {
    bmpfile::save(picture(fontPath), installation / fileName);
}
