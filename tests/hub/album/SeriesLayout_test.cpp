/*
 * Turns places on a page into pixel rectangles and compares the results with fixed numbers. A
 * place is stored in hundred-thousandths of the page, so the page size is passed with it to get a
 * cell. Labels and hits are then worked out from that cell, and the icon from the title's box, all
 * without a window.
 */
#include "hub/album/SeriesLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace series_layout;

TEST(SeriesLayout, CellsFollowThePageInHundredThousandths) {
    const Place place {10000, 20000, 30000, 40000};
    // 10000 of 100000 is a tenth of 800, so x is 80; 20000 of 600 gives 120.
    EXPECT_EQ(cellOf(place, 800, 600), (Cell {80, 120, 240, 240}));
    // A further character of the type moves by 2000 units on both axes, same size.
    EXPECT_EQ(cellOf(place, 800, 600, 1), (Cell {96, 132, 240, 240}));
    EXPECT_EQ(cellOf(place, 800, 600, 2), (Cell {112, 144, 240, 240}));
    // Truncated toward zero, not rounded.
    EXPECT_EQ(cellOf(Place {33333, 1, 99999, 99999}, 799, 599), (Cell {266, 0, 798, 598}));
}

TEST(SeriesLayout, APlaceOutsideThePageHasNoCell) {
    const struct {
        Place place;
        bool hasCell;
    } cases[] = {
        {{0, 0, 0, 0}, true},      {{99999, 99999, 99999, 99999}, true}, {{100000, 0, 10, 10}, false},
        {{10, -1, 10, 10}, false}, {{10, 10, 100000, 10}, false},        {{10, 10, 10, 123456}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cellOf(c.place, 800, 600).has_value(), c.hasCell) << c.place.x << "," << c.place.y;
    }
}

TEST(SeriesLayout, LabelFontIsASeventhOfTheFirstCellCappedAtTwenty) {
    EXPECT_EQ(labelFontHeight(240), 20); // 34 capped
    EXPECT_EQ(labelFontHeight(105), 15);
    EXPECT_EQ(labelFontHeight(6), 0);
    // The box keeps the cell's full width and runs from 12 above its middle, 240, to 10 below.
    EXPECT_EQ(labelBox(Cell {80, 120, 240, 240}, 20), (Box {80, 228, 320, 250}));
}

TEST(SeriesLayout, AHitLiesMoreThanOnePixelInsideTheCell) {
    const Cell cell {80, 120, 240, 240};
    EXPECT_TRUE(hits(cell, 82, 122));
    EXPECT_TRUE(hits(cell, 317, 357));
    // Exactly one pixel inside an edge is not a hit, nor is the edge itself.
    EXPECT_FALSE(hits(cell, 81, 200));
    EXPECT_FALSE(hits(cell, 200, 121));
    EXPECT_FALSE(hits(cell, 319, 200));
    EXPECT_FALSE(hits(cell, 200, 359));
    // The right edge is 80 + 240 = 320, so 318 is the last x that hits.
    EXPECT_TRUE(hits(cell, 318, 358));
    EXPECT_FALSE(hits(cell, 80, 120));
}

TEST(SeriesLayout, TitleSitsCentredAtSeventyPercentWithTheIconBesideIt) {
    const TitleLine line = titleLine(600, 10000, 70000);
    EXPECT_EQ(line.fontHeight, 60);
    EXPECT_EQ(line.y, 420);
    // Centred on 400, 200 wide, starting one pixel above line.y. The icon is centred on the text's
    // height: 419 + (60 - 20) / 2 = 439.
    const Box text = titleBox(0, 800, line, 200);
    EXPECT_EQ(text, (Box {300, 419, 500, 479}));
    EXPECT_EQ(iconBox(text, 32, 20, false), (Box {500, 439, 532, 459}));
    EXPECT_EQ(iconBox(text, 32, 20, true), (Box {268, 439, 300, 459}));
}

} // namespace
