/*
 * Paints the pieces of a toy-like arena scene into an image: crater, rainbow gate, clouds, pods,
 * ships, a planet and sparkles. Most shapes are given as a signed distance in pixels, negative
 * inside, which one fill routine turns into smooth-edged coverage; ellipses, domes and polygons
 * are thin layers over it. The larger pieces stack such shapes from back to front, so the order of
 * the calls decides what hides what. Their measures are multiples of a size, radius or scale, so
 * each piece can be drawn at different sizes.
 */
#include "tools/content/ArenaScenery.h"

#include "tools/content/SplashFriends.h"
#include "tools/content/ToyBoxColours.h"

#include <algorithm>
#include <cmath>
#include <vector>

using platform::gfx::Image;

namespace scenery {
namespace {

using namespace toybox;

// The gate's bands from the inside out.
constexpr Rgb gateBands[] = {{160, 92, 255}, {58, 168, 255}, {76, 217, 100},
                             {255, 210, 63}, {255, 159, 28}, {255, 90, 90}};

// One band of a rainbow gate: straight legs from the feet, an elliptical top at archY.
void archBand(Image& image, double cx, double archY, double footY, double rx, double ry, double width,
              Rgb colour) {
    // Taking the absolute distance from a centre line and subtracting half the width turns an
    // outline into a band. The arch and the legs meet without a step, because at archY both
    // formulas give |x - cx| - rx.
    const double half = width / 2;
    fillShape(
        image, cx - rx - width, archY - ry - width, cx + rx + width, footY,
        [=](double x, double y) {
            if (y <= archY) {
                return std::abs(ellipseDistance(cx, archY, rx, ry, x, y)) - half;
            }
            return std::max(std::abs(std::abs(x - cx) - rx) - half, y - footY);
        },
        SkinPainter::solid(colour));
}

} // namespace

// The box from (x0, y0) to (x1, y1) must enclose the shape, as nothing is painted beyond it but a
// small margin for the soft edge. It is clipped to the image, so shapes may hang over the border.
void fillShape(Image& image, double x0, double y0, double x1, double y1, const Distance& distance,
               const SkinPainter::Paint& paint, double opacity) {
    for (int y = std::max(0, static_cast<int>(y0) - 1);
         y < std::min(image.height(), static_cast<int>(y1) + 2); ++y) {
        for (int x = std::max(0, static_cast<int>(x0) - 1);
             x < std::min(image.width(), static_cast<int>(x1) + 2); ++x) {
            // Measured at the pixel's centre: a distance of -0.5 or less covers it fully, 0 covers
            // half and 0.5 or more leaves it untouched.
            const double cover = std::clamp(0.5 - distance(x + 0.5, y + 0.5), 0.0, 1.0);
            if (cover > 0) {
                SkinPainter::blendPixel(image, x, y, paint(x + 0.5, y + 0.5), cover * opacity);
            }
        }
    }
}

// Approximates the distance as the scaled radius n minus 1, divided by the slope of n at that
// point. With rx 10 and ry 5, a point 12 to the right of the centre has n = 1.2 and a slope of
// 0.1, giving 2. Both radii must be above zero.
double ellipseDistance(double cx, double cy, double rx, double ry, double x, double y) {
    const double dx = (x - cx) / rx;
    const double dy = (y - cy) / ry;
    const double n = std::hypot(dx, dy);
    // At the centre the slope would be 0 / 0, so the depth to the nearest edge is returned
    // directly.
    if (n < 1e-6) {
        return -std::min(rx, ry);
    }
    const double gradient = std::hypot(dx / rx, dy / ry) / n;
    return (n - 1) / gradient;
}

void ellipse(Image& image, double cx, double cy, double rx, double ry, const SkinPainter::Paint& paint,
             double opacity) {
    fillShape(
        image, cx - rx, cy - ry, cx + rx, cy + ry,
        [=](double x, double y) { return ellipseDistance(cx, cy, rx, ry, x, y); }, paint, opacity);
}

void ellipse(Image& image, double cx, double cy, double rx, double ry, Rgb colour, double opacity) {
    ellipse(image, cx, cy, rx, ry, SkinPainter::solid(colour), opacity);
}

// The upper half of an ellipse: the larger of two distances is the overlap of their shapes, here
// the ellipse and everything above cy.
void dome(Image& image, double cx, double cy, double rx, double ry, Rgb colour, double opacity) {
    fillShape(
        image, cx - rx, cy - ry, cx + rx, cy,
        [=](double x, double y) { return std::max(ellipseDistance(cx, cy, rx, ry, x, y), y - cy); },
        SkinPainter::solid(colour), opacity);
}

// Works for convex shapes with corners clockwise on screen, since a point counts as inside when it
// is inside the line of every edge. Two equal corners in a row would give an edge of length 0 and
// a division by it.
void polygon(Image& image, std::initializer_list<std::pair<double, double>> corners, Rgb colour) {
    const std::vector<std::pair<double, double>> p(corners);
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const auto& [x, y] : p) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    fillShape(
        image, x0, y0, x1, y1,
        [p](double x, double y) {
            double d = -1e9;
            for (std::size_t i = 0; i < p.size(); ++i) {
                const auto [ax, ay] = p[i];
                const auto [bx, by] = p[(i + 1) % p.size()];
                const double length = std::hypot(bx - ax, by - ay);
                // Screen y grows downwards: for corners clockwise on screen, outside gives a positive
                // cross product.
                d = std::max(d, ((x - ax) * (by - ay) - (y - ay) * (bx - ax)) / length);
            }
            return d;
        },
        SkinPainter::solid(colour));
}

