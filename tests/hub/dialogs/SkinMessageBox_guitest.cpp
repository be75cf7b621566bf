// The skinned message box on a display: its skin, button, see-through colour, text and answers.
#include "hub/dialogs/SkinMessageBox.h"

#include "hub/frame/HoverBitmapButton.h"

#include "DialogFixture.h"
#include "support/MessageBoxAnswers.h"
#include "support/TempDir.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace {

using dialogtest::WorkingFolder;
using testsupport::waitUntilPumping;

// These colours are far apart, so a pixel read back from the screen can belong to only one part of
// the skin. None of them passes isWhite, which lets the text tests count text pixels alone.
const wxColour red(255, 0, 0);
const wxColour blue(0, 0, 255);
const wxColour panel(40, 30, 90);
const wxColour buttonGreen(0, 90, 0);

// All three channels must be above 200, so glyph edges that blend into the dark panel may not
// count as text.
bool isWhite(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) > 200 && image.GetBlue(x, y) > 200;
}

// A 200 × 160 dialog skin: a dark panel with red corner squares and a blue strip at the top, and
// dark green button pictures.
class SkinMessageBoxTest : public ::testing::Test {
protected:
    // The files are written before any box exists. A test that wants another setting or no skin
    // changes the folder first and only then calls makeBox.
    SkinMessageBoxTest() {
        dialogtest::writeBmp(folder.path() / "Skin/DefDialogSkin.bmp", 200, 160, [](int x, int y) {
            // The corners are columns 0 to 11 and 188 to 199 in rows 0 to 11 and 148 to 159. They
            // are tested before the strip, so (3, 3) is red although it lies in the strip's rows,
            // while (100, 3) is blue.
            if ((x < 12 || x >= 188) && (y < 12 || y >= 148)) {
                return red;
            }
            return y < 6 ? blue : panel;
        });
        // Both pictures are alike, so the colour read at the button is the same whichever of them
        // is drawn.
        for (const char* name : {"Skin/Accept.bmp", "Skin/Accept_over.bmp"}) {
            dialogtest::writeBmp(folder.path() / name, 75, 75, [](int, int) { return buttonGreen; });
        }
    }
    // Destroy only queues a top-level window for deletion, so events are handled until the box has
    // left the list. The pointer is just looked up there, not followed. This happens before the
    // members go, so the folder outlasts the box.
    ~SkinMessageBoxTest() override {
        if (box != nullptr) {
            box->Destroy();
            waitUntilPumping([this] { return !wxPendingDelete.Member(box); });
        }
    }

    // Call this once per test: the fixture remembers and destroys only the last box made.
    SkinMessageBox& makeBox(const std::string& text) {
        box = new SkinMessageBox(nullptr, text);
        // Each box in a place of its own: a box of the test before may linger on the screen a moment.
        static int made = 0;
        // Sixteen places in a 4 by 4 grid, then the first again. With made at 5 the box goes to 40
        // + 240 × 1 = 280 across and 40 + 200 × 1 = 240 down. The steps leave 40 pixels between
        // boxes of the skin's size.
        box->Move(40 + 240 * (made % 4), 40 + 200 * (made / 4 % 4));
        ++made;
        return *box;
    }

    WorkingFolder folder;
    SkinMessageBox* box {nullptr};
};

