/*
 * Draws small grey shapes on black and saves them as numbered bitmaps. Each shape is a function
 * from a point of a square to a brightness, and a table holds these functions in texture-number
 * order. One drawing loop samples the chosen function several times per pixel, clips it, fades it
 * out towards the border and averages the results into a grey. Noise and lightning come from fixed
 * constants, so every run gives the same pictures.
 */
#include "tools/content/ArenaParticles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Brightness 0..1 at a point of the square [-1, 1]², y pointing down.
using Shape = std::function<double(double x, double y)>;

// Sixteen points a pixel smooth the outlines; hardDot, which jumps straight from 1 to 0, gets its
// soft edge from this alone.
constexpr int samplesPerAxis = 4;

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// Eases from 0 at edge0 to 1 at edge1, level at both ends. The edges must differ, as their
// distance is the divisor; the rays of sparkle() keep to this because draw() samples no point with
// |x| or |y| as large as 1.
double smoothstep(double edge0, double edge1, double v) {
    const double t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// Fades every shape out before the unit circle, so the square's edges and corners stay black and
// no seam shows around a particle.
double edgeFade(double x, double y) {
    return 1.0 - smoothstep(0.8, 0.97, std::hypot(x, y));
}

// Squared falloff: 1 at the centre, 0.25 at half the radius, 0 from the radius outwards.
double glow(double r, double radius) {
    const double t = clamp01(1.0 - r / radius);
    return t * t;
}

// A band of the given half width around a line: 1 on it, falling smoothly to 0.
double band(double distance, double halfWidth) {
    return 1.0 - smoothstep(halfWidth * 0.5, halfWidth, distance);
}

double softGlow(double x, double y) {
    const double r = std::hypot(x, y);
    const double t = clamp01(1.0 - (r / 0.95) * (r / 0.95));
    return std::min(1.0, t * t + 0.3 * glow(r, 0.4));
}

double sparkle(double x, double y) {
    const double ax = std::abs(x);
    const double ay = std::abs(y);
    // Each ray narrows towards its tip.
    const double horizontal = band(ay, 0.12 * std::max(0.0, 1.0 - ax)) * (1.0 - ax);
    const double vertical = band(ax, 0.12 * std::max(0.0, 1.0 - ay)) * (1.0 - ay);
    const double r = std::hypot(x, y);
    return std::min(1.0, std::max(horizontal, vertical) + glow(r, 0.45) + 0.3 * glow(r, 0.8));
}

double ring(double x, double y) {
    const double r = std::hypot(x, y);
    // Brightest at radius 0.65 and down to 1/e, about 0.37, at 0.13 to either side.
    const double d = (r - 0.65) / 0.13;
    return std::exp(-d * d);
}

// Deterministic lattice noise: a hash of the cell corners, smoothly interpolated.
double latticeValue(int i, int j) {
    // The casts make negative cells wrap as unsigned numbers, so the hash is well defined on both
    // sides of zero.
    std::uint32_t h = static_cast<std::uint32_t>(i) * 374761393u + static_cast<std::uint32_t>(j) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFF) / 65535.0;
}

double valueNoise(double x, double y) {
    // A plain cast would round towards zero and merge the cells on either side of it; floor keeps
    // them apart.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int i = static_cast<int>(fx);
    const int j = static_cast<int>(fy);
    const double tx = smoothstep(0, 1, x - fx);
    const double ty = smoothstep(0, 1, y - fy);
    const double top = latticeValue(i, j) + (latticeValue(i + 1, j) - latticeValue(i, j)) * tx;
    const double bottom = latticeValue(i, j + 1) + (latticeValue(i + 1, j + 1) - latticeValue(i, j + 1)) * tx;
    return top + (bottom - top) * ty;
}

double puff(double x, double y) {
    // Three layers, each twice as fine as the one before, with weights that add up to 1, so noise
    // stays within 0 to 1. The added constants shift the layers so that they do not line up at the
    // centre.
    const double noise = 0.55 * valueNoise(4 * x + 11, 4 * y + 7) + 0.3 * valueNoise(8 * x + 3, 8 * y + 5) +
                         0.15 * valueNoise(16 * x + 1, 16 * y + 9);
    // The noise roughens the outline as well as the inside.
    const double r = std::hypot(x, y) * (0.85 + 0.3 * noise);
    const double t = clamp01(1.0 - (r / 0.9) * (r / 0.9));
    return clamp01(t * t * (1.6 * noise - 0.1) * 1.4);
}

double hardDot(double x, double y) {
    return std::hypot(x, y) <= 0.35 ? 1.0 : 0.0;
}

double flareCross(double x, double y) {
    const double ax = std::abs(x);
    const double ay = std::abs(y);
    const double horizontal = band(ay, 0.05) * (1.0 - ax);
    const double vertical = band(ax, 0.05) * (1.0 - ay);
    const double r = std::hypot(x, y);
    return std::min(1.0, std::max(horizontal, vertical) + glow(r, 0.6) + 0.35 * glow(r, 0.95));
}

