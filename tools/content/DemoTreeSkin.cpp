#include "tools/content/DemoTreeSkin.h"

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

// The tree lies 12 px inside its 328-px-high panel; its sky takes up the panel's gradient there.
constexpr double panelInset = 12;
constexpr double panelHeight = 328;
// Most names end before this column of the sky.
constexpr double nameEnd = 140;

// Series bands and scroll-bar buttons: a warm ribbon and friendly blue buttons.
constexpr Rgb ribbonTop {250, 136, 76};
constexpr Rgb ribbonBottom {222, 72, 66};
constexpr Rgb button = rainbow[4];
constexpr Rgb track {30, 24, 70};

enum class State { Normal, Hot, Pressed };
enum class Direction { Up, Right, Down, Left };

constexpr State states[] = {State::Normal, State::Hot, State::Pressed};
// Each state's parts lie one bar and a one-pixel gap below the last.
constexpr int stateStep = DemoTreeSkin::barSize + 1;
// Where the parts' columns begin: the horizontal bar's arrows (one column per state) and thumbs,
// then the vertical bar's.
constexpr int horizontalArrowsX = 0;
constexpr int horizontalThumbX = 54;
constexpr int verticalArrowsX = 72;
constexpr int verticalThumbX = 126;

Rgb panelAt(double t) {
    return SkinPainter::mix(treePanelTop, treePanelBottom, std::clamp(t, 0.0, 1.0));
}

Rgb stateColour(State state) {
    switch (state) {
    case State::Hot:
        return SkinPainter::mix(button, white, 0.3);
    case State::Pressed:
        return SkinPainter::mix(button, plum, 0.3);
    case State::Normal:
        break;
    }
    return button;
}

// A triangle with 4 × 4 samples per pixel for smooth edges.
void fillTriangle(Image& image, const double (&p)[3][2], Rgb colour, double opacity = 1.0) {
    const auto side = [](const double* a, const double* b, double x, double y) {
        return (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
    };
    const int x0 = static_cast<int>(std::floor(std::min({p[0][0], p[1][0], p[2][0]})));
    const int x1 = static_cast<int>(std::ceil(std::max({p[0][0], p[1][0], p[2][0]})));
    const int y0 = static_cast<int>(std::floor(std::min({p[0][1], p[1][1], p[2][1]})));
    const int y1 = static_cast<int>(std::ceil(std::max({p[0][1], p[1][1], p[2][1]})));
    constexpr int samples = 4;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const double px = x + (sx + 0.5) / samples;
                    const double py = y + (sy + 0.5) / samples;
                    const double a = side(p[0], p[1], px, py);
                    const double b = side(p[1], p[2], px, py);
                    const double c = side(p[2], p[0], px, py);
                    hits += (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0) ? 1 : 0;
                }
            }
            SkinPainter::blendPixel(image, x, y, colour, opacity * hits / (samples * samples));
        }
    }
}

// A rounded button of one bar's size at (x, y) with a white arrow on it; pressed buttons sink.
void drawArrow(Image& image, SkinPainter& painter, int x, int y, Direction direction, State state) {
    const Rgb base = stateColour(state);
    const Box body {x + 1.0, y + 1.0, 16, 16};
    painter.roundRect(
        body, 5.5, SkinPainter::vertical(SkinPainter::mix(base, white, 0.35), base, body.y, body.y + body.h));
    if (state != State::Pressed) {
        painter.roundRect(Box {body.x + 3, body.y + 1.5, body.w - 6, 5}, 2.5, SkinPainter::solid(white),
                          0.35);
    }
    painter.roundRectOutline(body, 5.5, 1.2, SkinPainter::mix(base, plum, 0.6));
    // The arrow pointing up, turned to its direction about the button's centre.
    const double shape[3][2] = {{0, -4.2}, {4.6, 2.6}, {-4.6, 2.6}};
    const double angle = static_cast<int>(direction) * 3.14159265358979 / 2;
    const double sink = state == State::Pressed ? 1 : 0;
    const double cx = x + 9 + sink;
    const double cy = y + 9 + sink;
    double glyph[3][2];
    double shadow[3][2];
    for (int i = 0; i < 3; ++i) {
        const double dx = shape[i][0] * std::cos(angle) - shape[i][1] * std::sin(angle);
        const double dy = shape[i][0] * std::sin(angle) + shape[i][1] * std::cos(angle);
        glyph[i][0] = cx + dx;
        glyph[i][1] = cy + dy;
        shadow[i][0] = glyph[i][0];
        shadow[i][1] = glyph[i][1] + 1;
    }
    fillTriangle(image, shadow, SkinPainter::mix(base, plum, 0.7), 0.6);
    fillTriangle(image, glyph, white);
}

