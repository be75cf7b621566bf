// The skinned tree control: its pictures under the rows, the skin's colours on the focused row,
// and the series pictures that follow a branch opening and closing.

#include "hub/tree/TreeFixture.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

namespace tree_test {
namespace {

wxColour pixel(const wxImage& image, const wxPoint& at) {
    return wxColour(image.GetRed(at.x, at.y), image.GetGreen(at.x, at.y), image.GetBlue(at.x, at.y));
}

// The control drawn as its paint handler draws it.
wxImage rendered(TreeControl& tree) {
    // At 24 bits a pixel the bitmap has no alpha channel, so the colours read back can be compared
    // exactly with those written to the pictures.
    wxBitmap bitmap(tree.GetClientSize(), 24);
    {
        // The inner scope ends the memory DC before the conversion: a bitmap must not be read
        // while it is still selected into a DC.
        wxMemoryDC dc(bitmap);
        tree.render(dc);
    }
    return bitmap.ConvertToImage();
}

class SkinTreeTest : public TreeTest {
protected:
    // One series, one type and one character hang together on each side: S1, T1 and a1 under
    // "Meadow", S2, T2 and c1 under "Ocean". The tests rely on this when they take children()[0]
    // of each top item. The skin pictures are left to the tests, which have to write them before
    // they call makeView().
    SkinTreeTest() {
        writeTable("SERIES", {{"S1", "Meadow", "", "", ""}, {"S2", "Ocean", "", "", ""}});
        writeTable("WUBTYPES", {typeRow("T1", "Bear", "Bear", "S1"), typeRow("T2", "Crab", "Crab", "S2")});
        writeTable("DEDU", {{"a1", "a1.WUB", "T1", "", "c"}, {"c1", "c1.WUB", "T2", "", "c"}});
        load();
    }
};

TEST_F(SkinTreeTest, RowsLieOverTheStretchedBackgroundAndSeriesRowsOverTheBand) {
    // A 20 × 20 background, blue on the left half and green on the right; a red band.
    writeBmp(working.path() / "Skin/TreeBackground.bmp", 20, 20,
             [](int x, int) { return x < 10 ? wxColour(20, 40, 200) : wxColour(20, 200, 40); });
    // The band has a single colour, so the expected pixel is the same however the 8 × 4 picture is
    // fitted to a row.
    writeBmp(working.path() / "Skin/TreeSeries.bmp", 8, 4, [](int, int) { return wxColour(220, 30, 30); });
    CTreeViewDedu& view = makeView(wxSize(200, 300));
    CSkinTreeCtrl& tree = view.tree();
    ASSERT_TRUE(tree.hasBackground());
    const wxImage image = rendered(tree);
    // itemRect() gives an optional, dereferenced here without a check. That holds because the 300
    // pixel high view shows all four rows; a row out of view would have no value.
    const wxRect series = *tree.itemRect(*tree.topItems()[0], false);
    const wxRect character = *tree.itemRect(*tree.topItems()[0]->children()[0], false);
    // A height 20 pixels below the last row, where only the background shows. The assertion after
    // it keeps the sample inside the image.
    const int empty = tree.itemRect(*tree.topItems()[1]->children()[0], false)->GetBottom() + 20;
    ASSERT_LT(empty, image.GetHeight());
    const int right = tree.contentRect().GetRight() - 2;
    // The right ends of the rows hold no text.
    EXPECT_EQ(pixel(image, wxPoint(right, series.y + series.height / 2)), wxColour(220, 30, 30));
    // Stretched over a width of 200, the 20 pixel picture turns from blue to green at x = 100. The
    // right end of a row is therefore green, and x = 2 in the empty part is blue.
    EXPECT_EQ(pixel(image, wxPoint(right, character.y + 2)), wxColour(20, 200, 40));
    EXPECT_EQ(pixel(image, wxPoint(2, empty)), wxColour(20, 40, 200));
    EXPECT_EQ(pixel(image, wxPoint(right, empty)), wxColour(20, 200, 40));
}

TEST_F(SkinTreeTest, WithoutPicturesTheControlPaintsTheWindowColour) {
    CTreeViewDedu& view = makeView(wxSize(200, 300));
    CSkinTreeCtrl& tree = view.tree();
    EXPECT_FALSE(tree.hasBackground());
    EXPECT_FALSE(tree.hasBand());
    const wxImage image = rendered(tree);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxRect series = *tree.itemRect(*tree.topItems()[0], false);
    // Two samples, because rows and the empty area could differ: one on a series row, where the
    // band would lie, and one near the bottom below all rows.
    EXPECT_EQ(pixel(image, wxPoint(tree.contentRect().GetRight() - 2, series.y + 2)), window);
    EXPECT_EQ(pixel(image, wxPoint(2, image.GetHeight() - 3)), window);
}

TEST_F(SkinTreeTest, TheFocusedRowTakesTheSkinColoursOnlyWhenTheyDiffer) {
    CTreeViewDedu& view = makeView();
    CSkinTreeCtrl& tree = view.tree();
    // stage and state go into the record; answer is the expected return value, and coloured says
    // whether both skin colours must have been written to the record.
    struct Case {
        std::uint32_t stage;
        unsigned state;
        int answer;
        bool coloured;
    };
    // In these rows the focus bit decides the colouring: selected alone stays plain, while focus
    // with either selected or checked is coloured. The answer is a separate matter, since hot asks
    // for notifyPostPaint without any colours.
    const Case cases[] = {
        {TreeCustomDraw::prePaint, 0, TreeCustomDraw::notifyItemDraw, false},
        {0x30001, 0, 0x30, false},
        {0x30002, 0, TreeCustomDraw::skipDefault, false},
        {TreeCustomDraw::itemPrePaint, 0, TreeCustomDraw::doDefault, false},
        {TreeCustomDraw::itemPrePaint, TreeCustomDraw::hot, TreeCustomDraw::notifyPostPaint, false},
        // Selected without focus: drawn like any other row.
        {TreeCustomDraw::itemPrePaint, TreeCustomDraw::selected, TreeCustomDraw::doDefault, false},
        {TreeCustomDraw::itemPrePaint, TreeCustomDraw::selected | TreeCustomDraw::focus,
         TreeCustomDraw::notifyPostPaint, true},
        {TreeCustomDraw::itemPrePaint, TreeCustomDraw::focus | TreeCustomDraw::checked,
         TreeCustomDraw::doDefault, true},
    };
    const wxColour text(84, 28, 78);
    const wxColour back(255, 226, 92);
    tree.setColours(text, back);
    for (const Case& each : cases) {
        TreeCustomDraw record;
        record.drawStage = each.stage;
        record.itemState = each.state;
        // Starting from white, which differs from the skin's text colour, a record that
        // onCustomDraw() leaves alone cannot pass for a coloured one.
        record.textColour = *wxWHITE;
        EXPECT_EQ(tree.onCustomDraw(record), each.answer) << std::hex << each.stage << " " << each.state;
        EXPECT_EQ(record.textColour == text && record.textBackColour == back, each.coloured)
            << std::hex << each.stage << " " << each.state;
    }
    // Equal colours: the control draws as it would without a skin.
    tree.setColours(*wxBLACK, *wxBLACK);
    for (const Case& each : cases) {
        TreeCustomDraw record;
        record.drawStage = each.stage;
        record.itemState = each.state;
        // This includes the prePaint row, which answered notifyItemDraw above: with equal colours
        // the control does not even ask to be called for the single items.
        EXPECT_EQ(tree.onCustomDraw(record), TreeCustomDraw::doDefault);
    }
}

TEST_F(SkinTreeTest, ClosingASeriesShowsTheClosedPictureAndKeepsTheSelectedOne) {
    CTreeViewDedu& view = makeView();
    CSkinTreeCtrl& tree = view.tree();
    TreeItem* meadow = tree.topItems()[0];
    tree.expand(*meadow, false);
    EXPECT_EQ(meadow->image(), 0);
    // Picture 0 is the closed look and 1 the open one. Closing changes only the normal picture, so
    // a selected series looks the same open or closed.
    EXPECT_EQ(meadow->selectedImage(), 1);
    EXPECT_FALSE(tree.itemRect(*meadow->children()[0], false).has_value()) << "its children are out of view";
    tree.expand(*meadow, true);
    EXPECT_EQ(meadow->image(), 1);
    EXPECT_TRUE(tree.itemRect(*meadow->children()[0], false).has_value());
}

} // namespace
} // namespace tree_test
