/*
 * Turns a text into one textured quad per printable glyph and repeats that for each pass of the
 * style's effect. drawText sets up the device and calls drawPasses, which looks the effect up in a
 * table, sets each pass's blend and calls drawString with a shifted position and a colour mode.
 * drawString takes glyph cells and pen steps from TextLayout, its colour from passColour, and
 * hands finished quads to a Target. Nothing is kept between calls; the style's alpha is worked
 * into the colour instead of reaching the device as alpha.
 */
#include "engine/TextDrawer.h"

#include "engine/TextLayout.h"
#include "platform/gfx/Device3D.h"

#include <array>
#include <cmath>

using namespace platform::gfx;

namespace {

constexpr float degreesToRadians = 0.017453292f;
// Taken off both coordinates of each corner at the very end, moving the quad half a pixel left and
// up so that texels line up with pixel centres.
constexpr float pixelCentre = 0.5f;
constexpr float smallInset = 0.0005f;
constexpr float insetBase = 0.525f;
constexpr float turnedInsetLimit = 0.25f;
constexpr float turnedInset = 0.5f;
// Pixels by which the letter g is lowered, whatever the text size.
constexpr int gDrop = 2;
constexpr std::uint32_t opaqueAlpha = 0xFF000000;

enum class Kind { Add, Darken, Replace, Soft, Invert, Brighten };

struct BlendPair {
    std::uint32_t source;
    std::uint32_t destination;
};

// With source S and destination D as fractions, Add gives S + D, Darken D(1 - S), Replace S, Soft
// S² + D(1 - S), Invert S(1 - D) + D(1 - S), and Brighten D(1 + S). A black source therefore
// leaves the destination unchanged in each kind but Replace, which writes the black as well.
constexpr BlendPair blendOf(Kind kind) {
    switch (kind) {
    case Kind::Add:
        return {Blend::One, Blend::One};
    case Kind::Darken:
        return {Blend::Zero, Blend::InvSrcColor};
    case Kind::Replace:
        return {Blend::One, Blend::Zero};
    case Kind::Soft:
        return {Blend::SrcColor, Blend::InvSrcColor};
    case Kind::Invert:
        return {Blend::InvDestColor, Blend::InvSrcColor};
    case Kind::Brighten:
        return {Blend::DestColor, Blend::One};
    }
    return {Blend::One, Blend::Zero};
}

// Colour modes of a pass.
constexpr int styleColour = 0;
constexpr int white = 1;
constexpr int black = 2;
constexpr int inverse = -1;
constexpr int midGrey = -2;
constexpr int quarter = -3;
constexpr int paleInverse = -4;
constexpr int darkGrey = -5;
constexpr int half = -6;

// One pass, or with ring > 0 the eight passes of the ring at the offsets times ring.
struct Pass {
    Kind kind;
    int colourMode;
    int dx;
    int dy;
    int ring;
};

constexpr std::array<std::array<int, 2>, 8> ringOffsets {
    {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {2, 2}, {0, 1}, {-1, 1}, {-1, 0}}};

constexpr std::size_t maxPasses = 5;
// Only the first count passes are drawn; the remaining slots are zero-filled and must not be read
// as passes, since a zeroed one would look like a plain Add.
struct Effect {
    std::size_t count;
    std::array<Pass, maxPasses> passes;
};

// The factor k scales the shared offsets: with k = 3 the entry (1, -1) draws a copy at (3, -3). It
// must not be 0, because drawPasses takes ring 0 to mean a single pass at dx, dy.
constexpr Pass ring(Kind kind, int mode, int k) {
    return {kind, mode, 0, 0, k};
}
constexpr Pass at(Kind kind, int mode, int dx, int dy) {
    return {kind, mode, dx, dy, 0};
}

using K = Kind;
// Indexed by the style's effect number, so the order of the entries is part of their meaning.
// Passes within an entry run left to right, each blending over what the earlier ones left. Entry
// 1, for example, first darkens a copy one pixel down and right, then adds the coloured text one
// pixel up and left, which gives a drop shadow.
constexpr std::array<Effect, TextDrawer::effectCount> effects {{
    {5,
     {ring(K::Darken, white, 1), at(K::Add, styleColour, -1, -1), at(K::Darken, midGrey, 1, 1),
      at(K::Add, styleColour, 0, 0), at(K::Darken, midGrey, 1, 1)}},
    {2, {at(K::Darken, white, 1, 1), at(K::Add, styleColour, -1, -1)}},
    {3, {at(K::Add, styleColour, 1, 1), at(K::Darken, inverse, 1, 1), at(K::Darken, inverse, 1, 1)}},
    {1, {at(K::Replace, styleColour, 0, 0)}},
    {1, {at(K::Add, styleColour, 0, 0)}},
    {1, {at(K::Darken, inverse, 0, 0)}},
    {1, {at(K::Soft, styleColour, 0, 0)}},
    {4,
     {at(K::Add, styleColour, -1, -1), at(K::Darken, midGrey, 1, 1), at(K::Add, styleColour, 0, 0),
      at(K::Darken, midGrey, 1, 1)}},
    {4,
     {ring(K::Add, midGrey, 2), ring(K::Add, half, 3), ring(K::Darken, white, 1),
      at(K::Add, styleColour, -1, -1)}},
    {1, {at(K::Invert, styleColour, 0, 0)}},
    {2, {ring(K::Darken, white, 1), at(K::Add, styleColour, 0, 0)}},
    {3, {ring(K::Add, white, 1), at(K::Darken, inverse, 0, 0), at(K::Darken, inverse, 0, 0)}},
    {4,
     {ring(K::Darken, white, 1), at(K::Add, styleColour, 0, 0), at(K::Darken, midGrey, 2, 2),
      at(K::Brighten, white, -1, -1)}},
    {2, {at(K::Add, quarter, 0, 0), at(K::Brighten, white, 0, 0)}},
    {3, {ring(K::Darken, white, 1), at(K::Add, styleColour, 0, 0), at(K::Add, paleInverse, 2, 2)}},
    {2, {ring(K::Soft, white, 1), at(K::Darken, inverse, 0, 0)}},
}};

// Texels to pull the texture coordinates in from the cell's edges, so that filtering does not pick
// up neighbouring glyphs. A 16 texel cell drawn 32 pixels wide has r = 2 and gives 0.525 - 0.25 =
// 0.275; turned, that exceeds 0.25 and becomes 0.5. At r of 1 or less the inset is 0.0005, or
// 0.2505 when turned.
float inset(float extent, int cellSize, bool turned) {
    const float r = extent / static_cast<float>(cellSize);
    // This test also catches a zero or negative extent, which turned corners can produce, before
    // the division by r.
    float value = r <= 1.0f ? smallInset : insetBase - 0.5f / r;
    if (turned) {
        value = value > turnedInsetLimit ? turnedInset : value + turnedInsetLimit;
    }
    return value;
}

// Holds a reference to the device and must not outlive it. The corner order promised by Target is
// already that of a two-triangle strip, so quads pass through unchanged.
class DeviceTarget : public TextDrawer::Target {
public:
    explicit DeviceTarget(Device3D& device) : m_device(device) {}
    void setBlend(std::uint32_t source, std::uint32_t destination) override {
        m_device.setRenderState(RenderState::SrcBlend, source);
        m_device.setRenderState(RenderState::DestBlend, destination);
    }
    void drawQuad(const TLVertex* quad) override {
        m_device.drawPrimitive(PrimitiveType::TriangleStrip, quad, 4);
    }

private:
    Device3D& m_device;
};

} // namespace

