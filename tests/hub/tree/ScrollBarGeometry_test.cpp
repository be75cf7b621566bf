// The self-drawn scroll bars' arithmetic: when a bar shows, where the bars and their parts lie,
// which part a point is over and the position a dragged thumb stands for.
#include "hub/tree/ScrollBarGeometry.h"

#include "ScrollBarPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(ScrollBarInfo, ShowsWhileThePageLeavesPartOfTheRangeOutAndClampsToTheLastFullPage) {
    struct Case {
        ScrollBarInfo info;
        bool shows;
        int maxPosition;
    };
    const Case cases[] = {
        {{0, 99, 10, 0}, true, 90}, {{0, 9, 10, 0}, false, 0}, {{0, 10, 10, 0}, true, 1},
        {{0, 10, 11, 0}, false, 0}, {{5, 20, 4, 0}, true, 17}, {{0, 50, 0, 0}, true, 50},
        {{0, 0, 0, 0}, false, 0},   {{0, 0, 1, 0}, false, 0},  {{3, 1, 1, 0}, false, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.info.shows(), c.shows)
            << c.info.minimum << ".." << c.info.maximum << " page " << c.info.page;
        EXPECT_EQ(c.info.maxPosition(), c.maxPosition)
            << c.info.minimum << ".." << c.info.maximum << " page " << c.info.page;
    }
    const ScrollBarInfo info {0, 99, 10, 0};
    EXPECT_EQ(info.clamp(-4), 0);
    EXPECT_EQ(info.clamp(45), 45);
    EXPECT_EQ(info.clamp(91), 90);
}

TEST(ScrollBarGeometry, BarsTakeTheRightAndBottomEdgesAndTheSizeBoxTheirCorner) {
    const ScrollBarFrame both = ScrollBarGeometry::frame(wxSize(200, 100), true, true, 18, 16);
    EXPECT_EQ(both.vertical, wxRect(182, 0, 18, 84));
    EXPECT_EQ(both.horizontal, wxRect(0, 84, 182, 16));
    EXPECT_EQ(both.sizeBox, wxRect(182, 84, 18, 16));
    EXPECT_EQ(both.content, wxRect(0, 0, 182, 84));

    const ScrollBarFrame upright = ScrollBarGeometry::frame(wxSize(200, 100), false, true, 18, 16);
    EXPECT_EQ(upright.vertical, wxRect(182, 0, 18, 100));
    EXPECT_TRUE(upright.horizontal.IsEmpty());
    EXPECT_TRUE(upright.sizeBox.IsEmpty());
    EXPECT_EQ(upright.content, wxRect(0, 0, 182, 100));

    const ScrollBarFrame across = ScrollBarGeometry::frame(wxSize(200, 100), true, false, 18, 16);
    EXPECT_EQ(across.horizontal, wxRect(0, 84, 200, 16));
    EXPECT_EQ(across.content, wxRect(0, 0, 200, 84));

    EXPECT_EQ(ScrollBarGeometry::frame(wxSize(200, 100), false, false, 18, 16).content,
              wxRect(0, 0, 200, 100));
    // A window narrower than the bar gives it all and keeps no content.
    const ScrollBarFrame narrow = ScrollBarGeometry::frame(wxSize(10, 100), false, true, 18, 16);
    EXPECT_EQ(narrow.vertical, wxRect(0, 0, 10, 100));
    EXPECT_EQ(narrow.content.width, 0);
}

TEST(ScrollBarGeometry, ThumbIsPageOverRangeOfTheTrackButNeverBelowTheMinimum) {
    const wxRect bar(182, 0, 18, 200); // arrows of 18, a track of 164 from y 18 to 182
    struct Case {
        ScrollBarInfo info;
        int minThumb;
        wxRect thumb;
    };
    const Case cases[] = {
        {{0, 99, 50, 0}, 18, wxRect(182, 18, 18, 82)},    // half the range, half the track
        {{0, 99, 50, 50}, 18, wxRect(182, 100, 18, 82)},  // at the end, flush with the down arrow
        {{0, 99, 10, 0}, 18, wxRect(182, 18, 18, 18)},    // 16 by proportion, raised to the minimum
        {{0, 99, 10, 90}, 18, wxRect(182, 164, 18, 18)},  // the last position
        {{0, 99, 10, 45}, 18, wxRect(182, 91, 18, 18)},   // halfway: 18 + round(45 × 146 / 90)
        {{0, 99, 10, 500}, 18, wxRect(182, 164, 18, 18)}, // beyond the end, clamped
        {{10, 109, 10, 55}, 18, wxRect(182, 91, 18, 18)}, // a range that does not start at 0
        {{0, 99, 0, 0}, 20, wxRect(182, 18, 18, 20)},     // no page: the minimum
    };
    for (const Case& c : cases) {
        const ScrollBarParts parts = ScrollBarGeometry::parts(bar, true, c.info, c.minThumb);
        EXPECT_EQ(parts.thumb, c.thumb) << "page " << c.info.page << " position " << c.info.position;
        EXPECT_EQ(parts.arrowBefore, wxRect(182, 0, 18, 18));
        EXPECT_EQ(parts.arrowAfter, wxRect(182, 182, 18, 18));
        // The tracks fill the rest of the bar between the arrows, on either side of the thumb.
        EXPECT_EQ(parts.trackBefore.IsEmpty() ? 18 : parts.trackBefore.GetBottom() + 1, c.thumb.y);
        EXPECT_EQ(parts.trackAfter.IsEmpty() ? 182 : parts.trackAfter.y, c.thumb.GetBottom() + 1);
    }
}

