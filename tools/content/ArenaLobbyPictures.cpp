/*
 * Draws small level scenes and round arrow buttons and saves them as JPEGs in two folders.
 * levelPicture() picks a scene function by number; the scene paints sky, ground and objects from
 * back to front into an Image it shares with the SkinPainter, and the number badge goes on last so
 * that nothing hides it. arrowButton() needs no font and draws straight into its own Image.
 * write() makes the folders first, then runs through the levels and the four button states.
 */
#include "tools/content/ArenaLobbyPictures.h"

#include "tools/content/ArenaScenery.h"
#include "tools/content/JpegPicture.h"
#include "tools/content/SkinPainter.h"
#include "tools/content/ToyBoxColours.h"

#include <cmath>
#include <stdexcept>
#include <tuple>

using platform::gfx::Image;

namespace {

namespace fs = std::filesystem;

using namespace scenery;
using namespace toybox;

// Held as doubles like the drawing coordinates, so that half of an odd size would still be its
// exact middle.
constexpr double width = ArenaLobbyPictures::levelWidth;
constexpr double height = ArenaLobbyPictures::levelHeight;
constexpr Rgb daySkyTop {110, 186, 255};
constexpr Rgb daySkyBottom {226, 244, 255};
constexpr Rgb nightTop {30, 34, 100};
constexpr Rgb nightBottom {78, 48, 150};

void sun(SkinPainter& painter, double x, double y, double r) {
    painter.circle(x, y, r * 1.4, sunny, 0.25);
    painter.circle(x, y, r, sunny);
}

// Crater Training: a sunny crater with one gate to fly through and two pods to practise on.
void craterTraining(SkinPainter& painter, Image& picture) {
    painter.fill(SkinPainter::vertical(daySkyTop, daySkyBottom, 0, 120));
    sun(painter, 284, 36, 16);
    cloud(painter, 86, 58, 9);
    cloud(painter, 190, 34, 8);
    crater(picture, width / 2, 190, 0.4);
    gate(picture, 92, 168, 40);
    pod(picture, 242, 178, 17, podGreen, 1);
    pod(picture, 282, 146, 11, podGreen, 2);
    playerShip(picture, 168, 168, 62);
}

// Moon Meadow: green hills under a big moon, flowers, pods and a saucer in the night sky.
void moonMeadow(SkinPainter& painter, Image& picture) {
    painter.fill(SkinPainter::vertical(nightTop, nightBottom, 0, 140));
    // Only the first entry names its type and the others are converted to it, so its numbers must
    // be written as doubles: a bare 5 there would make the radius column int and cut 3.5 to 3.
    for (const auto& [x, y, r] : {std::tuple {30.0, 24.0, 5.0},
                                  {96.0, 16.0, 4.0},
                                  {150.0, 48.0, 3.5},
                                  {200.0, 20.0, 5.0},
                                  {300.0, 96.0, 4.0},
                                  {20.0, 92.0, 3.5}}) {
        twinkle(picture, x, y, r);
    }
    painter.circle(256, 50, 36, Rgb {255, 248, 208}, 0.2);
    painter.circle(256, 50, 28, Rgb {255, 248, 208});
    // The spots must stay within the moon's radius of 28. The one reaching farthest lies 12.8 from
    // the centre and has radius 6, which makes about 19.
    for (const auto& [x, y, r] : {std::tuple {246.0, 42.0, 6.0}, {266.0, 60.0, 4.5}, {262.0, 36.0, 3.0}}) {
        painter.circle(x, y, r, Rgb {236, 226, 180});
    }
    hoverShip(picture, 118, 88, 20);
    // Both hills have their centres below the bottom edge at 200, so only their upper parts show;
    // each peaks at y 128 (206 - 78 and 214 - 86).
    ellipse(picture, 70, 206, 190, 78, Rgb {58, 138, 88});
    ellipse(picture, 270, 214, 180, 86, Rgb {76, 164, 96});
    const Rgb petals[] = {white, {255, 143, 184}, {255, 216, 74}};
    // The remainders scatter the flowers without chance, so each run paints the same meadow. For k
    // = 5, x is 346 - 320 = 26 and y is 160 + (145 - 144) = 161; y stays from 160 to below 196, on
    // the hills.
    for (int k = 0; k < 22; ++k) {
        const double x = std::fmod(k * 67.0 + 11, width);
        const double y = 160 + std::fmod(k * 29.0, 36.0);
        painter.circle(x, y, 2.6, petals[k % 3]);
        painter.circle(x, y, 1.0, Rgb {240, 160, 32});
    }
    pod(picture, 96, 176, 15, podGreen, 3);
    pod(picture, 212, 168, 13, podGreen, 0);
    pod(picture, 286, 186, 12, podRed, 4);
}

// Rainbow Gates: three gates across the crater for the ship to fly through.
void rainbowGates(SkinPainter& painter, Image& picture) {
    painter.fill(SkinPainter::vertical(Rgb {150, 200, 255}, Rgb {255, 236, 250}, 0, 120));
    cloud(painter, 70, 58, 8);
    cloud(painter, 196, 26, 10);
    planet(painter, picture, 286, 34, 12);
    crater(picture, width / 2, 190, 0.4);
    gate(picture, 160, 146, 26);
    gate(picture, 58, 172, 36);
    gate(picture, 264, 180, 40);
    pod(picture, 116, 190, 12, podGreen, 2);
    playerShip(picture, 172, 178, 56);
}

// Comet Canyon: a comet over a canyon at dusk, saucers waiting between the walls.
void cometCanyon(SkinPainter& painter, Image& picture) {
    painter.fill(SkinPainter::vertical(nightBottom, engineOrange, 0, 150));
    for (const auto& [x, y, r] : {std::tuple {230.0, 18.0, 4.0}, {290.0, 46.0, 5.0}, {20.0, 60.0, 3.5}}) {
        twinkle(picture, x, y, r);
    }
    // The tail fades from the head backwards.
    constexpr int steps = 24;
    // Runs from the faint end at (40, 18) to the head at (150, 64), while the radius grows from 2
    // to 10 and the opacity from 0.12 to 0.57. The discs are about 5 pixels apart, so the big ones
    // overlap and add up to a denser tail near the head.
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double x = 40 + t * 110;
        const double y = 18 + t * 46;
        painter.circle(x, y, 2 + t * 8, SkinPainter::mix(sunny, white, t), 0.12 + 0.45 * t);
    }
    // The glow and the white head come after the tail and cover its last discs.
    painter.circle(152, 65, 14, sunny, 0.4);
    painter.circle(152, 65, 9, white);