TEST_F(SkinMessageBoxTest, WithoutSettingsTheButtonSitsBelowTheCentreAndRedIsCutOut) {
    SkinMessageBox& shown = makeBox("Hello");
    EXPECT_EQ(shown.GetClientSize(), wxSize(200, 160)) << "sized to the skin";
    ASSERT_NE(shown.acceptButton(), nullptr);
    // That is (63, 95), so the lower edge would be at 170, past the window's 160 rows. The point
    // (100, 130) read below is well inside the visible part.
    EXPECT_EQ(shown.acceptButton()->GetRect(), wxRect(200 / 2 - 37, 160 / 2 + 15, 75, 75));
    EXPECT_EQ(shown.acceptButton()->GetId(), 1);
    EXPECT_EQ(shown.fontName(), "Arial");
    EXPECT_EQ(shown.fontHeight(), 24);
    // fontName keeps the name that was asked for, while font() has the face that stands in for it
    // on this system.
    EXPECT_EQ(shown.font().GetFaceName(), "Liberation Sans");

    dialogtest::showAndWaitForPaint(shown);
    using dialogtest::screenColourOnceItIs;
    using dialogtest::screenColourOnceItIsNot;
    // What lies behind the window is unknown, so the check can only be that red is no longer
    // there.
    EXPECT_NE(screenColourOnceItIsNot(shown, {3, 3}, red), red)
        << "the red corner is outside the window's shape";
    EXPECT_NE(screenColourOnceItIsNot(shown, {196, 156}, red), red);
    EXPECT_EQ(screenColourOnceItIs(shown, {100, 3}, blue), blue);
    EXPECT_EQ(screenColourOnceItIs(shown, {30, 100}, panel), panel);
    EXPECT_EQ(screenColourOnceItIs(shown, {100, 130}, buttonGreen), buttonGreen) << "the accept button";
}

TEST_F(SkinMessageBoxTest, SettingsFileMovesTheButtonAndChoosesTheColourAndFont) {
    // The file has to be there before the box is made, because the button's place is checked right
    // after construction.
    testsupport::writeFile(folder.path() / "Skin/SkinDialog.ini",
                           "[Params]\nButtonMoveY=-20.0\ntransColor=0, 0, 255\nFontName=MS Sans Serif\n"
                           "FontHeight=13.6\n");
    SkinMessageBox& shown = makeBox("");
    // The setting replaces the default offset of 15 instead of adding to it: 80 - 20 = 60, not 75.
    EXPECT_EQ(shown.acceptButton()->GetPosition(), wxPoint(100 - 37, 80 - 20));
    EXPECT_EQ(shown.fontHeight(), 13) << "the height is used as a whole number";
    EXPECT_EQ(shown.font().GetFaceName(), "DejaVu Sans");

    dialogtest::showAndWaitForPaint(shown);
    EXPECT_NE(dialogtest::screenColourOnceItIsNot(shown, {100, 3}, blue), blue) << "blue is see-through now";
    EXPECT_EQ(dialogtest::screenColourOnceItIs(shown, {3, 3}, red), red) << "and red stays";
}

TEST_F(SkinMessageBoxTest, TextIsWhiteOnlyInsideTheShrunkRectangle) {
    std::string text;
    // At height 24, these 240 characters are more than 160 × 80 pixels can hold, so text that was
    // not kept to its rectangle would spill over and be caught below.
    for (int i = 0; i < 40; ++i) {
        text += "words ";
    }
    SkinMessageBox& shown = makeBox(text);
    // The button would hide part of the text rectangle; this test is about the text.
    shown.acceptButton()->Hide();
    dialogtest::showAndWaitForPaint(shown);
    const wxImage screen = dialogtest::screenOf(shown);
    // For 200 × 160 the rectangle leaves 20 pixels at the left and right and 40 above and below,
    // so text may cover columns 20 to 179 and rows 40 to 119.
    const wxRect inside = SkinnedDialog::textRect(shown.GetClientSize());
    EXPECT_EQ(inside, wxRect(20, 40, 160, 80));
    int whiteInside = 0;
    for (int y = 0; y < screen.GetHeight(); ++y) {
        for (int x = 0; x < screen.GetWidth(); ++x) {
            if (isWhite(screen, x, y)) {
                ASSERT_TRUE(inside.Contains(x, y)) << "text pixel at " << x << "," << y;
                ++whiteInside;
            }
        }
    }
    // Without this count the test would also pass if no text had been painted at all.
    EXPECT_GT(whiteInside, 200) << "the text fills its rectangle";
}

TEST_F(SkinMessageBoxTest, AnEmptyTextPaintsNoText) {
    SkinMessageBox& shown = makeBox("");
    shown.acceptButton()->Hide();
    dialogtest::showAndWaitForPaint(shown);
    const wxImage screen = dialogtest::screenOf(shown);
    for (int y = 0; y < screen.GetHeight(); ++y) {
        for (int x = 0; x < screen.GetWidth(); ++x) {
            ASSERT_FALSE(isWhite(screen, x, y)) << x << "," << y;
        }
    }
}

