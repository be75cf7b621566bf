// The arena's load screen as the build writes it: an 800 × 600 JPEG beside the installation's
// other pictures, bright like the arena's models rather than a dark or empty frame.
#include "tools/content/ArenaLoadScreen.h"

#include "engine/JpegFile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

TEST(ArenaLoadScreen, TheBuildWritesABrightColourful800By600Jpeg) {
    const std::string path = std::string(DEDU_DEMO_DIR) + "/" + ArenaLoadScreen::fileName;
    std::vector<std::uint8_t> rgb;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(JpegFile::readFile(path, rgb, width, height)) << path;
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    ASSERT_EQ(rgb.size(), std::size_t(width) * std::size_t(height) * 3);

    double light = 0;
    std::set<int> hues; // coarse colour boxes of saturated pixels
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        const int r = rgb[i];
        const int g = rgb[i + 1];
        const int b = rgb[i + 2];
        light += (r + g + b) / 3.0;
        if (std::max({r, g, b}) - std::min({r, g, b}) > 80) {
            hues.insert(r / 64 * 16 + g / 64 * 4 + b / 64);
        }
    }
    EXPECT_GT(light / (rgb.size() / 3), 150) << "bright";
    EXPECT_GE(hues.size(), 12u) << "many colours";
}

} // namespace
