// The demo splash picture as the build writes it: a 24-bit BMP whose pure magenta lies exactly
// outside the rounded panel, so the splash window's corners are cut away and the panel has no holes.
#include "tools/content/DemoSplash.h"

#include "engine/Dib.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

const std::string splashFile = std::string(DEDU_DEMO_DIR) + "/" + DemoSplash::fileName;

TEST(DemoSplash, TheBuildWritesA24BitPictureOfTheSplashSize) {
    const auto dib = readDibFile(splashFile);
    ASSERT_TRUE(dib.has_value()) << splashFile;
    EXPECT_EQ(dib->width(), DemoSplash::width);
    EXPECT_EQ(dib->height(), DemoSplash::height);
    EXPECT_EQ(dib->bitCount(), 24);
}

TEST(DemoSplash, MagentaLiesExactlyOutsideTheRoundedPanel) {
    const auto dib = readDibFile(splashFile);
    ASSERT_TRUE(dib.has_value()) << splashFile;
    const auto picture = dibToBitmap(*dib);
    ASSERT_TRUE(picture.has_value());
    for (int y = 0; y < picture->height(); ++y) {
        for (int x = 0; x < picture->width(); ++x) {
            ASSERT_EQ(picture->argb(x, y) == DemoSplash::key, !DemoSplash::insidePanel(x, y))
                << x << "," << y;
        }
    }
    const int w = DemoSplash::width;
    const int h = DemoSplash::height;
    // The corners are cut visibly; the middle and the middles of the edges are the panel.
    for (const auto& [x, y] :
         {std::pair {0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {8, 8}, {w - 9, h - 9}}) {
        EXPECT_FALSE(DemoSplash::insidePanel(x, y)) << x << "," << y;
    }
    for (const auto& [x, y] :
         {std::pair {w / 2, h / 2}, {w / 2, 3}, {w / 2, h - 4}, {3, h / 2}, {w - 4, h / 2}}) {
        EXPECT_TRUE(DemoSplash::insidePanel(x, y)) << x << "," << y;
    }
}

} // namespace
