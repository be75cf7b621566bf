// Where a skinned child frame draws its parts and where its icons answer clicks.
#include "hub/views/ChildFrameHost.h"
#include "hub/views/ChildFrameLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool hasRect(const std::vector<wxRect>& rects, const wxRect& rect) {
    return std::find(rects.begin(), rects.end(), rect) != rects.end();
}

TEST(ChildFrameLayout, SkinWidthsAndIconsPlaceCaptionIconsHitRectanglesAndClient) {
    // 300 × 200, FrameX 6, borderX 2, a 10 × 9 icon; caption 18, border 1, frame 4.
    const ChildFrameLayout layout = ChildFrameLayout::compute(wxSize(300, 200), 6, 2, wxSize(10, 9));
    EXPECT_EQ(layout.caption, wxRect(6, 4, 288, 17));
    EXPECT_EQ(layout.closeIcon, wxPoint(282, 8));
    EXPECT_EQ(layout.maxIcon, wxPoint(269, 8));
    // The hit rectangles keep their own arithmetic, bx left of the drawn icons.
    EXPECT_EQ(layout.closeRect, (IniFile::Rect {274, -13, 284, -4}));
    EXPECT_EQ(layout.maxRect, (IniFile::Rect {261, -13, 271, -4}));
    EXPECT_EQ(layout.titleArea, wxRect(6, 4, 263, 17));
    EXPECT_EQ(layout.client, wxRect(6, 22, 288, 174));
    EXPECT_EQ(ChildFrameLayout::clientOrigin(6), wxPoint(6, 22));

    // Outer border bx wide and b high; the band inside it fx - bx wide and f - b high.
    EXPECT_TRUE(hasRect(layout.frameColour, wxRect(0, 0, 2, 200)));
    EXPECT_TRUE(hasRect(layout.frameColour, wxRect(298, 0, 2, 200)));
    EXPECT_TRUE(hasRect(layout.frameColour, wxRect(0, 199, 300, 1)));
    EXPECT_TRUE(hasRect(layout.band, wxRect(2, 1, 4, 198)));
    EXPECT_TRUE(hasRect(layout.band, wxRect(2, 196, 296, 3)));
    // The caption's edge and the client's edge.
    EXPECT_TRUE(hasRect(layout.frameColour, wxRect(4, 3, 292, 1)));
    EXPECT_TRUE(hasRect(layout.frameColour, wxRect(4, 196, 292, 1)));

    // e = 2, g = 2, k = 10 on the rectangle (2, 1)–(298, 199).
    const std::vector<wxRect> marks = {wxRect(2, 21, 2, 1),    wxRect(2, 179, 2, 1),  wxRect(296, 21, 2, 1),
                                       wxRect(296, 179, 2, 1), wxRect(12, 1, 1, 2),   wxRect(288, 1, 1, 2),
                                       wxRect(12, 197, 1, 2),  wxRect(288, 197, 1, 2)};
    EXPECT_EQ(layout.marks, marks);
}

TEST(ChildFrameLayout, WithoutIconsTheHitRectanglesHaveNoWidth) {
    const ChildFrameLayout layout = ChildFrameLayout::compute(wxSize(300, 200), 4, 1, wxSize(0, 0));
    EXPECT_EQ(layout.caption, wxRect(4, 4, 292, 17));
    EXPECT_EQ(layout.closeRect, (IniFile::Rect {289, -17, 289, -17}));
    EXPECT_EQ(layout.maxRect, (IniFile::Rect {286, -17, 286, -17}));
    EXPECT_EQ(layout.titleArea, wxRect(4, 4, 287, 17));
    EXPECT_EQ(layout.client, wxRect(4, 22, 292, 174));
}

TEST(ChildFrameLayout, HitRectanglesIncludeTheirEdges) {
    const IniFile::Rect rect {10, -13, 20, -4};
    struct Case {
        wxPoint point;
        bool inside;
    };
    for (const Case& c :
         {Case {{10, -13}, true}, Case {{20, -4}, true}, Case {{15, -8}, true}, Case {{9, -8}, false},
          Case {{21, -8}, false}, Case {{15, -14}, false}, Case {{15, -3}, false}}) {
        EXPECT_EQ(ChildFrameLayout::contains(rect, c.point), c.inside) << c.point.x << ", " << c.point.y;
    }
}

TEST(ChildFrameHostRects, TilePutsUpToThreeFramesSideBySideThenColumns) {
    const wxSize area(600, 400);
    EXPECT_EQ(ChildFrameHost::tileRects(area, 0), std::vector<wxRect> {});
    EXPECT_EQ(ChildFrameHost::tileRects(area, 1), std::vector<wxRect> {wxRect(0, 0, 600, 400)});
    EXPECT_EQ(ChildFrameHost::tileRects(area, 2),
              (std::vector<wxRect> {wxRect(0, 0, 300, 400), wxRect(300, 0, 300, 400)}));
    EXPECT_EQ(
        ChildFrameHost::tileRects(area, 3),
        (std::vector<wxRect> {wxRect(0, 0, 200, 400), wxRect(200, 0, 200, 400), wxRect(400, 0, 200, 400)}));
    // Five: two columns, the last one takes the odd frame.
    EXPECT_EQ(
        ChildFrameHost::tileRects(area, 5),
        (std::vector<wxRect> {wxRect(0, 0, 300, 200), wxRect(0, 200, 300, 200), wxRect(300, 0, 300, 133),
                              wxRect(300, 133, 300, 133), wxRect(300, 266, 300, 133)}));
}

TEST(ChildFrameHostRects, CascadeStaggersByOneCaptionAndStartsAgainAtTheCorner) {
    // Step 21 (caption 18 + frame 4 - 1); 400 / 63 = 6 steps fit, so every frame is 474 × 274.
    const std::vector<wxRect> three = ChildFrameHost::cascadeRects(wxSize(600, 400), 3);
    EXPECT_EQ(three, (std::vector<wxRect> {wxRect(0, 0, 474, 274), wxRect(21, 21, 474, 274),
                                           wxRect(42, 42, 474, 274)}));
    EXPECT_EQ(ChildFrameHost::cascadeRects(wxSize(600, 400), 1),
              std::vector<wxRect> {wxRect(0, 0, 474, 274)});
    EXPECT_EQ(ChildFrameHost::cascadeRects(wxSize(600, 400), 8)[7], wxRect(0, 0, 474, 274));
    // An area too low for a single step keeps the frames at the corner, at its own size.
    EXPECT_EQ(ChildFrameHost::cascadeRects(wxSize(100, 50), 2),
              (std::vector<wxRect> {wxRect(0, 0, 100, 50), wxRect(0, 0, 100, 50)}));
}

} // namespace