// The thumb as a pill of one bar's size at (x, y), straight across its middle column (horizontal)
// or row (vertical), so that line stretches into a longer pill. Its shading runs across the bar
// only, never along it, for the same reason.
void drawThumb(SkinPainter& painter, int x, int y, bool horizontal, State state) {
    const Rgb base = stateColour(state);
    const Rgb light = SkinPainter::mix(base, white, 0.35);
    const Box body = horizontal ? Box {x + 1.0, y + 2.0, 16, 14} : Box {x + 2.0, y + 1.0, 14, 16};
    const SkinPainter::Paint shading =
        horizontal ? SkinPainter::vertical(light, base, body.y, body.y + body.h)
                   : SkinPainter::Paint([=](double px, double) {
                         return SkinPainter::mix(light, base, std::clamp((px - body.x) / body.w, 0.0, 1.0));
                     });
    painter.roundRect(body, 7, shading);
    if (state != State::Pressed) {
        const Box gloss = horizontal ? Box {body.x + 3, body.y + 1.5, body.w - 6, 4.5}
                                     : Box {body.x + 1.5, body.y + 3, 4.5, body.h - 6};
        painter.roundRect(gloss, 2.25, SkinPainter::solid(white), 0.35);
    }
    painter.roundRectOutline(body, 7, 1.2, SkinPainter::mix(base, plum, 0.6));
}

} // namespace

Image DemoTreeSkin::background(const std::string& fontPath) {
    Image picture(backgroundWidth, backgroundHeight);
    SkinPainter painter(picture, fontPath);
    painter.fill(SkinPainter::vertical(panelAt(panelInset / panelHeight),
                                       panelAt((panelInset + backgroundHeight) / panelHeight), 0,
                                       backgroundHeight));
    // A few faint stars; the ones where names are written barely show.
    const double stars[][3] = {{178, 18, 1.6},  {150, 52, 1.0},  {186, 96, 1.2},  {146, 128, 0.9},
                               {172, 160, 1.7}, {190, 214, 1.0}, {150, 244, 1.3}, {180, 282, 1.1},
                               {96, 292, 0.9},  {60, 12, 0.9},   {110, 80, 0.8},  {84, 196, 0.9}};
    for (const auto& star : stars) {
        const double strength = star[0] >= nameEnd ? 1.0 : 0.4;
        painter.circle(star[0], star[1], star[2] + 1.2, white, 0.06 * strength);
        painter.circle(star[0], star[1], star[2], white, 0.4 * strength);
    }
    return picture;
}

Image DemoTreeSkin::seriesBand(const std::string& fontPath) {
    Image picture(seriesWidth, seriesHeight);
    SkinPainter painter(picture, fontPath);
    // Behind the rounded ends: the sky halfway down the tree, close to it wherever the row lies.
    painter.fill(SkinPainter::solid(panelAt(0.5)));
    const Box ribbon {1, 1.5, seriesWidth - 2.0, seriesHeight - 3.0};
    const double radius = ribbon.h / 2;
    // Top to bottom a warm gradient, darker towards either end.
    painter.roundRect(ribbon, radius, [=](double x, double y) {
        const Rgb across =
            SkinPainter::mix(ribbonTop, ribbonBottom, std::clamp((y - ribbon.y) / ribbon.h, 0.0, 1.0));
        const double end = std::clamp(1 - std::min(x, seriesWidth - x) / 28, 0.0, 1.0);
        return SkinPainter::mix(across, berry, 0.45 * end * end);
    });
    // The gloss stays above the names' letters.
    painter.roundRect(Box {ribbon.x + 9, ribbon.y + 1.5, ribbon.w - 18, 5}, 2.5, SkinPainter::solid(white),
                      0.3);
    painter.roundRectOutline(ribbon, radius, 1.4, SkinPainter::mix(ribbonBottom, plum, 0.55));
    return picture;
}

Image DemoTreeSkin::scrollBar(const std::string& fontPath) {
    Image picture(scrollBarWidth, scrollBarHeight);
    SkinPainter painter(picture, fontPath);
    // Everything not drawn below is track: the corners of the round parts show it too.
    painter.fill(SkinPainter::solid(track));
    for (int s = 0; s < 3; ++s) {
        const State state = states[s];
        drawArrow(picture, painter, horizontalArrowsX + s * barSize, 0, Direction::Left, state);
        drawArrow(picture, painter, horizontalArrowsX + s * barSize, stateStep, Direction::Right, state);
        drawArrow(picture, painter, verticalArrowsX + s * barSize, 0, Direction::Up, state);
        drawArrow(picture, painter, verticalArrowsX + s * barSize, stateStep, Direction::Down, state);
        drawThumb(painter, horizontalThumbX, s * stateStep, true, state);
        drawThumb(painter, verticalThumbX, s * stateStep, false, state);
    }
    // The size box: a grip of dots in the corner where the bars meet.
    const double grip[][2] = {{13, 13}, {13, 8.5}, {8.5, 13}, {13, 4}, {8.5, 8.5}, {4, 13}};
    for (const auto& dot : grip) {
        painter.circle(sizeBoxX + dot[0], sizeBoxY + dot[1], 1.3, cream, 0.65);
    }
    return picture;
}

void DemoTreeSkin::write(const std::string& skinRoot, const std::string& fontPath) {
    const fs::path folder(skinRoot);
    fs::create_directories(folder);
    bmpfile::save(background(fontPath), folder / "TreeBackground.bmp");
    bmpfile::save(seriesBand(fontPath), folder / "TreeSeries.bmp");
    bmpfile::save(scrollBar(fontPath), folder / "SkinScrollBar.bmp");
}