double bubble(double x, double y) {
    const double r = std::hypot(x, y);
    const double outline = std::exp(-std::pow((r - 0.82) / 0.06, 2));
    const double inside = r < 0.82 ? 0.12 * (r / 0.82) * (r / 0.82) : 0.0;
    // With y pointing down, the centre (-0.32, -0.38) lies at the upper left; dividing by 1.3
    // stretches the highlight sideways.
    const double highlight = glow(std::hypot((x + 0.32) / 1.3, y + 0.38), 0.2);
    return std::min(1.0, outline + inside + highlight);
}

struct Segment {
    double x0, y0, x1, y1;
    double width;
};

double distanceToSegment(const Segment& s, double x, double y) {
    const double dx = s.x1 - s.x0;
    const double dy = s.y1 - s.y0;
    // The nearest point on the line, held between the two ends. A segment without length would
    // divide by zero here.
    const double t = clamp01(((x - s.x0) * dx + (y - s.y0) * dy) / (dx * dx + dy * dy));
    return std::hypot(x - (s.x0 + t * dx), y - (s.y0 + t * dy));
}

// A zigzag from one point to another, its bends moved sideways by a fixed sequence.
void addBolt(std::vector<Segment>& out, double x0, double y0, double x1, double y1, int bends,
             const std::vector<double>& offsets, double width0, double width1) {
    const double length = std::hypot(x1 - x0, y1 - y0);
    const double nx = -(y1 - y0) / length;
    const double ny = (x1 - x0) / length;
    double px = x0;
    double py = y0;
    for (int k = 1; k <= bends; ++k) {
        const double t = static_cast<double>(k) / bends;
        // The last piece gets no offset, so the bolt ends exactly at (x1, y1). The offsets start
        // over when there are more inner bends than values.
        const double side = k < bends ? offsets[static_cast<std::size_t>(k - 1) % offsets.size()] : 0.0;
        const double qx = x0 + (x1 - x0) * t + nx * side;
        const double qy = y0 + (y1 - y0) * t + ny * side;
        out.push_back({px, py, qx, qy, width0 + (width1 - width0) * t});
        px = qx;
        py = qy;
    }
}

const std::vector<Segment>& lightningSegments() {
    static const std::vector<Segment> segments = [] {
        std::vector<Segment> s;
        addBolt(s, -0.08, -0.8, 0.1, 0.8, 5, {0.15, -0.1, 0.13, -0.09}, 0.09, 0.045);
        // Branches leave the main bolt at two of its bends and reach outwards.
        addBolt(s, s[1].x1, s[1].y1, 0.55, 0.05, 3, {-0.07, 0.05}, 0.06, 0.03);
        // s[1] and s[2] are pieces of the main bolt, which therefore has to be added first. The
        // coordinates are passed by value, so they survive s growing inside addBolt().
        addBolt(s, s[2].x1, s[2].y1, -0.5, 0.55, 2, {0.06}, 0.055, 0.03);
        return s;
    }();
    return segments;
}

double lightning(double x, double y) {
    double core = 0;
    double halo = 0;
    for (const Segment& s : lightningSegments()) {
        const double d = distanceToSegment(s, x, y);
        // Taking the maximum instead of a sum keeps the joints from shining brighter than the
        // pieces they connect.
        core = std::max(core, band(d, s.width * 0.5));
        halo = std::max(halo, std::exp(-std::pow(d / (s.width * 1.6), 2)));
    }
    return std::min(1.0, core + 0.45 * halo);
}

// The index becomes the number in the file name, so a new order would swap the pictures the game
// loads.
const std::array<Shape, ArenaParticles::textureCount> shapes {softGlow, sparkle,    ring,   puff,
                                                              hardDot,  flareCross, bubble, lightning};

Canvas draw(const Shape& shape) {
    const int size = ArenaParticles::textureSize;
    Canvas canvas(size, size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            double sum = 0;
            for (int sy = 0; sy < samplesPerAxis; ++sy) {
                for (int sx = 0; sx < samplesPerAxis; ++sx) {
                    // Samples sit at the middle of their sub-cells: across 64 pixels x runs from
                    // -0.996 to 0.996, symmetric about 0.
                    const double x = (px + (sx + 0.5) / samplesPerAxis) * 2.0 / size - 1.0;
                    const double y = (py + (sy + 0.5) / samplesPerAxis) * 2.0 / size - 1.0;
                    sum += clamp01(shape(x, y)) * edgeFade(x, y);
                }
            }
            const int grey = static_cast<int>(std::lround(255.0 * sum / (samplesPerAxis * samplesPerAxis)));
            canvas.set(px, py, rgb(grey, grey, grey));
        }
    }
    return canvas;
}

} // namespace

Canvas ArenaParticles::texture(int number) {
    if (number < 0 || number >= textureCount) {
        throw std::out_of_range("no particle texture " + std::to_string(number));
    }
    return draw(shapes[static_cast<std::size_t>(number)]);
}

void ArenaParticles::write(const fs::path& installation) {
    const fs::path out = installation / folder;
    fs::create_directories(out);
    for (int number = 0; number < textureCount; ++number) {
        const fs::path file = out / ("particle" + std::to_string(number) + ".bmp");
        if (!texture(number).writeBmp(file.string())) {
            throw std::runtime_error("cannot write " + file.string());
        }
    }
}
