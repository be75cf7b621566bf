// The text displayer on a device, with the generated font sheet: a string inside its measured
// box, the fonts made again on a re-created device, font changes, timed messages in wrapped lines
// and the profiler's table.

#include "engine/TextDisplayer.h"

#include "engine/TextureHolder.h"

#include "core/runtime/Clock.h"
#include "core/runtime/Profiler.h"
#include "platform/gfx/Device3D.h"
#include "platform/gfx/Surface.h"
#include "tools/content/FontSheet.h"
#include "tools/content/GifWriter.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace platform::gfx;

namespace {

constexpr int canvasWidth = 320;
constexpr int canvasHeight = 300;

struct Box {
    float left, top, right, bottom;
};

// Lit pixels inside and outside a box, and the brightest channel seen.
struct Count {
    int inside {0};
    int outside {0};
    std::uint32_t brightest {0};
};

Count countLit(const Image& pixels, const Box& box) {
    Count count;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const std::uint32_t rgb = pixels.argb(x, y) & 0xFFFFFF;
            if (rgb == 0) {
                continue;
            }
            count.brightest = std::max({count.brightest, rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF});
            const bool in = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            (in ? count.inside : count.outside)++;
        }
    }
    return count;
}

// A font folder holding the generated "text1.gif", and a black canvas to draw on.
class TextDisplayerRender : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GifWriter::write(dir.file("text1.gif"), FontSheet::width, FontSheet::height,
                                     GifWriter::greyPalette(), FontSheet::render(DEDU_SANS_FONT)));
        device = Device3D::create(canvasWidth, canvasHeight);
        ASSERT_NE(device, nullptr) << Device3D::lastCreateError();
        text = std::make_unique<TextDisplayer>(dir.path().string(), 32);
        text->_style.effect = 4; // plain additive: the glyphs and nothing around them
    }
    void TearDown() override { theClock().reset(0); }

    void beginFrame() {
        ASSERT_TRUE(device->beginScene());
        device->clear(clearTarget | clearZBuffer, 0xFF000000, 1.0f);
    }
    Image endFrame() {
        device->endScene();
        return device->readPixels();
    }

    testsupport::TempDir dir;
    std::unique_ptr<Device3D> device;
    std::unique_ptr<TextDisplayer> text;
};

} // namespace

TEST_F(TextDisplayerRender, LevelOneLightsOnlyItsMeasuredBox) {
    const float x = 40;
    const float y = 30;
    beginFrame();
    text->drawText(*device, "LEVEL 1", x, y);
    const Count lit = countLit(endFrame(), {x - 1, y - 1, x + text->textWidth("LEVEL 1"), y + 32});
    EXPECT_GT(lit.inside, 200);
    EXPECT_EQ(lit.outside, 0);
    EXPECT_EQ(device->getRenderState(RenderState::ZEnable), 1u);
    EXPECT_EQ(device->getRenderState(RenderState::ZWriteEnable), 1u);
    EXPECT_EQ(device->getRenderState(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(device->getTexture(0), nullptr);
}

TEST_F(TextDisplayerRender, FontsAreMadeAgainOnARecreatedDevice) {
    beginFrame();
    text->drawText(*device, "A", 10, 10);
    EXPECT_GT(countLit(endFrame(), {0, 0, canvasWidth, canvasHeight}).inside, 0);
    TextureHolder* font = text->_style.fontTexture;
    ASSERT_NE(font->surface(), nullptr);
    // A mark on the surface tells whether a later draw made a new one from the picture.
    constexpr std::uint32_t mark = 0x12345678;
    font->surface()->image().setArgb(0, 0, mark);

    beginFrame();
    text->drawText(*device, "A", 10, 10);
    endFrame();
    EXPECT_EQ(font->surface()->image().argb(0, 0), mark) << "made again on the same device";

    device.reset();
    device = Device3D::create(canvasWidth, canvasHeight);
    ASSERT_NE(device, nullptr);
    beginFrame();
    text->drawText(*device, "A", 10, 10);
    EXPECT_GT(countLit(endFrame(), {0, 0, canvasWidth, canvasHeight}).inside, 0);
    ASSERT_NE(font->surface(), nullptr);
    EXPECT_NE(font->surface()->image().argb(0, 0), mark) << "not made on the new device";
}

TEST_F(TextDisplayerRender, AFontThatWasNeverLoadedDrawsNothing) {
    text->setFont(2, false);
    beginFrame();
    text->drawText(*device, "LEVEL 1", 10, 10);
    EXPECT_EQ(countLit(endFrame(), {0, 0, canvasWidth, canvasHeight}).inside, 0);

    text->setFont(1, false);
    beginFrame();
    text->drawText(*device, "LEVEL 1", 10, 10);
    EXPECT_GT(countLit(endFrame(), {0, 0, canvasWidth, canvasHeight}).inside, 200);
}

TEST_F(TextDisplayerRender, MessagesWrapFadeAndLeaveTheStyleAsItWas) {
    theClock().reset(0);
    text->_style.flags = 1; // fade the alpha only
    const float left = 10;
    const float top = 10;
    const float right = left + text->textWidth("LEVEL") + 4;
    ASSERT_EQ(text->addMessage("LEVEL ONE", left, top, right, 5, 1, 1), 1);
    text->_style.effect = 3;
    text->_style.size = 20;

    // Holding: two lines, lineSpacing × size = 36 pixels apart, at full strength.
    theClock().setTime(2);
    beginFrame();
    text->drawMessages(*device);
    const Image holding = endFrame();
    const Count first = countLit(holding, {left - 1, top - 1, right, top + 32});
    const Count second = countLit(holding, {left - 1, top + 35, right, top + 36 + 32});
    EXPECT_GT(first.inside, 100);
    EXPECT_GT(second.inside, 100);
    EXPECT_EQ(first.inside + second.inside, countLit(holding, {0, 0, canvasWidth, canvasHeight}).inside)
        << "every lit pixel is on one of the two lines";
    EXPECT_GT(first.brightest, 200u);
    EXPECT_EQ(text->_style.effect, 3);
    EXPECT_EQ(text->_style.size, 20.0f);

    // Half-way through the fade-in the alpha is a quarter: no channel above 255 / 4.
    theClock().setTime(0.5);
    beginFrame();
    text->drawMessages(*device);
    const Count fading = countLit(endFrame(), {0, 0, canvasWidth, canvasHeight});
    EXPECT_GT(fading.inside, 0);
    EXPECT_LE(fading.brightest, 255u / 4);
    EXPECT_EQ(text->_style.alpha, 255);
}

TEST_F(TextDisplayerRender, TheProfilerTableIsDrawnThroughTheDisplayer) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path()); // the slot files go to the working directory
    {
        Profiler profiler(true, dir.file("profile.txt"));
        profiler.start(3);
        profiler.stop(3, Profiler::flagSlotLine, "frame");
        beginFrame();
        text->drawProfiler(*device, profiler);
        // Slot 3's line at y 130, size 10; the longest text is black, the second text empty.
        const Count lit = countLit(endFrame(), {1, 129, canvasWidth, 130 + 12});
        EXPECT_GT(lit.inside, 20);
        EXPECT_EQ(lit.outside, 0);
    }
    std::filesystem::current_path(previous);
    EXPECT_EQ(text->_style.effect, TextDisplayer::profilerEffect);
    EXPECT_EQ(text->_style.size, 15.0f);
    EXPECT_EQ((std::array {text->_style.red, text->_style.green, text->_style.blue}),
              (std::array {255, 0, 255}));
}
