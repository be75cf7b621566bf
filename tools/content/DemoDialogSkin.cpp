/*
 * Paints the default dialog panel, its round accept button in a normal and a lit state, and a
 * repeating progress bar tile, then saves all four as bitmaps. The dialog is built up in layers
 * from the outline colour inwards and keyed last, so nothing painted later can touch the key area.
 * The button starts as a cut-out of that same dialog picture, which ties its corners to the
 * dialog's size, seat and colours. Positions come from the header's constants, and the pixel tests
 * measure from pixel centres, hence the recurring + 0.5.
 */
#include "tools/content/DemoDialogSkin.h"

#include "tools/content/BmpFile.h"
#include "tools/content/SkinPainter.h"
#include "tools/content/ToyBoxColours.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

using platform::gfx::Image;

namespace {

namespace fs = std::filesystem;

using namespace toybox;

// Three pixels stay free on each side, so the key colour surrounds the panel even at the middle of
// its edges.
constexpr Box panelBox {3, 3, DemoDialogSkin::dialogWidth - 6.0, DemoDialogSkin::dialogHeight - 6.0};
constexpr double panelRadius = 42;
// 75 / 2.0 gives 37.5, the centre of pixel 37; integer division would shift the circle by half a
// pixel.
constexpr double buttonCentre = DemoDialogSkin::buttonSize / 2.0;
constexpr double buttonRadius = 36;

// Projects the point onto the line and clamps t to 0..1, so beyond either end the distance is to
// that end point, which makes stroke ends round. The two ends must differ, or the division is by
// zero.
double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// A thick stroke through the points, with round ends and joints.
void stroke(Image& image, const double (*points)[2], int count, double width, Rgb colour, double dx = 0,
            double dy = 0, double opacity = 1.0) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Starts far away, so fewer than two points draw nothing. Taking the nearest segment
            // before blending means each pixel is blended once, and a translucent stroke does not
            // darken at its joints.
            double distance = 1e9;
            for (int i = 0; i + 1 < count; ++i) {
                distance =
                    std::min(distance, segmentDistance(x + 0.5, y + 0.5, points[i][0] + dx, points[i][1] + dy,
                                                       points[i + 1][0] + dx, points[i + 1][1] + dy));
            }
            // Coverage falls from 1 to 0 over one pixel around the edge: at width 12, a distance
            // of 5.5 gives 1, 6 gives 0.5 and 6.5 gives 0.
            SkinPainter::blendPixel(image, x, y, colour,
                                    std::clamp(0.5 - (distance - width / 2), 0.0, 1.0) * opacity);
        }
    }
}

} // namespace

// A hard yes or no with no partial coverage, as the key needs; dialog() hands this test to
// keyOutside.
bool DemoDialogSkin::insidePanel(int x, int y) {
    return SkinPainter::roundRectDistance(panelBox, panelRadius, x + 0.5, y + 0.5) <= 0;
}

// Coordinates count from the button picture's corner, not the dialog's.
bool DemoDialogSkin::insideButton(int x, int y) {
    return std::hypot(x + 0.5 - buttonCentre, y + 0.5 - buttonCentre) <= buttonRadius;
}

Image DemoDialogSkin::dialog(const std::string& fontPath) {
    Image picture(dialogWidth, dialogHeight);
    SkinPainter painter(picture, fontPath);
    // The outline colour first, everywhere: the panel's hard edge then never blends with the key.
    painter.fill(SkinPainter::solid(plum));
    const double rim = 3;
    // Each inner box shrinks its corner radius by the same amount as its sides (42, then 39, then
    // 28), which keeps the corners concentric and the bands evenly wide.
    const Box frame {panelBox.x + rim, panelBox.y + rim, panelBox.w - 2 * rim, panelBox.h - 2 * rim};
    painter.roundRect(frame, panelRadius - rim,
                      SkinPainter::vertical(coral, berry, frame.y, frame.y + frame.h));
    // Rainbow dots along the frame, like beads.
    const double beadY[] = {frame.y + 5.5, frame.y + frame.h - 5.5};
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 13; ++i) {
            // Thirteen beads centred on x = 200 run from 90.2 to 309.8. The colours repeat after
            // six, so both end beads match the middle one.
            painter.circle(dialogWidth / 2.0 + (i - 6) * 18.3, beadY[row], 3, rainbow[i % 6]);
        }
    }
    const double band = 11;
    const Box middle {frame.x + band, frame.y + band, frame.w - 2 * band, frame.h - 2 * band};
    const double middleRadius = panelRadius - rim - band;
    painter.roundRect(middle, middleRadius,
                      SkinPainter::vertical(grape, night, middle.y, middle.y + middle.h));
    // A few faint stars near the edges, clear of the text in the middle.
    // (Placed on a 360 × 240 design and spread to the dialog's size.)
    const double stars[][3] = {{40, 40, 2.2},  {62, 58, 1.4},  {318, 44, 2.0},  {300, 64, 1.3},
                               {36, 150, 1.5}, {52, 190, 2.1}, {324, 160, 1.6}, {306, 196, 2.2},
                               {96, 36, 1.2},  {266, 34, 1.2}};
    for (const auto& star : stars) {
        painter.circle(star[0] * dialogWidth / 360, star[1] * dialogHeight / 240, star[2], sunny, 0.7);
    }
    // The accept button's seat: a soft halo under where it sits.
    const double seatX = dialogWidth / 2.0;
    // 145 + 50 + 37.5 = 232.5, the same height as the centre of a button placed at buttonTop.
    const double seatY = dialogHeight / 2.0 + buttonMoveY + buttonSize / 2.0;
    painter.circle(seatX, seatY, buttonSize / 2.0 + 6, white, 0.12);
    painter.roundRectOutline(middle, middleRadius, 2.5, cream, 0.9);
    painter.roundRect(Box {middle.x + 14, middle.y + 4, middle.w - 28, 24}, 12, SkinPainter::solid(white),
                      0.1);
    painter.roundRectOutline(frame, panelRadius - rim, 2, plum, 0.6);
    // Must stay the last step: it replaces whatever the layers above left outside the panel.
    SkinPainter::keyOutside(picture, insidePanel);
    return picture;
}