void crater(Image& image, double cx, double rimY, double scale) {
    const double s = scale;
    ellipse(image, cx, rimY, 640 * s, 192 * s, SkinPainter::mix(rimLavender, plum, 0.18));
    ellipse(image, cx, rimY + 4 * s, 600 * s, 178 * s, rimLavender);
    // The gradient starts at this ellipse's top, 10 - 166 = -156, and ends close to the floor's
    // back edge, 22 - 0.74 * 185, about -115; the floor covers the part below.
    ellipse(image, cx, rimY + 10 * s, 560 * s, 166 * s,
            SkinPainter::vertical(SkinPainter::mix(rimLavender, white, 0.3), rimLavender, rimY - 156 * s,
                                  rimY - 110 * s));
    const double floorY = rimY + 22 * s;
    const double scaleX = 2.5 * s;
    const double scaleY = 0.74 * s;
    const std::pair<double, Rgb> rings[] = {
        {185, floorPeach}, {130, floorLight}, {80, floorPeach}, {25, floorYellow}};
    // Largest first, so that each smaller disc stays visible on top. At scale 1 the outermost is
    // 185 * 2.5 = 462.5 pixels wide to each side.
    for (const auto& [r, colour] : rings) {
        ellipse(image, cx, floorY, r * scaleX, r * scaleY, colour);
    }
}

// Two crossed arches: the one facing us, and the other seen from the side as a narrow arch.
void gate(Image& image, double cx, double footY, double radius) {
    const double band = radius * 0.085;
    const double archY = footY - radius * 0.35;
    // From the outermost band, at 0.67 + 5 * 0.066 = 1.0 of the radius, inwards. A band is 0.085
    // wide but the spacing is 0.066, so neighbours overlap without a gap and each inner one covers
    // the edge of the one before. The narrow arch comes first and so lies behind.
    for (int b = 5; b >= 0; --b) {
        const double r = radius * (0.67 + b * 0.066);
        archBand(image, cx, archY, footY, r * 0.28, r, band, SkinPainter::mix(gateBands[b], white, 0.15));
    }
    for (int b = 5; b >= 0; --b) {
        const double r = radius * (0.67 + b * 0.066);
        archBand(image, cx, archY, footY, r, r, band, gateBands[b]);
    }
    // White puffs hide the cut-off feet; 0.83 is about the middle of the bands, which span 0.67 to
    // 1.0.
    for (const double side : {-1.0, 1.0}) {
        const double x = cx + side * radius * 0.83;
        ellipse(image, x, footY, radius * 0.26, radius * 0.12, white);
        ellipse(image, x - side * radius * 0.08, footY - radius * 0.07, radius * 0.15, radius * 0.1, white);
    }
    ellipse(image, cx, footY + radius * 0.02, radius * 0.18, radius * 0.08, white);
}