    const Rgb wall {200, 96, 70};
    const Rgb ledge {232, 132, 92};
    polygon(picture, {{0, 72}, {72, 104}, {98, 200}, {0, 200}}, wall);
    polygon(picture, {{0, 120}, {60, 136}, {72, 150}, {0, 150}}, ledge);
    polygon(picture, {{236, 112}, {320, 84}, {320, 200}, {216, 200}}, wall);
    polygon(picture, {{250, 150}, {320, 136}, {320, 160}, {240, 164}}, ledge);
    // The floor is painted after the walls so that it hides their feet; its top edge is at y 214 -
    // 48 = 166.
    ellipse(picture, width / 2, 214, 150, 48, floorPeach);
    ellipse(picture, width / 2, 218, 90, 30, floorLight);
    hoverShip(picture, 206, 128, 16);
    hoverShip(picture, 128, 146, 12);
    pod(picture, 70, 188, 13, podRed, 1);
    playerShip(picture, 166, 176, 56);
}

// The level's number on a round badge in the top left corner.
void badge(SkinPainter& painter, int level) {
    // The radius is half the side of the box, so the rounded rectangle comes out as a circle
    // around (24, 24).
    const double r = 17;
    const Box disc {24 - r, 24 - r, 2 * r, 2 * r};
    painter.roundRect(Box {disc.x + 1.5, disc.y + 2, disc.w, disc.h}, r, SkinPainter::solid(plum), 0.3);
    painter.roundRect(disc, r, SkinPainter::vertical(white, cream, disc.y, disc.y + disc.h));
    painter.roundRectOutline(disc, r, 2.5, plum);
    painter.outlinedText(std::to_string(level), 22, 24, 24, coral, plum, 2);
}

