/*
 * Checks the geometry, colours and blend settings of text drawing without a device.
 * TextDrawer::drawPasses sends its output to a Target, and the recorder used here stores it in
 * call order, so a quad's index tells its pass and glyph. The tests then compare corners, texture
 * coordinates and counts with values worked out by hand for the 32-texel glyph cells.
 */
#include "engine/TextDrawer.h"

#include <gtest/gtest.h>

#include <vector>

using platform::gfx::TLVertex;
namespace Blend = platform::gfx::Blend;

namespace {

// Keeps every blend setting and quad the passes produce.
class Recorder : public TextDrawer::Target {
public:
    void setBlend(std::uint32_t source, std::uint32_t destination) override {
        blends.push_back({source, destination});
    }
    // Copies the four corners, since the tests look at them after drawPasses has returned.
    void drawQuad(const TLVertex* quad) override { quads.push_back({quad[0], quad[1], quad[2], quad[3]}); }

    std::vector<std::pair<std::uint32_t, std::uint32_t>> blends;
    std::vector<std::vector<TLVertex>> quads;
};

Recorder record(const TextStyle& style, const char* text, float x = 0, float y = 0) {
    Recorder recorder;
    TextDrawer::drawPasses(recorder, style, text, x, y);
    return recorder;
}

} // namespace

TEST(TextDrawer, ReplaceEffectDrawsOneQuadOfTheGlyphCell) {
    TextStyle style;
    style.effect = 3;
    const Recorder r = record(style, "A", 10, 20);
    ASSERT_EQ(r.quads.size(), 1u);
    EXPECT_EQ(r.blends, (std::vector<std::pair<std::uint32_t, std::uint32_t>> {{Blend::One, Blend::Zero}}));
    const auto& q = r.quads[0];
    // Corners run top left, top right, bottom left, bottom right. The 32-pixel cell at (10, 20) is
    // shifted by half a pixel, so x goes from 10 − 0.5 = 9.5 to 41.5.
    const float x[4] = {9.5f, 41.5f, 9.5f, 41.5f};
    const float y[4] = {19.5f, 19.5f, 51.5f, 51.5f};
    // The cell of "A" starts at texel (0, 64) of the 512 × 256 sheet. Its edges are pulled in by
    // 0.0005 texel so that sampling does not reach the neighbouring cells.
    const float u[4] = {0.0005f / 512, 31.9995f / 512, 0.0005f / 512, 31.9995f / 512};
    const float v[4] = {64.0005f / 256, 64.0005f / 256, 95.9995f / 256, 95.9995f / 256};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(q[k].sx, x[k]) << k;
        EXPECT_FLOAT_EQ(q[k].sy, y[k]) << k;
        EXPECT_FLOAT_EQ(q[k].tu, u[k]) << k;
        EXPECT_FLOAT_EQ(q[k].tv, v[k]) << k;
        EXPECT_EQ(q[k].sz, 1.0f);
        EXPECT_EQ(q[k].rhw, 1.0f);
        EXPECT_EQ(q[k].color, 0xFFFFFFFFu);
        EXPECT_EQ(q[k].specular, 0u);
    }
}

TEST(TextDrawer, PassesPerGlyphOfEachEffect) {
    // Ring passes count eight; glyph "A" is printable, the space is not.
    const int passes[TextDrawer::effectCount] = {12, 2, 3, 1, 1, 1, 1, 4, 25, 1, 9, 10, 11, 2, 10, 9};
    // Runs one past both ends of the effect range, so that unknown effects are shown to draw
    // nothing and set no blend.
    for (int effect = -1; effect <= TextDrawer::effectCount; ++effect) {
        TextStyle style;
        style.effect = effect;
        const bool known = effect >= 0 && effect < TextDrawer::effectCount;
        const std::size_t expected = known ? static_cast<std::size_t>(passes[effect]) : 0;
        const Recorder r = record(style, "A A");
        // Two of the three characters are printable, so a pass gives two quads but one blend
        // setting. Effect 8 has 25 passes: 50 quads and 25 settings.
        EXPECT_EQ(r.quads.size(), 2 * expected) << effect;
        EXPECT_EQ(r.blends.size(), expected) << effect; // spaces draw nothing but the passes still run
    }
}

TEST(TextDrawer, GlowRingsSpreadTwoAndThreePixels) {
    TextStyle style;
    style.effect = 8;
    const Recorder r = record(style, "A", 100, 100);
    // Three rings of eight and one last pass. With a single glyph the quad index is the pass
    // index: 0 to 7 is the first ring, 8 to 15 the second, 16 to 23 the third, and 24 the last
    // pass.
    ASSERT_EQ(r.quads.size(), 25u);
    EXPECT_FLOAT_EQ(r.quads[4][0].sx, 100 + 4 - 0.5f);  // fifth ring offset (2, 2) × 2
    EXPECT_FLOAT_EQ(r.quads[12][0].sy, 100 + 6 - 0.5f); // × 3
    EXPECT_EQ(r.quads[0][0].color, 0xFF808080u);        // mode -2
    EXPECT_EQ(r.quads[8][0].color, 0xFF7F7F7Fu);        // mode -6: half of 255
    // The last pass sits one pixel left of the text position.
    EXPECT_FLOAT_EQ(r.quads[24][0].sx, 99 - 0.5f);
}