// x and y place the leftmost puff, not the middle: the others follow up to 1.7 sizes to the right,
// and the rounded box fills the gaps between them.
void cloud(SkinPainter& painter, double x, double y, double size) {
    painter.circle(x, y, size, white, 0.95);
    painter.circle(x + size * 0.9, y - size * 0.45, size * 0.8, white, 0.95);
    painter.circle(x + size * 1.7, y, size * 0.75, white, 0.95);
    painter.roundRect(Box {x, y - size * 0.2, size * 1.7, size * 0.95}, size * 0.45,
                      SkinPainter::solid(white), 0.95);
}

void stick(Image& image, const Image& sticker, int cx, int cy) {
    const int left = cx - sticker.width() / 2;
    const int top = cy - sticker.height() / 2;
    for (int y = 0; y < sticker.height(); ++y) {
        for (int x = 0; x < sticker.width(); ++x) {
            const std::uint8_t* p = sticker.pixel(x, y);
            // The sticker's fourth byte is its alpha and becomes the opacity, so the scene shows
            // through around the figure.
            SkinPainter::blendPixel(image, left + x, top + y, Rgb {double(p[0]), double(p[1]), double(p[2])},
                                    p[3] / 255.0);
        }
    }
}

// floorY is the centre line of the base's bottom edge, and everything is stacked upwards from it.
// At size 100 the base is 32 high, the figure is 125 pixels large and centred 74 above the floor,
// and the dome reaches from 32 to 127.
void pod(Image& image, double cx, double floorY, double size, Rgb colour, int friendIndex) {
    const double rx = size;
    const double height = size * 0.32;
    ellipse(image, cx, floorY + size * 0.05, rx * 1.15, size * 0.22, Rgb {120, 96, 160}, 0.25);
    ellipse(image, cx, floorY, rx, size * 0.2, SkinPainter::mix(colour, plum, 0.25));
    fillShape(
        image, cx - rx, floorY - height, cx + rx, floorY,
        [=](double x, double y) {
            return std::max(std::abs(x - cx) - rx, std::abs(y - (floorY - height / 2)) - height / 2);
        },
        SkinPainter::solid(colour));
    fillShape(
        image, cx - rx, floorY - height * 0.62, cx + rx, floorY - height * 0.3,
        [=](double x, double y) {
            return std::max(std::abs(x - cx) - rx, std::abs(y - (floorY - height * 0.46)) - height * 0.16);
        },
        SkinPainter::solid(white));
    ellipse(image, cx, floorY - height, rx, size * 0.2, SkinPainter::mix(colour, white, 0.3));
    const int friendSize = static_cast<int>(size * 1.25);
    stick(image, SplashFriends::sticker(friendIndex, friendSize), static_cast<int>(cx),
          static_cast<int>(floorY - height - size * 0.42));
    // Painted after the figure and partly transparent, so the friend appears to sit under glass.
    dome(image, cx, floorY - height, rx * 0.82, size * 0.95, glass, 0.45);
    ellipse(image, cx - rx * 0.35, floorY - height - size * 0.6, size * 0.12, size * 0.2, white, 0.7);
    ellipse(image, cx, floorY - height - size * 0.97, size * 0.11, size * 0.1, wingYellow);
}

