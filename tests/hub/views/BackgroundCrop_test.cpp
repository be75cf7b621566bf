// The part of the module's background picture under the 3D view's frame.
#include "hub/views/BackgroundCrop.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The frame's edges are in module coordinates and are scaled to the picture's size for the source,
// while the destination stays in frame pixels. In the second case 800 / 400 = 2, so left 100
// becomes 200 and a width of 200 becomes 400, still drawn 200 wide.
TEST(BackgroundCrop, CropsThePictureUnderTheFrame) {
    struct Case {
        std::string name;
        int left, top, right, bottom, moduleWidth, moduleHeight, pictureWidth, pictureHeight;
        BackgroundCrop expected;
    };
    // Each expected row lists source x, y, width and height, then destination x, width and height.
    // Off the left edge, the 50 missing pixels move the destination to x 50 and leave 150 of
    // source. There is no destination y: off the top, the source is only moved to 0 and keeps its
    // height of 100. Off the right, the source shrinks to 100 while the destination width stays
    // 200. In the truncation case 1 × 100 / 3 = 33.3 becomes 33.
    const Case cases[] = {
        {"same size", 100, 50, 300, 250, 800, 600, 800, 600, {100, 50, 200, 200, 0, 200, 200}},
        {"picture twice the module",
         100,
         50,
         300,
         250,
         400,
         300,
         800,
         600,
         {200, 100, 400, 400, 0, 200, 200}},
        {"picture smaller than the module",
         100,
         60,
         300,
         240,
         800,
         600,
         400,
         300,
         {50, 30, 100, 90, 0, 200, 180}},
        {"off the left edge", -50, 0, 150, 100, 800, 600, 800, 600, {0, 0, 150, 100, 50, 200, 100}},
        {"off the right and bottom",
         700,
         500,
         900,
         700,
         800,
         600,
         800,
         600,
         {700, 500, 100, 100, 0, 200, 200}},
        {"truncated in single precision", 1, 1, 2, 2, 3, 3, 100, 100, {33, 33, 33, 33, 0, 1, 1}},
        {"off the top: clamped into the picture",
         0,
         -20,
         100,
         80,
         100,
         100,
         100,
         100,
         {0, 0, 100, 100, 0, 100, 100}},
        {"wholly outside on the right", 900, 0, 1000, 100, 800, 600, 800, 600, {800, 0, 0, 100, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        const BackgroundCrop crop = cropBackground(c.left, c.top, c.right, c.bottom, c.moduleWidth,
                                                   c.moduleHeight, c.pictureWidth, c.pictureHeight);
        // Names the case in each failure below, since EXPECT_EQ carries on after a mismatch.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(crop.sourceX, c.expected.sourceX);
        EXPECT_EQ(crop.sourceY, c.expected.sourceY);
        EXPECT_EQ(crop.sourceWidth, c.expected.sourceWidth);
        EXPECT_EQ(crop.sourceHeight, c.expected.sourceHeight);
        EXPECT_EQ(crop.destinationX, c.expected.destinationX);
        EXPECT_EQ(crop.destinationWidth, c.expected.destinationWidth);
        EXPECT_EQ(crop.destinationHeight, c.expected.destinationHeight);
    }
}

// A module side of zero or less gives no scale to work with. The fourth call repeats the case
// wholly outside on the right, where the source width came out as 0. The last one shows that an
// ordinary frame is not reported as empty.
TEST(BackgroundCrop, EmptyWithoutAModuleAreaOrAnOverlap) {
    EXPECT_TRUE(cropBackground(0, 0, 100, 100, 0, 600, 800, 600).empty());
    EXPECT_TRUE(cropBackground(0, 0, 100, 100, 800, 0, 800, 600).empty());
    EXPECT_TRUE(cropBackground(0, 0, 100, 100, -5, 600, 800, 600).empty());
    EXPECT_TRUE(cropBackground(900, 0, 1000, 100, 800, 600, 800, 600).empty()) << "nothing of the picture";
    EXPECT_TRUE(cropBackground(0, 0, 100, 100, 800, 600, 0, 0).empty()) << "no picture";
    EXPECT_FALSE(cropBackground(0, 0, 100, 100, 800, 600, 800, 600).empty());
}

} // namespace