TEST(ScrollBarGeometry, HorizontalBarsLayTheirPartsAlongX) {
    const ScrollBarParts parts = ScrollBarGeometry::parts(wxRect(0, 84, 182, 16), false, {0, 99, 50, 25}, 8);
    EXPECT_EQ(parts.arrowBefore, wxRect(0, 84, 16, 16));
    EXPECT_EQ(parts.arrowAfter, wxRect(166, 84, 16, 16));
    // Track 150 long: a thumb of 75 placed round(25 × 75 / 50) = 38 pixels in.
    EXPECT_EQ(parts.thumb, wxRect(54, 84, 75, 16));
    EXPECT_EQ(parts.trackBefore, wxRect(16, 84, 38, 16));
    EXPECT_EQ(parts.trackAfter, wxRect(129, 84, 37, 16));
}

TEST(ScrollBarGeometry, ShortBarsShrinkTheArrowsAndDropTheThumb) {
    // Too short for two square arrows: half the bar each, no track.
    const ScrollBarParts tiny = ScrollBarGeometry::parts(wxRect(0, 0, 18, 30), true, {0, 99, 10, 0}, 8);
    EXPECT_EQ(tiny.arrowBefore, wxRect(0, 0, 18, 15));
    EXPECT_EQ(tiny.arrowAfter, wxRect(0, 15, 18, 15));
    EXPECT_TRUE(tiny.trackBefore.IsEmpty());
    EXPECT_TRUE(tiny.trackAfter.IsEmpty());
    EXPECT_TRUE(tiny.thumb.IsEmpty());

    // A track shorter than the minimum thumb: no thumb, the whole track is one part.
    const ScrollBarParts noThumb = ScrollBarGeometry::parts(wxRect(0, 0, 18, 50), true, {0, 99, 10, 40}, 18);
    EXPECT_TRUE(noThumb.thumb.IsEmpty());
    EXPECT_EQ(noThumb.trackBefore, wxRect(0, 18, 18, 14));
    EXPECT_TRUE(noThumb.trackAfter.IsEmpty());
}

TEST(ScrollBarGeometry, HitTestNamesThePartUnderThePoint) {
    const ScrollBarParts parts = ScrollBarGeometry::parts(wxRect(182, 0, 18, 200), true, {0, 99, 10, 45}, 18);
    // Thumb at y 91..108.
    struct Case {
        wxPoint point;
        int part;
    };
    const Case cases[] = {
        {{190, 0}, ScrollBarPart::arrowBefore},  {{199, 17}, ScrollBarPart::arrowBefore},
        {{182, 18}, ScrollBarPart::trackBefore}, {{190, 90}, ScrollBarPart::trackBefore},
        {{190, 91}, ScrollBarPart::thumb},       {{190, 108}, ScrollBarPart::thumb},
        {{190, 109}, ScrollBarPart::trackAfter}, {{190, 181}, ScrollBarPart::trackAfter},
        {{190, 182}, ScrollBarPart::arrowAfter}, {{190, 199}, ScrollBarPart::arrowAfter},
        {{181, 100}, ScrollBarPart::none},       {{190, 200}, ScrollBarPart::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScrollBarGeometry::hitTest(parts, c.point), c.part) << c.point.x << ", " << c.point.y;
    }
}

TEST(ScrollBarGeometry, ThumbDragMapsPixelsBackToPositions) {
    const wxRect bar(182, 0, 18, 200); // track 164, thumb 18: 146 pixels of room for positions 0..90
    const ScrollBarInfo info {0, 99, 10, 45};
    struct Case {
        int delta;
        int position;
    };
    const Case cases[] = {
        {0, 45}, {1, 46}, {-1, 44}, {73, 90}, {-73, 0}, {500, 90}, {-500, 0}, {37, 68},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScrollBarGeometry::positionFromThumbDrag(bar, true, info, 18, c.delta), c.position)
            << c.delta;
    }
    // More positions than pixels: a drag of nothing keeps a position the pixels cannot show.
    const ScrollBarInfo fine {0, 999, 10, 500};
    EXPECT_EQ(ScrollBarGeometry::positionFromThumbDrag(bar, true, fine, 18, 0), 500);
    EXPECT_EQ(ScrollBarGeometry::positionFromThumbDrag(bar, true, fine, 18, 1), 509);
    // Horizontal bars drag along x alike.
    EXPECT_EQ(ScrollBarGeometry::positionFromThumbDrag(wxRect(0, 182, 200, 18), false, info, 18, 73), 90);
}

} // namespace
