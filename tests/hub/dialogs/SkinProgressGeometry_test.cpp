// The skinned progress bar's arithmetic: percentage, interior, filled part and tile grid.
#include "hub/dialogs/SkinProgressGeometry.h"

#include <gtest/gtest.h>

namespace {

// The third number is the span, not the upper bound, so {15, 10, 10} is a position halfway from 10
// to 20.
TEST(SkinProgressGeometry, PercentCountsFromTheLowerBound) {
    struct Case {
        int position, lower, span, expected;
    };
    const Case cases[] = {
        {0, 0, 100, 0},     {100, 0, 100, 100},  {15, 10, 10, 50}, {33, 0, 1000, 3},
        {999, 0, 1000, 99}, {5, -10, 20, 75},    {5, 5, 1, 0},     {1, 0, 3, 33},
        {-10, -10, 20, 0},  {0, 100, 100, -100}, {7, 0, 0, 700},
    };
    for (const Case& c : cases) {
        // The result is cut, not rounded: 999 of 1000 gives 99. It is not limited either, so 0 in
        // 100 + 100 gives -100. A span of 0 counts as 1, which makes 7 come out as 700 instead of
        // a division by zero.
        EXPECT_EQ(SkinProgressGeometry::percent(c.position, c.lower, c.span), c.expected)
            << c.position << " in " << c.lower << " + " << c.span;
    }
}

TEST(SkinProgressGeometry, InteriorLeavesOnePixelAndOneMoreInsideABorder) {
    EXPECT_EQ(SkinProgressGeometry::interior(wxRect(0, 0, 100, 20), false), wxRect(1, 1, 98, 18));
    EXPECT_EQ(SkinProgressGeometry::interior(wxRect(0, 0, 100, 20), true), wxRect(2, 2, 96, 16));
    // Two pixels off each side of 3 leave -1, which counts as empty.
    EXPECT_TRUE(SkinProgressGeometry::interior(wxRect(0, 0, 3, 3), true).IsEmpty());
}

TEST(SkinProgressGeometry, AFullBarFillsTheWholeInteriorWhateverItsSize) {
    // Widths whose share of 100 % comes out one short in floating point among them.
    for (int length = 1; length <= 400; ++length) {
        const wxRect across(3, 4, length, 10);
        // At 100 percent the result must be the interior itself. One column short would leave a
        // black line at the end of a finished bar.
        EXPECT_EQ(SkinProgressGeometry::filled(across, 100, false), across) << length;
        const wxRect upright(3, 4, 10, length);
        EXPECT_EQ(SkinProgressGeometry::filled(upright, 100, true), upright) << length;
    }
}

TEST(SkinProgressGeometry, FilledPartGrowsRightwardsOrUpwards) {
    const wxRect across(1, 1, 98, 18);
    EXPECT_EQ(SkinProgressGeometry::filled(across, 50, false), wxRect(1, 1, 49, 18));
    EXPECT_EQ(SkinProgressGeometry::filled(across, 1, false), wxRect(1, 1, 0, 18)) << "trunc(0.98) is 0";
    EXPECT_TRUE(SkinProgressGeometry::filled(across, 0, false).IsEmpty());
    EXPECT_TRUE(SkinProgressGeometry::filled(across, -40, false).IsEmpty());
    // Beyond the end the edge stops one pixel short of the interior's.
    EXPECT_EQ(SkinProgressGeometry::filled(across, 150, false), wxRect(1, 1, 97, 18));

    const wxRect upright(1, 1, 18, 98);
    // An upright bar keeps its bottom edge and moves its top: 1 + 98 - 49 = 50.
    EXPECT_EQ(SkinProgressGeometry::filled(upright, 50, true), wxRect(1, 50, 18, 49));
    EXPECT_EQ(SkinProgressGeometry::filled(upright, 50, true).GetBottom(), upright.GetBottom());
    EXPECT_TRUE(SkinProgressGeometry::filled(upright, 0, true).IsEmpty());
    EXPECT_EQ(SkinProgressGeometry::filled(upright, 150, true), wxRect(1, 2, 18, 97));
}

TEST(SkinProgressGeometry, TileGridCoversTheAreaWithWholeTiles) {
    struct Case {
        wxSize area, tile;
        int columns, rows;
    };
    const Case cases[] = {
        {{98, 18}, {30, 16}, 4, 2}, // the last column and row are cut
        {{90, 16}, {30, 16}, 3, 1}, // exact fit
        {{1, 1}, {30, 16}, 1, 1},   {{0, 18}, {30, 16}, 0, 2}, {{98, 18}, {0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        // Partial tiles are rounded up: 98 / 30 gives 4 columns and 18 / 16 gives 2 rows. Each
        // direction is counted by itself, so an area without width still has 2 rows. A tile
        // without size gives an empty grid instead of a division by zero.
        const auto grid = SkinProgressGeometry::tileGrid(c.area, c.tile);
        EXPECT_EQ(grid.columns, c.columns) << c.area.x << " by " << c.tile.x;
        EXPECT_EQ(grid.rows, c.rows) << c.area.y << " by " << c.tile.y;
    }
}

} // namespace
