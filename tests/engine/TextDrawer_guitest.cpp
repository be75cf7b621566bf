/*
 * Draws text on a real Device3D and judges it by the pixels and render states left behind. A
 * generated font sheet becomes the texture surface, TextDrawer draws with it, and the frame is
 * read back and compared with the box that TextLayout measures. A second test covers the calls
 * that must return before touching the device.
 */
#include "engine/TextDrawer.h"

#include "engine/TextLayout.h"
#include "platform/gfx/Device3D.h"
#include "platform/gfx/Surface.h"
#include "tools/content/FontSheet.h"

#include <gtest/gtest.h>

using namespace platform::gfx;

namespace {

// "LEVEL 1" is 118 wide and 32 high and is drawn at (40, 30), so there is black canvas on all four
// sides where a stray pixel would show.
constexpr int canvasWidth = 320;
constexpr int canvasHeight = 120;

// The generated font sheet as a texture surface: grey glyphs on black, opaque.
std::unique_ptr<Surface> fontSurface() {
    const auto grey = FontSheet::render(DEDU_SANS_FONT);
    Image image(FontSheet::width, FontSheet::height);
    for (int y = 0; y < FontSheet::height; ++y) {
        for (int x = 0; x < FontSheet::width; ++x) {
            const std::uint32_t v =
                grey[static_cast<std::size_t>(y) * FontSheet::width + static_cast<std::size_t>(x)];
            // The grey value goes into red, green and blue under full alpha, so 0x80 becomes
            // 0xFF808080.
            image.setArgb(x, y, 0xFF000000u | v << 16 | v << 8 | v);
        }
    }
    return std::make_unique<Surface>(std::move(image));
}

} // namespace

TEST(TextDrawerRender, LitPixelsStayInsideTheMeasuredBox) {
    auto device = Device3D::create(canvasWidth, canvasHeight);
    ASSERT_NE(device, nullptr) << Device3D::lastCreateError();
    auto font = fontSurface();
    ASSERT_TRUE(device->beginScene());
    // Black background, so a pixel with any colour in it must come from the text.
    device->clear(1, 0xFF000000, 1.0f);
    TextStyle style;
    // This effect draws a single pass, without rings or shadows that would reach outside the
    // measured box.
    style.effect = 4;
    const float x = 40, y = 30;
    TextDrawer::drawText(*device, font.get(), style, "LEVEL 1", x, y);
    device->endScene();

    const float width = TextLayout::textWidth(style, "LEVEL 1");
    const Image pixels = device->readPixels();
    int inside = 0;
    int outside = 0;
    for (int py = 0; py < canvasHeight; ++py) {
        for (int px = 0; px < canvasWidth; ++px) {
            // Alpha is masked off because the cleared background may have it set.
            if ((pixels.argb(px, py) & 0xFFFFFF) == 0) {
                continue;
            }
            // Quads are shifted by half a pixel up and left, so the box opens one pixel early.
            // With the width of 118 it takes columns 39 to 157 and rows 29 to 61.
            const bool in = px >= x - 1 && px < x + width && py >= y - 1 && py < y + style.size;
            (in ? inside : outside)++;
        }
    }
    // Without a minimum of lit pixels an empty frame would pass the check below.
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);

    // Whatever the effect, the device is left with z on, blending off and no texture.
    EXPECT_EQ(device->getRenderState(RenderState::ZEnable), 1u);
    EXPECT_EQ(device->getRenderState(RenderState::ZWriteEnable), 1u);
    EXPECT_EQ(device->getRenderState(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(device->getRenderState(RenderState::SrcBlend), Blend::One);
    EXPECT_EQ(device->getRenderState(RenderState::DestBlend), Blend::Zero);
    EXPECT_EQ(device->getTexture(0), nullptr);
}

TEST(TextDrawerRender, NothingDrawnAndNoStateTouchedWithoutSizeOrFont) {
    auto device = Device3D::create(64, 64);
    ASSERT_NE(device, nullptr) << Device3D::lastCreateError();
    auto font = fontSurface();
    // A finished draw leaves blending off, so finding it still on at the end proves that both
    // calls returned early.
    device->setRenderState(RenderState::AlphaBlendEnable, 1);
    TextStyle style;
    // A scale of 0 leaves the text without size although the font is valid; the second call has a
    // size but no font.
    style.scale = 0;
    TextDrawer::drawText(*device, font.get(), style, "A", 0, 0);
    style.scale = 1;
    TextDrawer::drawText(*device, nullptr, style, "A", 0, 0);
    EXPECT_EQ(device->getRenderState(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(device->getTexture(0), nullptr);
}