TEST_F(SkinMessageBoxTest, AMissingSkinLeavesTheTemplateSizeAndABadBitmapIsRefused) {
    std::filesystem::remove(folder.path() / "Skin/DefDialogSkin.bmp");
    SkinMessageBox& shown = makeBox("text");
    EXPECT_FALSE(shown.hasBitmap());
    const DialogUnits& units = shown.units();
    // The expected size goes through the dialog's own units, since the pixels in a dialog unit
    // depend on the font.
    EXPECT_EQ(shown.GetClientSize(), wxSize(units.toPixelsX(220), units.toPixelsY(126)));
    EXPECT_FALSE(shown.setBitmap(wxBitmap()));
    EXPECT_EQ(shown.bitmapWidth(), 0);
}

TEST_F(SkinMessageBoxTest, PressingTheAcceptButtonEndsTheRunWithOne) {
    SkinMessageBox& shown = makeBox("Press the button");
    // Should the click never arrive, the run still ends, with an answer the test rejects.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { shown.EndModal(99); });
    guard.StartOnce(static_cast<int>(testsupport::patience.count()));
    // ShowModal blocks, so the click is queued beforehand and runs once the modal loop handles
    // events.
    shown.CallAfter([&] {
        wxUIActionSimulator simulator;
        const wxPoint centre = shown.acceptButton()->GetScreenRect().GetPosition() + wxPoint(37, 37);
        simulator.MouseMove(centre);
        // The click lands wherever the pointer is, so it must wait until the pointer has arrived.
        waitUntilPumping([&] { return wxGetMousePosition() == centre; });
        simulator.MouseClick();
    });
    EXPECT_EQ(shown.ShowModal(), 1);
}

TEST_F(SkinMessageBoxTest, DraggingFromAnywhereMovesTheBox) {
    SkinMessageBox& shown = makeBox("");
    dialogtest::showAndWaitForPaint(shown);
    const wxPoint start = shown.GetPosition();
    wxUIActionSimulator simulator;
    // This point is on the plain panel, clear of the cut-out corners, the blue strip and the
    // button.
    const wxPoint grip = shown.GetScreenPosition() + wxPoint(30, 20);
    simulator.MouseMove(grip);
    waitUntilPumping([&] { return wxGetMousePosition() == grip; });
    simulator.MouseDown();
    // The move must not start before the box has the mouse, or the drag would miss it.
    waitUntilPumping([&] { return shown.HasCapture(); });
    simulator.MouseMove(grip + wxPoint(25, 12));
    waitUntilPumping([&] { return shown.GetPosition() == start + wxPoint(25, 12); });
    simulator.MouseUp();
    waitUntilPumping([&] { return !shown.HasCapture(); });
    EXPECT_EQ(shown.GetPosition(), start + wxPoint(25, 12));
}

TEST(SkinMessageBoxShow, GoesThroughTheMessageBoxFunctionUnlessSuppressed) {
    {
        // The answers are in force only within this block, so the Cancel answers below start
        // afresh.
        testsupport::MessageBoxAnswers answers(platform::MessageBoxResult::Ok);
        EXPECT_EQ(SkinMessageBox::show("Not now", "Caption", true), -1);
        EXPECT_TRUE(answers.asked().empty()) << "a suppressed box shows nothing";
        EXPECT_EQ(SkinMessageBox::show("Remote Offered: Luna", "Caption"), 1);
        ASSERT_EQ(answers.asked().size(), 1U);
        EXPECT_EQ(answers.asked()[0].text, "Remote Offered: Luna");
        EXPECT_EQ(answers.asked()[0].look, platform::MessageBoxLook::skinned);
    }
    testsupport::MessageBoxAnswers closed(platform::MessageBoxResult::Cancel);
    // The numbers returned are 1 for Ok, 2 for Cancel and -1 when the box was suppressed and
    // nobody was asked.
    EXPECT_EQ(SkinMessageBox::show("Closed another way", "Caption"), 2);
}

} // namespace