Image DemoDialogSkin::acceptButton(bool lit, const std::string& fontPath) {
    // The dialog beneath the seat first: the button's corners are then the dialog itself.
    const Image beneath = dialog(fontPath);
    Image picture(buttonSize, buttonSize);
    for (int y = 0; y < buttonSize; ++y) {
        for (int x = 0; x < buttonSize; ++x) {
            // Copies x 163 to 237 and y 195 to 269 of the dialog, so changes to the button's size
            // or position must keep this square inside the picture.
            picture.setArgb(x, y, beneath.argb(buttonLeft + x, buttonTop + y));
        }
    }
    SkinPainter painter(picture, fontPath);
    const Rgb base = lit ? SkinPainter::mix(leaf, white, 0.28) : leaf;
    const double r = buttonRadius - 2.5;
    const Box body {buttonCentre - r, buttonCentre - r, 2 * r, 2 * r};
    painter.roundRect(
        body, r, SkinPainter::vertical(SkinPainter::mix(base, white, 0.3), base, body.y, body.y + body.h));
    // The jelly gloss over the top half.
    painter.roundRect(Box {buttonCentre - r * 0.62, body.y + 3, r * 1.24, r * 0.8}, r * 0.4,
                      SkinPainter::solid(white), lit ? 0.45 : 0.35);
    if (lit) {
        painter.roundRectOutline(body, r, 3.2, sunny);
    } else {
        painter.roundRectOutline(body, r, 2.2, SkinPainter::mix(base, plum, 0.55));
    }
    // The tick: a dark shadow, then white.
    const double tick[][2] = {{22, 39}, {33, 50}, {54, 25}};
    const Rgb shade = SkinPainter::mix(base, plum, 0.75);
    stroke(picture, tick, 3, 12, shade, 0, 1.5, 0.75);
    stroke(picture, tick, 3, 8.5, white);
    return picture;
}

Image DemoDialogSkin::progressTile() {
    Image tile(tileWidth, tileHeight);
    const Rgb light {255, 222, 70};
    const Rgb deep {255, 140, 40};
    // Diagonal candy stripes 15 pixels apart, so two of them fill the width and the tile repeats
    // without a seam; a gloss on top and a little shade below give the bar some roundness.
    const int samples = 4;
    for (int y = 0; y < tileHeight; ++y) {
        for (int x = 0; x < tileWidth; ++x) {
            double r = 0;
            double g = 0;
            double b = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const double px = x + (sx + 0.5) / samples;
                    const double py = y + (sy + 0.5) / samples;
                    // Moving 30 pixels right adds two whole periods and gives the same u. The
                    // height of 16 is no multiple of 15, so the stripes only join sideways.
                    const double u = std::fmod(px + py, 15.0);
                    Rgb c = u < 7.5 ? light : deep;
                    // The gloss fades from half white at the top to nothing at py = 6; the shade
                    // grows from nothing at 11 to 0.35 at the bottom edge, 16. Neither leaves a
                    // visible step.
                    if (py < 6) {
                        c = SkinPainter::mix(c, white, 0.5 * (1 - py / 6));
                    } else if (py > 11) {
                        c = SkinPainter::mix(c, Rgb {190, 70, 30}, 0.35 * (py - 11) / 5);
                    }
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            }
            // The mean of 16 samples smooths the slanted stripe edges.
            const double n = samples * samples;
            SkinPainter::blendPixel(tile, x, y, Rgb {r / n, g / n, b / n}, 1.0);
        }
    }
    return tile;
}

void DemoDialogSkin::write(const std::string& skinRoot, const std::string& fontPath) {
    const fs::path folder(skinRoot);
    // The folder has to exist before the first save. All pictures get the same fontPath, and the
    // dialog is drawn anew for each button.
    fs::create_directories(folder);
    bmpfile::save(dialog(fontPath), folder / "DefDialogSkin.bmp");
    bmpfile::save(acceptButton(false, fontPath), folder / "Accept.bmp");
    bmpfile::save(acceptButton(true, fontPath), folder / "Accept_over.bmp");
    bmpfile::save(progressTile(), folder / "UI_Progress.bmp");
}