TEST(TextDrawer, ColourModesAndAlpha) {
    TextStyle style;
    style.red = 200, style.green = 100, style.blue = 40;
    struct Case {
        int mode;
        std::uint32_t rgb;
    };
    // For the colour 200, 100, 40: mode -1 is the complement (255 − 200 = 55 = 0x37), -3 a quarter
    // (50, 25, 10), -6 a half (100, 50, 20), and -4 is 128 minus the half (28, 78, 108). Modes 1,
    // 2, -2 and -5 give white, black and two greys.
    for (const Case& c : {Case {0, 0xC86428}, Case {7, 0xC86428}, Case {1, 0xFFFFFF}, Case {2, 0},
                          Case {-1, 0x379BD7}, Case {-2, 0x808080}, Case {-3, 0x32190A}, Case {-4, 0x1C4E6C},
                          Case {-5, 0x606060}, Case {-6, 0x643214}}) {
        EXPECT_EQ(TextDrawer::passColour(style, c.mode), c.rgb) << c.mode;
    }
    // Near-opaque alpha leaves the colour alone: 252 changes nothing, while 251 scales it, so 200
    // becomes 200 × 251 / 255 = 196 in whole numbers.
    style.alpha = 252;
    EXPECT_EQ(TextDrawer::passColour(style, 0), 0xC86428u);
    style.alpha = 251;
    EXPECT_EQ(TextDrawer::passColour(style, 0),
              (200u * 251 / 255) << 16 | (100u * 251 / 255) << 8 | 40u * 251 / 255);
}

TEST(TextDrawer, AlignmentPlacesTheAdvancesAgainstX) {
    TextStyle style;
    style.effect = 4;
    style.align = 2; // "AA" advances 48 and ends at x + size
    EXPECT_FLOAT_EQ(record(style, "AA", 100).quads[0][0].sx, 100 + 32 - 48 - 0.5f);
    style.align = 1;
    // Centring moves the start by half of 32 − 48, so the first quad begins at 100 − 8 − 0.5 =
    // 91.5.
    EXPECT_FLOAT_EQ(record(style, "AA", 100).quads[0][0].sx, 100 + (32 - 48) / 2.0f - 0.5f);
}

TEST(TextDrawer, TurnedTextRunsDownFromTheStartOrTurnsEachGlyphInPlace) {
    TextStyle style;
    style.effect = 4;
    style.angle = 90;
    // Corners 0 and 3 lie on a diagonal, so their mean is the centre of the quad at any angle.
    auto centre = [](const std::vector<TLVertex>& q) {
        return std::pair {(q[0].sx + q[3].sx) / 2, (q[0].sy + q[3].sy) / 2};
    };
    const Recorder down = record(style, "AA", 0, 0);
    EXPECT_NEAR(centre(down.quads[1]).first - centre(down.quads[0]).first, 0, 1e-4);
    // The advance of 24 now runs down the screen instead of to the right.
    EXPECT_NEAR(centre(down.quads[1]).second - centre(down.quads[0]).second, 24, 1e-4);
    style.rotateAboutStart = false;
    const Recorder level = record(style, "AA", 0, 0);
    // Turned in place, the glyphs keep their level spacing of 24.
    EXPECT_NEAR(centre(level.quads[1]).first - centre(level.quads[0]).first, 24, 1e-4);
    EXPECT_NEAR(centre(level.quads[1]).second - centre(level.quads[0]).second, 0, 1e-4);
    // A turned glyph's top left corner went to the top right.
    EXPECT_NEAR(level.quads[0][0].sx, 32 - 0.5f, 1e-4);
}

TEST(TextDrawer, InsetGrowsWithTheQuad) {
    TextStyle style;
    style.effect = 4;
    // The quad is twice as large as its 32-texel cell, so the sheet is magnified and the inset
    // rises from 0.0005 to 0.275 texel.
    style.size = 64;
    const auto q = record(style, "~").quads.at(0); // the cell at (0, 0)
    EXPECT_FLOAT_EQ(q[0].tu, 0.275f / 512);
    EXPECT_FLOAT_EQ(q[3].tv, (32 - 0.275f) / 256);
}

TEST(TextDrawer, LowerCaseGSitsTwoPixelsLower) {
    TextStyle style;
    style.effect = 4;
    // The "a" serves as the reference height. Both glyphs are on one line, so the difference of
    // their top edges is the drop of the "g" alone.
    const Recorder r = record(style, "ag");
    EXPECT_FLOAT_EQ(r.quads[1][0].sy - r.quads[0][0].sy, 2);
}