// The arrow, pointing right or left, as a convex head and a bar.
void arrow(Image& picture, bool forward, double dx, double dy, Rgb colour) {
    const double size = ArenaLobbyPictures::buttonSize;
    // Mirrors about the middle of the button: 25 stays 25 for forward and becomes 23 for back. The
    // shift is added after mirroring, so a shadow falls to the right for both directions.
    const auto x = [&](double v) { return (forward ? v : size - v) + dx; };
    if (forward) {
        polygon(picture, {{x(25), 12 + dy}, {x(37), 24 + dy}, {x(25), 36 + dy}}, colour);
        polygon(picture, {{x(12), 19 + dy}, {x(26), 19 + dy}, {x(26), 29 + dy}, {x(12), 29 + dy}}, colour);
    } else {
        // Mirroring alone would reverse the order of the corners. They are listed the other way
        // round here, so they still run clockwise on screen like the other polygons in these
        // pictures.
        polygon(picture, {{x(25), 36 + dy}, {x(37), 24 + dy}, {x(25), 12 + dy}}, colour);
        polygon(picture, {{x(26), 19 + dy}, {x(12), 19 + dy}, {x(12), 29 + dy}, {x(26), 29 + dy}}, colour);
    }
}

} // namespace

Image ArenaLobbyPictures::levelPicture(int level, const std::string& boldFontPath) {
    Image picture(levelWidth, levelHeight);
    SkinPainter painter(picture, boldFontPath);
    switch (level) {
    case 1:
        craterTraining(painter, picture);
        break;
    case 2:
        moonMeadow(painter, picture);
        break;
    case 3:
        rainbowGates(painter, picture);
        break;
    case 4:
        cometCanyon(painter, picture);
        break;
    default:
        // Raising levelCount without adding a case here makes write() stop with this error when it
        // reaches the new level.
        throw std::runtime_error("no picture for level " + std::to_string(level));
    }
    badge(painter, level);
    return picture;
}

Image ArenaLobbyPictures::arrowButton(bool forward, bool enabled) {
    Image picture(buttonSize, buttonSize);
    const Rgb base = enabled ? leaf : SkinPainter::mix(SkinPainter::grey(leaf), white, 0.35);
    const Rgb ink = enabled ? white : Rgb {236, 236, 236};
    const Rgb edge = enabled ? SkinPainter::mix(base, plum, 0.65) : Rgb {150, 150, 150};
    // The page rounds the picture off: the corners only need to be light.
    for (int y = 0; y < buttonSize; ++y) {
        for (int x = 0; x < buttonSize; ++x) {
            picture.setArgb(x, y, 0xFFFFFFFF);
        }
    }
    const Box disc {1.5, 1.5, buttonSize - 3.0, buttonSize - 3.0};
    const double r = disc.w / 2;
    ellipse(picture, buttonSize / 2.0, buttonSize / 2.0, r, r,
            SkinPainter::vertical(SkinPainter::mix(base, white, 0.3), base, disc.y, disc.y + disc.h));
    ellipse(picture, buttonSize / 2.0, 14, r * 0.62, 8, white, enabled ? 0.38 : 0.2);
    fillShape(
        picture, 0, 0, buttonSize, buttonSize,
        [&](double x, double y) {
            // A signed distance, negative inside the shape: it describes a ring 2.2 wide whose
            // outer edge is the disc's. With r = 22.5 the ring runs from 20.3 to 22.5; a point
            // 21.4 from the centre gives -1.1, one at 23 gives 0.5 and lies outside.
            return std::abs(std::hypot(x - buttonSize / 2.0, y - buttonSize / 2.0) - (r - 1.1)) - 1.1;
        },
        SkinPainter::solid(edge));
    // The shadow arrow, a little right and down, must come before the arrow itself, which covers
    // most of it.
    arrow(picture, forward, 1, 1.5, enabled ? SkinPainter::mix(base, plum, 0.75) : Rgb {150, 150, 150});
    arrow(picture, forward, 0, 0, ink);
    return picture;
}

void ArenaLobbyPictures::write(const fs::path& installation, const std::string& boldFontPath) {
    const fs::path levels = installation / "WUBNovaWar" / "LvlImages";
    const fs::path buttons = installation / "WUBNovaWar" / "GamePage";
    fs::create_directories(levels);
    fs::create_directories(buttons);
    for (int level = 1; level <= levelCount; ++level) {
        // The first level already needs the font, so a font that cannot be loaded leaves the
        // folders made but no picture written.
        jpegpicture::save(levelPicture(level, boldFontPath),
                          levels / ("lvlImg_" + std::to_string(level) + ".jpg"));
    }
    for (const bool enabled : {true, false}) {
        for (const bool forward : {true, false}) {
            // Gives names such as "enabled_forward_button.jpg" and "disabled_back_button.jpg".
            const std::string name = std::string(enabled ? "enabled_" : "disabled_") +
                                     (forward ? "forward" : "back") + "_button.jpg";
            jpegpicture::save(arrowButton(forward, enabled), buttons / name);
        }
    }
}
