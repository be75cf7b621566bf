// The tree's skinned scroll-bar parts on a display: drawn from a synthetic picture whose every
// pixel tells where it came from, read back pixel by pixel.
#include "hub/tree/ScrollBarPartTable.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

// Both sides stay below 256, so each coordinate fits into one colour channel without wrapping: the
// largest are 149 and 119. The drawing tests read pieces as far as x 143 and y 100.
constexpr int pictureWidth = 150;
constexpr int pictureHeight = 120;
// Its blue of 255 differs from the 77 of each picture pixel, so untouched canvas cannot pass for
// something copied.
const wxColour background(255, 0, 255);

// Red and green name the pixel's place in the picture.
wxColour sourceColour(int x, int y) {
    // The pixel at 126, 28 becomes the colour 126, 28, 77, which leads a wrong result straight
    // back to the place it was copied from.
    return wxColour(static_cast<unsigned char>(x), static_cast<unsigned char>(y), 77);
}

wxBitmap makePicture() {
    wxImage image(pictureWidth, pictureHeight);
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            const wxColour c = sourceColour(x, y);
            image.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
        }
    }
    return wxBitmap(image);
}

// Fills in everything but the device context, which draw() adds once its canvas exists.
ScrollBarDrawRecord part(unsigned bar, unsigned partNumber, unsigned state, const wxRect& rect) {
    ScrollBarDrawRecord record;
    record.drawStage = ScrollBarDrawRecord::stagePart;
    record.bar = bar;
    record.part = partNumber;
    record.state = state;
    record.rect = rect;
    return record;
}

// The record drawn on a background canvas; `answer` takes the drawer's answer.
wxImage draw(ScrollBarDrawRecord record, const wxBitmap& picture, int* answer = nullptr) {
    // At 24 bits the colours come back exactly as drawn, which the comparisons by equality need.
    wxBitmap canvas(60, 120, 24);
    {
        // The DC lives only in this block, so the canvas is released before it is converted.
        wxMemoryDC dc(canvas);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        // The record was passed by value, so this pointer to a local DC does not reach the
        // caller's record.
        record.dc = &dc;
        const int result = drawScrollBarPart(record, picture);
        if (answer != nullptr) {
            *answer = result;
        }
    }
    return canvas.ConvertToImage();
}

wxColour at(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

TEST(ScrollBarPartTableDrawing, AnArrowLandsPixelForPixelWhereTheTableSays) {
    // Source and destination are both 18 × 18, so nothing is scaled and each pixel has exactly one
    // origin. Bar 1 is the vertical one, part 1 its down arrow and state 0x1 pressed.
    const wxImage drawn = draw(part(1, 1, 0x1, wxRect(20, 30, 18, 18)), makePicture());
    // Pressed down arrow of the vertical bar: 108,19,18,18.
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 18; ++x) {
            ASSERT_EQ(at(drawn, 20 + x, 30 + y), sourceColour(108 + x, 19 + y)) << x << ", " << y;
        }
    }
    // The neighbours just left of, right of and below the arrow, which covers x 20..37 and y
    // 30..47, show that the copy does not spill over.
    EXPECT_EQ(at(drawn, 19, 30), background);
    EXPECT_EQ(at(drawn, 38, 47), background);
    EXPECT_EQ(at(drawn, 20, 48), background);
}

TEST(ScrollBarPartTableDrawing, AThumbsMiddleIsStretchedWithoutBlendingBetweenItsCaps) {
    // The thumb covers y 40..99. Each cap takes 9 rows, which leaves 60 - 18 = 42 rows, y 49..90,
    // for the middle.
    const wxImage drawn = draw(part(1, 5, 0x40, wxRect(0, 40, 18, 60)), makePicture());
    for (int x = 0; x < 18; ++x) {
        for (int y = 0; y < 9; ++y) {
            ASSERT_EQ(at(drawn, x, 40 + y), sourceColour(126 + x, 19 + y)) << x << ", " << y;
            // The lower cap starts at source row 28, the same row the middle is stretched from.
            ASSERT_EQ(at(drawn, x, 91 + y), sourceColour(126 + x, 28 + y)) << x << ", " << y;
        }
        for (int y = 49; y < 91; ++y) {
            // One source row fills the whole middle, so y does not appear in the expected colour.
            // Smooth scaling would mix in rows 27 or 29 and fail here.
            ASSERT_EQ(at(drawn, x, y), sourceColour(126 + x, 28)) << x << ", " << y;
        }
    }
    EXPECT_EQ(at(drawn, 0, 39), background);
    EXPECT_EQ(at(drawn, 0, 100), background);
    EXPECT_EQ(at(drawn, 18, 60), background);
}

TEST(ScrollBarPartTableDrawing, ATrackStretchesItsOnePixelColumnAcrossThePart) {
    // The source is one pixel wide, x 0 and y 83..100, so red stays 0 over all 30 columns while
    // green follows y.
    const wxImage drawn = draw(part(0, 3, 0, wxRect(5, 10, 30, 18)), makePicture());
    for (int x = 5; x < 35; ++x) {
        for (int y = 0; y < 18; ++y) {
            ASSERT_EQ(at(drawn, x, 10 + y), sourceColour(0, 83 + y)) << x << ", " << y;
        }
    }
}

TEST(ScrollBarPartTableDrawing, WithoutAPictureNothingIsDrawnButThePartIsStillAnswered) {
    int answer = 0;
    const wxImage drawn = draw(part(3, 0, 0, wxRect(0, 0, 18, 18)), wxBitmap(), &answer);
    EXPECT_EQ(answer, 4);
    EXPECT_EQ(at(drawn, 5, 5), background);
    // A picture too small for the size box's square leaves that copy out too.
    wxImage small(40, 40);
    // The square starts at 100, 100, beyond the 40 × 40 picture. The answer does not depend on
    // whether anything was copied.
    const wxImage skipped = draw(part(3, 0, 0, wxRect(0, 0, 18, 18)), wxBitmap(small), &answer);
    EXPECT_EQ(answer, 4);
    EXPECT_EQ(at(skipped, 5, 5), background);
}

} // namespace