std::uint32_t TextDrawer::passColour(const TextStyle& style, int colourMode) {
    int r = style.red;
    int g = style.green;
    int b = style.blue;
    // styleColour has no case of its own and keeps the style's colour through the default. As an
    // example of the mixed modes, a channel of 200 becomes 55 with inverse, 50 with quarter, 28
    // with paleInverse and 100 with half.
    switch (colourMode) {
    case white:
        r = g = b = 255;
        break;
    case black:
        r = g = b = 0;
        break;
    case inverse:
        r = 255 - r, g = 255 - g, b = 255 - b;
        break;
    case midGrey:
        r = g = b = 128;
        break;
    case quarter:
        r /= 4, g /= 4, b /= 4;
        break;
    case paleInverse:
        r = 128 - r / 2, g = 128 - g / 2, b = 128 - b / 2;
        break;
    case darkGrey:
        r = g = b = 96;
        break;
    case half:
        r /= 2, g /= 2, b /= 2;
        break;
    default:
        break;
    }
    // Fading scales the colour towards black after the mode is applied, so white passes fade too:
    // 200 at alpha 126 becomes 98. In the adding and darkening blends a darker source has less
    // effect, which makes the text fade out.
    if (style.alpha < fullAlpha) {
        r = r * style.alpha / 255, g = g * style.alpha / 255, b = b * style.alpha / 255;
    }
    // The mask keeps an out-of-range channel from spilling into its neighbours.
    auto channel = [](int v) { return static_cast<std::uint32_t>(v) & 0xFF; };
    return channel(r) << 16 | channel(g) << 8 | channel(b);
}

