// The character tree's demo pictures: the build writes them at their sizes, the scroll-bar parts
// stretch without seams from a plain track, white text reads on the sky, and the selected row's
// colours stand apart.
#include "tools/content/DemoTreeSkin.h"

#include "core/settings/IniFile.h"
#include "engine/Dib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace {

using platform::gfx::Image;

const std::string skinDir = std::string(DEDU_DEMO_DIR) + "/Skin/";

int brightness(const Image& picture, int x, int y) {
    const std::uint8_t* p = picture.pixel(x, y);
    return (p[0] * 30 + p[1] * 59 + p[2] * 11) / 100;
}

// The largest step of any channel between two pixels.
int difference(const Image& picture, int x0, int y0, int x1, int y1) {
    const std::uint8_t* a = picture.pixel(x0, y0);
    const std::uint8_t* b = picture.pixel(x1, y1);
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

TEST(DemoTreeSkin, TheBuildWritesThePicturesAtTheirSizes) {
    const struct {
        const char* name;
        int width;
        int height;
    } files[] = {{"TreeBackground.bmp", DemoTreeSkin::backgroundWidth, DemoTreeSkin::backgroundHeight},
                 {"TreeSeries.bmp", DemoTreeSkin::seriesWidth, DemoTreeSkin::seriesHeight},
                 {"SkinScrollBar.bmp", DemoTreeSkin::scrollBarWidth, DemoTreeSkin::scrollBarHeight}};
    for (const auto& file : files) {
        const auto dib = readDibFile(skinDir + file.name);
        ASSERT_TRUE(dib.has_value()) << file.name;
        EXPECT_EQ(dib->width(), file.width) << file.name;
        EXPECT_EQ(dib->height(), file.height) << file.name;
        EXPECT_EQ(dib->bitCount(), 24) << file.name;
    }
}

TEST(DemoTreeSkin, ScrollBarTracksArePlainAndThumbsStretchWithoutASeam) {
    const Image bar = DemoTreeSkin::scrollBar(DEDU_SANS_FONT);
    const int x0 = DemoTreeSkin::trackX;
    const int y0 = DemoTreeSkin::trackY;
    for (int y = y0; y < y0 + DemoTreeSkin::trackHeight; ++y) {
        for (int x = x0; x < x0 + DemoTreeSkin::trackWidth; ++x) {
            ASSERT_EQ(bar.argb(x, y), bar.argb(x0, y0)) << x << "," << y;
        }
    }
    for (int x = 0; x < DemoTreeSkin::barSize; ++x) {
        EXPECT_NE(bar.argb(x, DemoTreeSkin::verticalTrackRow) & 0xFFFFFF, 0u) << x;
    }
    // The size box holds a grip, not just track.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < DemoTreeSkin::barSize; ++y) {
        for (int x = 0; x < DemoTreeSkin::barSize; ++x) {
            colours.insert(bar.argb(DemoTreeSkin::sizeBoxX + x, DemoTreeSkin::sizeBoxY + y));
        }
    }
    EXPECT_GT(colours.size(), 1u);
    // Each state's thumb: the column (horizontal) or row (vertical) stretched between the caps
    // meets the cap before it.
    for (const int top : {0, 19, 38}) {
        for (int k = 0; k < DemoTreeSkin::barSize; ++k) {
            EXPECT_LE(difference(bar, 62, top + k, 63, top + k), 2) << "horizontal thumb at " << top;
            EXPECT_LE(difference(bar, 126 + k, top + 8, 126 + k, top + 9), 2) << "vertical thumb at " << top;
        }
    }
    // Hot parts are lighter than normal ones, pressed ones darker: arrows and thumbs.
    for (const auto& [x, y] : {std::pair {0, 0}, {72, 19}, {54, 0}, {126, 0}}) {
        const bool thumb = x == 54 || x == 126;
        const int step = thumb ? 0 : DemoTreeSkin::barSize;
        const int down = thumb ? 19 : 0;
        // A point on the body clear of the glyph and gloss.
        const int px = 4;
        const int py = 13;
        const int normal = brightness(bar, x + px, y + py);
        EXPECT_GT(brightness(bar, x + step + px, y + down + py), normal) << x << "," << y;
        EXPECT_LT(brightness(bar, x + 2 * step + px, y + 2 * down + py), normal) << x << "," << y;
    }
}

TEST(DemoTreeSkin, WhiteTextReadsOnTheSkyAndTheSeriesBand) {
    const Image sky = DemoTreeSkin::background(DEDU_SANS_FONT);
    // Stars may shine a little, but never near white; where names go, hardly at all.
    for (int y = 0; y < sky.height(); ++y) {
        for (int x = 0; x < sky.width(); ++x) {
            ASSERT_LT(brightness(sky, x, y), x < 130 ? 100 : 150) << x << "," << y;
        }
    }
    const Image band = DemoTreeSkin::seriesBand(DEDU_SANS_FONT);
    for (int x = 30; x < band.width() - 30; x += 5) {
        for (int y = 9; y < 20; ++y) {
            EXPECT_LT(brightness(band, x, y), 175) << x << "," << y;
        }
    }
}

TEST(DemoTreeSkin, TheSelectedRowsColoursStandApart) {
    const IniFile ini(skinDir + "UITreeCtrl.ini");
    const Vec3d unset {-1, -1, -1};
    const Vec3d background = ini.readVector("Params", "bkColor", unset);
    const Vec3d text = ini.readVector("Params", "txtColor", unset);
    for (const Vec3d& colour : {background, text}) {
        for (const double channel : {colour.x, colour.y, colour.z}) {
            EXPECT_GE(channel, 0);
            EXPECT_LE(channel, 255);
        }
    }
    const auto luminance = [](const Vec3d& c) { return 0.3 * c.x + 0.59 * c.y + 0.11 * c.z; };
    EXPECT_GT(std::abs(luminance(background) - luminance(text)), 100);
}

} // namespace
