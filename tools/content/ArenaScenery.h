#pragma once
// The arena's scenery as the generators paint it into pictures (the load screen, the levels'
// pictures): the crater, rainbow gates, pods with a friend inside, the player's ship, saucers and
// the sky's decorations, in the colours of the arena's models.

#include "tools/content/SkinPainter.h"

#include "platform/gfx/Image.h"

#include <functional>
#include <initializer_list>
#include <utility>

namespace scenery {

// The arena models' colours.
inline constexpr Rgb shipBlue {58, 168, 255};
inline constexpr Rgb wingYellow {255, 210, 63};
inline constexpr Rgb noseRed {255, 90, 90};
inline constexpr Rgb engineOrange {255, 159, 28};
inline constexpr Rgb glass {191, 244, 255};
inline constexpr Rgb podGreen {76, 217, 100};
inline constexpr Rgb podRed {255, 90, 90};
inline constexpr Rgb saucerViolet {160, 92, 255};
inline constexpr Rgb domePink {255, 111, 181};
inline constexpr Rgb rimLavender {179, 157, 219};
inline constexpr Rgb floorYellow {255, 224, 102};
inline constexpr Rgb floorPeach {255, 196, 140};
inline constexpr Rgb floorLight {255, 214, 165};

// Signed distance from a point to a shape, negative inside.
using Distance = std::function<double(double x, double y)>;

// Paints the shape within the bounds, its edge anti-aliased.
void fillShape(platform::gfx::Image& image, double x0, double y0, double x1, double y1,
               const Distance& distance, const SkinPainter::Paint& paint, double opacity = 1.0);
// Near the edge, the ellipse's implicit function over the length of its gradient.
double ellipseDistance(double cx, double cy, double rx, double ry, double x, double y);
void ellipse(platform::gfx::Image& image, double cx, double cy, double rx, double ry,
             const SkinPainter::Paint& paint, double opacity = 1.0);
void ellipse(platform::gfx::Image& image, double cx, double cy, double rx, double ry, Rgb colour,
             double opacity = 1.0);
// The upper half of an ellipse only (a dome standing on y = cy).
void dome(platform::gfx::Image& image, double cx, double cy, double rx, double ry, Rgb colour,
          double opacity);
// A convex polygon, corners in clockwise order on screen.
void polygon(platform::gfx::Image& image, std::initializer_list<std::pair<double, double>> corners,
             Rgb colour);

// The crater seen from its rim: the outer slope, the crest, the inner wall and the floor's rings.
// At scale 1 it spans 1280 pixels around cx with its crest's centre at rimY.
void crater(platform::gfx::Image& image, double cx, double rimY, double scale);
// Two crossed rainbow arches standing on footY.
void gate(platform::gfx::Image& image, double cx, double footY, double radius);
void cloud(SkinPainter& painter, double x, double y, double size);
// Lays the sticker over the image with its centre at (cx, cy).
void stick(platform::gfx::Image& image, const platform::gfx::Image& sticker, int cx, int cy);
// A pod on the floor: a base with a white band, a glass cap holding a friend, a knob.
void pod(platform::gfx::Image& image, double cx, double floorY, double size, Rgb colour, int friendIndex);
// The player's ship seen from behind and above, flying away.
void playerShip(platform::gfx::Image& image, double cx, double cy, double size);
// An opponent's saucer.
void hoverShip(platform::gfx::Image& image, double cx, double cy, double size);
void planet(SkinPainter& painter, platform::gfx::Image& image, double cx, double cy, double r);
void twinkle(platform::gfx::Image& image, double cx, double cy, double r);

} // namespace scenery