void TextDrawer::drawString(Target& target, const TextStyle& style, std::string_view text, float x, float y,
                            int colourMode) {
    // Text ends at the first zero byte; without one, find returns npos and the whole view stays.
    text = text.substr(0, text.find('\0'));
    const Argb colour = opaqueAlpha | passColour(style, colourMode);
    const float a = style.angle * degreesToRadians;
    const float c = std::cos(a);
    const float s = std::sin(a);
    const bool turned = style.angle != 0.0f;
    // An angle alone turns each glyph about its own centre on a level line; with rotateAboutStart
    // the pen positions swing round the start of the line as well.
    const bool aboutStart = turned && style.rotateAboutStart;
    const float height = style.scale * style.size;

    if (style.align != 0) {
        // Alignment moves the start by size minus width: at size 16 and width 100 that is -84, or
        // -42 when centred. A single glyph as wide as the size does not move. Any non-zero value
        // other than 1 gets the full shift.
        float offset = style.size - TextLayout::textWidth(style, text);
        if (style.align == 1) {
            offset /= 2.0f;
        }
        // The shift has to follow the turned line, or the text would leave its anchor as the angle
        // changes.
        if (aboutStart) {
            x += offset * c;
            y += offset * s;
        } else {
            x += offset;
        }
    }
    // Taken after the alignment shift, so the line turns about the aligned start and not about the
    // x and y passed in.
    const float x0 = x;
    const float y0 = y;
    float penX = x0;
    float penY = y0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool isG = text[i] == 'g';
        if (isG) {
            penY += gDrop;
        }
        const TextLayout::GlyphInfo glyph = TextLayout::glyphInfo(style, text, i);
        if (glyph.printable) {
            float left = penX;
            float top = penY;
            // The pen itself keeps moving along the level line; only this copy of its position is
            // turned.
            if (aboutStart) {
                const float dx = penX - x0;
                const float dy = penY - y0;
                left = x0 + dx * c - dy * s;
                top = y0 + dx * s + dy * c;
            }
            std::array<std::array<float, 2>, 4> corners {{{left, top},
                                                          {left + style.size, top},
                                                          {left, top + height},
                                                          {left + style.size, top + height}}};
            if (turned) {
                const float cx = left + style.size / 2.0f;
                const float cy = top + height / 2.0f;
                for (auto& [px, py] : corners) {
                    const float dx = px - cx;
                    const float dy = py - cy;
                    px = cx + dx * c - dy * s;
                    py = cy + dx * s + dy * c;
                }
            }
            // Measured between opposite corners after turning, so the inset follows the extent on
            // screen and not the nominal size.
            const float insetU = inset(corners[3][0] - corners[0][0], style.cellSize, turned);
            const float insetV = inset(corners[3][1] - corners[0][1], style.cellSize, turned);
            const float cell = static_cast<float>(style.cellSize);
            // With cellX 32, a cell of 16 and an inset of 0.275, u runs from 32.275 / 512 to
            // 47.725 / 512.
            const float u0 = (static_cast<float>(glyph.cellX) + insetU) / fontImageWidth;
            const float u1 = (static_cast<float>(glyph.cellX) + cell - insetU) / fontImageWidth;
            const float v0 = (static_cast<float>(glyph.cellY) + insetV) / fontImageHeight;
            const float v1 = (static_cast<float>(glyph.cellY) + cell - insetV) / fontImageHeight;
            const std::array<std::array<float, 2>, 4> uv {{{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}}};
            TLVertex quad[4];
            for (std::size_t k = 0; k < 4; ++k) {
                quad[k] = {corners[k][0] - pixelCentre,
                           corners[k][1] - pixelCentre,
                           1.0f,
                           1.0f,
                           colour,
                           0,
                           uv[k][0],
                           uv[k][1]};
            }
            target.drawQuad(quad);
        }
        // Runs for unprintable glyphs too, so a space moves the pen without drawing a quad.
        penX += TextLayout::advance(style, glyph.blank);
        if (isG) {
            penY -= gDrop;
        }
    }
}

