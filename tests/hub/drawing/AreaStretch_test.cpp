// Pictures resized with the area filter.
#include "hub/drawing/AreaStretch.h"

#include <gtest/gtest.h>

namespace {

using platform::gfx::Image;

// Every pixel is set to the same value, so an expected picture can be stated as one colour and a
// size.
Image filled(int width, int height, std::uint32_t argb) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setArgb(x, y, argb);
        }
    }
    return image;
}

// The result is a plain mean of each channel taken separately. Green gives (255 + 0 + 32 + 160) /
// 4 = 111.75, stored as 0x70, and blue gives (255 + 0 + 0 + 255) / 4 = 127.5, stored as 0x80.
TEST(AreaStretch, ShrinkingAveragesEveryChannel) {
    Image checker(2, 2);
    checker.setArgb(0, 0, 0xFFFFFFFF);
    // This fully transparent pixel still counts as a quarter of every colour channel. Weighting
    // the colours by alpha would give a red of about 127 instead of 0x58.
    checker.setArgb(1, 0, 0x00000000);
    checker.setArgb(0, 1, 0x80402000);
    checker.setArgb(1, 1, 0xFF20A0FF);
    const Image one = stretchArea(checker, 0, 0, 2, 2, 1, 1);
    ASSERT_EQ(one.width(), 1);
    ASSERT_EQ(one.height(), 1);
    // (255 + 0 + 128 + 255) / 4 = 159.5, (255 + 0 + 64 + 32) / 4 = 87.75, halves round up
    EXPECT_EQ(one.argb(0, 0), 0xA0587080u);
}

TEST(AreaStretch, FractionalCoverageIsWeighted) {
    // Three columns into two: each new pixel holds one whole column and half of the middle one.
    Image row(3, 1);
    row.setArgb(0, 0, 0xFF000000);
    row.setArgb(1, 0, 0xFF000090);
    row.setArgb(2, 0, 0xFF0000F0);
    // Each new column covers 3 / 2 = 1.5 source columns, so the middle column is split evenly
    // between the two and the weights add up to 1.5.
    const Image two = stretchArea(row, 0, 0, 3, 1, 2, 1);
    EXPECT_EQ(two.argb(0, 0), 0xFF000030u); // (0 + 0.5·144) / 1.5 = 48
    EXPECT_EQ(two.argb(1, 0), 0xFF0000D0u); // (0.5·144 + 240) / 1.5 = 208
}

TEST(AreaStretch, UniformPictureStaysUniformAtAnySize) {
    // The four channels all differ, so swapped channels would show as well as rounding errors.
    const Image source = filled(7, 5, 0xC8326496);
    // Besides shrinking, enlarging and the unchanged size, the last two pairs enlarge one axis
    // while shrinking the other.
    const int sizes[][2] = {{1, 1}, {3, 2}, {7, 5}, {13, 11}, {100, 3}, {2, 40}};
    for (const auto& size : sizes) {
        const Image result = stretchArea(source, 0, 0, 7, 5, size[0], size[1]);
        ASSERT_EQ(result.width(), size[0]);
        ASSERT_EQ(result.height(), size[1]);
        for (int y = 0; y < size[1]; ++y) {
            for (int x = 0; x < size[0]; ++x) {
                ASSERT_EQ(result.argb(x, y), 0xC8326496u)
                    << size[0] << "x" << size[1] << " at " << x << "," << y;
            }
        }
    }
}

TEST(AreaStretch, EnlargingOnePixelFillsEverything) {
    const Image source = filled(1, 1, 0x7F123456);
    EXPECT_EQ(stretchArea(source, 0, 0, 1, 1, 9, 4), filled(9, 4, 0x7F123456));
}

// Six columns from two make three per source pixel. Column 2 ends exactly where column 3 begins,
// on the source boundary, so no blended column may appear between the colours.
TEST(AreaStretch, EnlargingByWholeStepsRepeatsPixels) {
    Image source(2, 1);
    source.setArgb(0, 0, 0xFF0000FF);
    source.setArgb(1, 0, 0xFFFF0000);
    const Image wide = stretchArea(source, 0, 0, 2, 1, 6, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(wide.argb(x, y), x < 3 ? 0xFF0000FFu : 0xFFFF0000u) << x << "," << y;
        }
    }
}

// The rectangle takes columns 2 to 3 and rows 1 to 2. The black pixels around it would darken the
// result if the filter read past its edges.
TEST(AreaStretch, TakesOnlyTheSourceRectangle) {
    Image source = filled(4, 4, 0xFF000000);
    source.setArgb(2, 1, 0xFFFFFFFF);
    source.setArgb(3, 1, 0xFFFFFFFF);
    source.setArgb(2, 2, 0xFF0000FF);
    source.setArgb(3, 2, 0xFF0000FF);
    EXPECT_EQ(stretchArea(source, 2, 1, 2, 2, 1, 2), [] {
        Image expected(1, 2);
        expected.setArgb(0, 0, 0xFFFFFFFF);
        expected.setArgb(0, 1, 0xFF0000FF);
        return expected;
    }());
    // A rectangle reaching past the picture is cut at its edge.
    EXPECT_EQ(stretchArea(source, 2, 1, 10, 1, 1, 1).argb(0, 0), 0xFFFFFFFFu);
}

TEST(AreaStretch, EmptySourceOrSizeGivesAnEmptyImage) {
    const Image source = filled(4, 4, 0xFFFFFFFF);
    EXPECT_TRUE(stretchArea(source, 0, 0, 0, 4, 2, 2).empty());
    EXPECT_TRUE(stretchArea(source, 0, 0, 4, 4, 0, 2).empty());
    EXPECT_TRUE(stretchArea(source, 0, 0, 4, 4, 2, -1).empty());
    // The picture's columns run from 0 to 3, so cutting a rectangle that starts at 4 leaves
    // nothing.
    EXPECT_TRUE(stretchArea(source, 4, 0, 2, 2, 2, 2).empty()) << "rectangle beside the picture";
    EXPECT_TRUE(stretchArea(Image(), 0, 0, 2, 2, 2, 2).empty());
}

} // namespace
