#pragma once
// Draws text in the bitmap font as one textured quad per glyph in screen pixels, in the passes of
// the sixteen effects (shadows, outlines, glows, tints). The passes go to a TextTarget, which the
// device adapter turns into blend states and strips; tests record them.

#include "engine/TextStyle.h"
#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <string_view>

namespace platform::gfx {
class Device3D;
class Surface;
} // namespace platform::gfx

class TextDrawer {
public:
    static constexpr int effectCount = 16;
    // Width and height of a font image in texels: the divisors of the texture coordinates.
    static constexpr float fontImageWidth = 512.0f;
    static constexpr float fontImageHeight = 256.0f;
    // An alpha from this value up leaves the colour as it is.
    static constexpr int fullAlpha = 252;

    // Where the passes go.
    class Target {
    public:
        virtual ~Target() = default;
        virtual void setBlend(std::uint32_t source, std::uint32_t destination) = 0;
        // Four vertices of one glyph: top left, top right, bottom left, bottom right.
        virtual void drawQuad(const platform::gfx::TLVertex* quad) = 0;
    };

    // The whole drawing of one text: nothing when size or scale is 0 or less (no state touched);
    // otherwise, with a font, the passes of the style's effect between the set-up and the reset of
    // the device's states; without a font no pass, and no state touched.
    static void drawText(platform::gfx::Device3D& device, platform::gfx::Surface* font,
                         const TextStyle& style, std::string_view text, float x, float y);
    // The passes of the style's effect (none for an effect outside 0..15).
    static void drawPasses(Target& target, const TextStyle& style, std::string_view text, float x, float y);
    // One pass with the colour of the colour mode: the quads of every printable glyph.
    static void drawString(Target& target, const TextStyle& style, std::string_view text, float x, float y,
                           int colourMode);
    // The same pass straight onto the device, with its texture and blend states as they are.
    static void drawString(platform::gfx::Device3D& device, const TextStyle& style, std::string_view text,
                           float x, float y, int colourMode);
    // The red, green and blue of a colour mode as 0x00RRGGBB.
    static std::uint32_t passColour(const TextStyle& style, int colourMode);
};
