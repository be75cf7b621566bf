// The demo dialog pictures: the red key lies exactly outside the dialog's shape, the button's
// corners are the dialog beneath its seat, the text area is dark enough for white text, and the
// progress tile repeats seamlessly.
#include "tools/content/DemoDialogSkin.h"

#include "PictureMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

using picture_test::brightness;
using picture_test::meanBrightness;

constexpr std::uint32_t key = 0xFFFF0000;

// Every pixel is the key exactly where the shape says it lies outside.
void expectKeyedOutside(const platform::gfx::Image& picture, bool (*inside)(int, int)) {
    int outside = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool isKey = picture.argb(x, y) == key;
            ASSERT_EQ(isKey, !inside(x, y)) << x << "," << y;
            outside += isKey ? 1 : 0;
        }
    }
    EXPECT_GT(outside, 0) << "the corners are keyed out";
}

TEST(DemoDialogSkin, DialogIsARoundedPanelKeyedOnPureRed) {
    const platform::gfx::Image dialog = DemoDialogSkin::dialog(DEDU_SANS_FONT);
    ASSERT_EQ(dialog.width(), DemoDialogSkin::dialogWidth);
    ASSERT_EQ(dialog.height(), DemoDialogSkin::dialogHeight);
    expectKeyedOutside(dialog, DemoDialogSkin::insidePanel);
    // Rounded: the corners are cut, the middles of the edges are not.
    const int w = dialog.width();
    const int h = dialog.height();
    for (const auto& [x, y] : {std::pair {0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {8, 8}}) {
        EXPECT_FALSE(DemoDialogSkin::insidePanel(x, y)) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair {w / 2, 3}, {w / 2, h - 4}, {3, h / 2}, {w - 4, h / 2}}) {
        EXPECT_TRUE(DemoDialogSkin::insidePanel(x, y)) << x << "," << y;
    }
    // The text goes in white across the middle.
    for (int x = w / 4; x < w * 3 / 4; x += 6) {
        for (int y = h / 2 - 50; y < h / 2 + 10; y += 6) {
            EXPECT_LT(brightness(dialog, x, y), 110) << x << "," << y;
        }
    }
}

TEST(DemoDialogSkin, AcceptButtonsAreRoundOverTheDialogBeneathThem) {
    const platform::gfx::Image dialog = DemoDialogSkin::dialog(DEDU_SANS_FONT);
    for (const bool lit : {false, true}) {
        const platform::gfx::Image button = DemoDialogSkin::acceptButton(lit, DEDU_SANS_FONT);
        ASSERT_EQ(button.width(), DemoDialogSkin::buttonSize);
        ASSERT_EQ(button.height(), DemoDialogSkin::buttonSize);
        int corners = 0;
        for (int y = 0; y < button.height(); ++y) {
            for (int x = 0; x < button.width(); ++x) {
                ASSERT_NE(button.argb(x, y), key) << "no hole in the button at " << x << "," << y;
                if (!DemoDialogSkin::insideButton(x, y)) {
                    ASSERT_EQ(button.argb(x, y),
                              dialog.argb(DemoDialogSkin::buttonLeft + x, DemoDialogSkin::buttonTop + y))
                        << x << "," << y;
                    ++corners;
                }
            }
        }
        EXPECT_GT(corners, 0);
    }
    // The seat lies on the panel, clear of the key.
    EXPECT_TRUE(DemoDialogSkin::insidePanel(DemoDialogSkin::buttonLeft, DemoDialogSkin::buttonTop));
    EXPECT_TRUE(DemoDialogSkin::insidePanel(DemoDialogSkin::buttonLeft + 74, DemoDialogSkin::buttonTop + 74));
    EXPECT_GT(brightness(DemoDialogSkin::acceptButton(true, DEDU_SANS_FONT), 20, 55),
              brightness(DemoDialogSkin::acceptButton(false, DEDU_SANS_FONT), 20, 55))
        << "the lit button is lighter";
}

TEST(DemoDialogSkin, ProgressTileRepeatsWithoutASeam) {
    const platform::gfx::Image tile = DemoDialogSkin::progressTile();
    ASSERT_EQ(tile.width(), DemoDialogSkin::tileWidth);
    ASSERT_EQ(tile.height(), DemoDialogSkin::tileHeight);
    // The step from the last column to the first is no bigger than the largest step inside.
    int largestInside = 0;
    int acrossTheSeam = 0;
    for (int y = 0; y < tile.height(); ++y) {
        for (int x = 0; x + 1 < tile.width(); ++x) {
            largestInside =
                std::max(largestInside, std::abs(brightness(tile, x + 1, y) - brightness(tile, x, y)));
        }
        acrossTheSeam =
            std::max(acrossTheSeam, std::abs(brightness(tile, 0, y) - brightness(tile, tile.width() - 1, y)));
    }
    EXPECT_LE(acrossTheSeam, largestInside);
}

} // namespace