void TextDrawer::drawString(Device3D& device, const TextStyle& style, std::string_view text, float x, float y,
                            int colourMode) {
    DeviceTarget target(device);
    drawString(target, style, text, x, y, colourMode);
}

void TextDrawer::drawPasses(Target& target, const TextStyle& style, std::string_view text, float x, float y) {
    // Keeps a bad effect number from indexing past the table; such a text draws nothing.
    if (style.effect < 0 || style.effect >= effectCount) {
        return;
    }
    const Effect& effect = effects[static_cast<std::size_t>(style.effect)];
    for (std::size_t p = 0; p < effect.count; ++p) {
        const Pass& pass = effect.passes[p];
        const BlendPair blend = blendOf(pass.kind);
        if (pass.ring == 0) {
            target.setBlend(blend.source, blend.destination);
            drawString(target, style, text, x + static_cast<float>(pass.dx), y + static_cast<float>(pass.dy),
                       pass.colourMode);
            continue;
        }
        // A ring draws the whole text eight times, so a text costs eight times its quads for each
        // ring in the effect.
        for (const auto& [dx, dy] : ringOffsets) {
            target.setBlend(blend.source, blend.destination);
            drawString(target, style, text, x + static_cast<float>(dx * pass.ring),
                       y + static_cast<float>(dy * pass.ring), pass.colourMode);
        }
    }
}

void TextDrawer::drawText(Device3D& device, Surface* font, const TextStyle& style, std::string_view text,
                          float x, float y) {
    if (style.size <= 0.0f || style.scale <= 0.0f || font == nullptr) {
        return;
    }
    device.setTexture(0, font);
    // Depth testing and writing are off so that text lies over the scene and leaves the depth
    // buffer alone.
    device.setRenderState(RenderState::ZEnable, 0);
    device.setRenderState(RenderState::ZWriteEnable, 0);
    device.setRenderState(RenderState::AlphaBlendEnable, 1);
    DeviceTarget target(device);
    drawPasses(target, style, text, x, y);
    // The states go back to fixed values, not to those found on entry: no texture, no blending,
    // depth on. A caller that had other values must set them again.
    device.setTexture(0, nullptr);
    device.setRenderState(RenderState::AlphaBlendEnable, 0);
    device.setRenderState(RenderState::SrcBlend, Blend::One);
    device.setRenderState(RenderState::DestBlend, Blend::Zero);
    device.setRenderState(RenderState::ZWriteEnable, 1);
    device.setRenderState(RenderState::ZEnable, 1);
}