// Layers run from the shadow through wings, hull and cockpit to the engines, which have to come
// after the hull to show in front of it.
void playerShip(Image& image, double cx, double cy, double size) {
    ellipse(image, cx, cy + size * 0.5, size * 0.9, size * 0.14, Rgb {150, 110, 90}, 0.25);
    for (const double side : {-1.0, 1.0}) {
        ellipse(image, cx + side * size * 0.62, cy + size * 0.05, size * 0.48, size * 0.13, wingYellow);
        ellipse(image, cx + side * size * 0.62, cy + size * 0.02, size * 0.4, size * 0.07,
                SkinPainter::mix(wingYellow, white, 0.4));
    }
    ellipse(image, cx, cy, size * 0.52, size * 0.3, shipBlue);
    ellipse(image, cx, cy - size * 0.06, size * 0.42, size * 0.18, SkinPainter::mix(shipBlue, white, 0.3));
    ellipse(image, cx, cy - size * 0.16, size * 0.24, size * 0.17, glass);
    ellipse(image, cx - size * 0.08, cy - size * 0.22, size * 0.08, size * 0.05, white, 0.8);
    polygon(image,
            {{cx - size * 0.07, cy - size * 0.1},
             {cx - size * 0.02, cy - size * 0.55},
             {cx + size * 0.05, cy - size * 0.55},
             {cx + size * 0.07, cy - size * 0.1}},
            wingYellow);
    ellipse(image, cx, cy - size * 0.55, size * 0.035, size * 0.035, noseRed);
    for (const double side : {-1.0, 1.0}) {
        const double x = cx + side * size * 0.24;
        ellipse(image, x, cy + size * 0.16, size * 0.15, size * 0.13, engineOrange);
        ellipse(image, x, cy + size * 0.17, size * 0.09, size * 0.08, Rgb {255, 236, 150});
        ellipse(image, x, cy + size * 0.3, size * 0.08, size * 0.16, Rgb {255, 200, 80}, 0.5);
    }
}

// The shadow lies 0.9 sizes below the body, against 0.5 for the player's ship, which makes this
// one float higher.
void hoverShip(Image& image, double cx, double cy, double size) {
    ellipse(image, cx, cy + size * 0.9, size * 0.8, size * 0.12, Rgb {150, 110, 90}, 0.2);
    ellipse(image, cx, cy, size, size * 0.24, saucerViolet);
    ellipse(image, cx, cy - size * 0.04, size * 0.8, size * 0.12, SkinPainter::mix(saucerViolet, white, 0.3));
    dome(image, cx, cy - size * 0.05, size * 0.42, size * 0.38, domePink, 1.0);
    for (const double side : {-1.0, 1.0}) {
        ellipse(image, cx + side * size * 0.55, cy + size * 0.05, size * 0.07, size * 0.06, wingYellow);
    }
}

// painter has to paint on the same image: the ball goes through it, while both halves of the ring
// are written to image directly, and the ball must land between them.
void planet(SkinPainter& painter, Image& image, double cx, double cy, double r) {
    const auto ring = [&](bool front) {
        fillShape(
            image, cx - r * 2, cy - r, cx + r * 2, cy + r,
            [=](double x, double y) {
                const double d = std::abs(ellipseDistance(cx, cy, r * 1.8, r * 0.42, x, y)) - r * 0.09;
                // Cuts the ring at the height of the centre: the front keeps what is below cy, the
                // back what is above.
                return front ? std::max(d, cy - y) : std::max(d, y - cy);
            },
            SkinPainter::solid(wingYellow));
    };
    ring(false);
    painter.circle(cx, cy, r, domePink);
    painter.circle(cx - r * 0.3, cy - r * 0.3, r * 0.45, SkinPainter::mix(domePink, white, 0.35), 0.8);
    ring(true);
}

// Two thin diamonds crossed at the centre, their corners listed clockwise as polygon() requires.
void twinkle(Image& image, double cx, double cy, double r) {
    polygon(image, {{cx, cy - r}, {cx + r * 0.22, cy}, {cx, cy + r}, {cx - r * 0.22, cy}}, white);
    polygon(image, {{cx - r, cy}, {cx, cy - r * 0.22}, {cx + r, cy}, {cx, cy + r * 0.22}}, white);
}

} // namespace scenery
