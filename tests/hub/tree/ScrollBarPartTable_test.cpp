// The tree's skinned scroll-bar parts: which pieces of the scroll-bar picture each part, bar and
// state is drawn from, and the drawer's answers.
#include "hub/tree/ScrollBarPartTable.h"

#include "ScrollBarPrinters.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>

namespace {

// No device context is set: the copies are worked out from the record alone, and the drawer is
// called here only with an invalid bitmap.
ScrollBarDrawRecord part(unsigned bar, unsigned partNumber, unsigned state, const wxRect& rect) {
    ScrollBarDrawRecord record;
    record.drawStage = ScrollBarDrawRecord::stagePart;
    record.bar = bar;
    record.part = partNumber;
    record.state = state;
    record.rect = rect;
    return record;
}

using Copies = std::vector<StretchCopy>;

// The 60 rows split into 9 + 42 + 9, so the pieces land at y 40, 49 and 91. The middle and the
// lower cap both start at source row 28, but the middle takes only that one row.
TEST(ScrollBarPartTable, AHotVerticalThumbIsDrawnInThreePieces) {
    EXPECT_EQ(scrollBarPartCopies(part(1, 5, 0x40, wxRect(0, 40, 18, 60))),
              (Copies {{wxRect(126, 19, 18, 9), wxRect(0, 40, 18, 9)},
                       {wxRect(126, 28, 18, 1), wxRect(0, 49, 18, 42)},
                       {wxRect(126, 28, 18, 9), wxRect(0, 91, 18, 9)}}));
}

// The 50 columns split into 9 + 32 + 9, landing at x 30, 39 and 71. At a width of 12 the middle
// would be 12 - 18 = -6 wide. The right cap still ends at the right edge, so it starts at 12 - 9 =
// 3 and covers part of the left one.
TEST(ScrollBarPartTable, AHorizontalThumbPutsItsCapsAtTheLeftAndRightEdges) {
    EXPECT_EQ(scrollBarPartCopies(part(0, 5, 0x1, wxRect(30, 100, 50, 18))),
              (Copies {{wxRect(54, 38, 9, 18), wxRect(30, 100, 9, 18)},
                       {wxRect(63, 38, 1, 18), wxRect(39, 100, 32, 18)},
                       {wxRect(63, 38, 9, 18), wxRect(71, 100, 9, 18)}}));
    // Too short for its caps: the middle has no size and is left out; the caps overlap.
    EXPECT_EQ(
        scrollBarPartCopies(part(0, 5, 0, wxRect(0, 0, 12, 18))),
        (Copies {{wxRect(54, 0, 9, 18), wxRect(0, 0, 9, 18)}, {wxRect(63, 0, 9, 18), wxRect(3, 0, 9, 18)}}));
}

TEST(ScrollBarPartTable, OtherPartsStretchTheirEntryOfTheStatesRow) {
    struct Case {
        unsigned bar, part, state;
        wxRect source;
    };
    // State 0 is normal, 0x40 hot and 0x1 pressed. The state is matched as a whole value, not bit
    // by bit, so 0x41 and 0x8 both fall back to the normal row. Horizontal tracks come from a
    // column one pixel wide, vertical ones from a row one pixel high, and the vertical track's
    // normal row lies at y 112, apart from the hot and pressed one at y 83.
    const Case cases[] = {
        {0, 0, 0, wxRect(0, 0, 18, 18)},      {0, 1, 0x40, wxRect(18, 19, 18, 18)},
        {0, 2, 0x1, wxRect(4, 83, 1, 18)},    {0, 3, 0, wxRect(0, 83, 1, 18)},
        {1, 0, 0x1, wxRect(108, 0, 18, 18)},  {1, 1, 0, wxRect(72, 19, 18, 18)},
        {1, 2, 0, wxRect(0, 112, 18, 1)},     {1, 3, 0x40, wxRect(4, 83, 18, 1)},
        {1, 3, 0x1, wxRect(4, 83, 18, 1)},    {1, 0, 0x40, wxRect(90, 0, 18, 18)},
        {1, 1, 0x41, wxRect(72, 19, 18, 18)}, // hot and pressed at once is no row of its own: normal
        {0, 0, 0x8, wxRect(0, 0, 18, 18)},
    };
    // Its 18 × 33 matches no source size, which shows that the destination is passed on unchanged
    // and the stretching is left to the copy.
    const wxRect destination(5, 7, 18, 33);
    for (const Case& c : cases) {
        EXPECT_EQ(scrollBarPartCopies(part(c.bar, c.part, c.state, destination)),
                  (Copies {{c.source, destination}}))
            << "bar " << c.bar << " part " << c.part << " state " << c.state;
    }
}

// Bar 3 is the size box, and its 18 × 18 square is stretched to the 18 × 20 asked for. Bar 2 has
// no pieces at all.
TEST(ScrollBarPartTable, TheSizeBoxStretchesItsSquareAndNothingElseIsDrawn) {
    EXPECT_EQ(scrollBarPartCopies(part(3, 0, 0, wxRect(182, 82, 18, 20))),
              (Copies {{wxRect(100, 100, 18, 18), wxRect(182, 82, 18, 20)}}));
    EXPECT_TRUE(scrollBarPartCopies(part(2, 0, 0, wxRect(0, 0, 18, 18))).empty());
    EXPECT_TRUE(scrollBarPartCopies(part(1, 4, 0, wxRect(0, 0, 18, 18))).empty()) << "entry 4 is never drawn";
    ScrollBarDrawRecord prePaint = part(1, 0, 0, wxRect(0, 0, 200, 100));
    // Bar and part would name a vertical arrow, so it is the stage alone that leaves the list
    // empty.
    prePaint.drawStage = ScrollBarDrawRecord::stagePrePaint;
    EXPECT_TRUE(scrollBarPartCopies(prePaint).empty());
}

// The answer is 4 for what the drawer takes charge of and 0 for a bar it does not know. It says
// nothing about whether pixels were copied.
TEST(ScrollBarPartTable, DrawerAnswersDrawnForBothBarsTheSizeBoxAndThePrePaintEvenWithoutAPicture) {
    const wxBitmap none;
    // Bar 7 belongs to no known bar, yet the answer is 4: at the pre-paint stage the bar number
    // does not count.
    ScrollBarDrawRecord prePaint = part(7, 0, 0, wxRect(0, 0, 200, 100));
    prePaint.drawStage = ScrollBarDrawRecord::stagePrePaint;
    EXPECT_EQ(drawScrollBarPart(prePaint, none), 4);
    EXPECT_EQ(drawScrollBarPart(part(0, 2, 0, wxRect(0, 0, 5, 18)), none), 4);
    EXPECT_EQ(drawScrollBarPart(part(1, 5, 0x40, wxRect(0, 0, 18, 40)), none), 4);
    EXPECT_EQ(drawScrollBarPart(part(3, 0, 0, wxRect(0, 0, 18, 18)), none), 4);
    EXPECT_EQ(drawScrollBarPart(part(2, 0, 0, wxRect(0, 0, 18, 18)), none), 0);
    EXPECT_EQ(drawScrollBarPart(part(4, 1, 0, wxRect(0, 0, 18, 18)), none), 0);
}

} // namespace
