// The skinned child frame: its drawing read back from a bitmap, its icons, its title, and what
// its size changes tell the main frame and the view.
#include "hub/views/CChildFrame.h"
#include "hub/views/ChildFrameHost.h"

#include "ChildFrameFixture.h"
#include "hub/dialogs/DialogFixture.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

namespace {

using childframetest::ChildFrameFixture;
using testsupport::pumpEvents;
using testsupport::waitUntilPumping;

wxColour at(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Takes 0xRRGGBB apart by hand, because wxColour's own constructor from one number expects red in
// the lowest byte. 0x0A141E becomes (10, 20, 30).
wxColour fromRgb(std::uint32_t rgb) {
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// MAX.bmp is on disk as max.bmp, so the icon is found only by a search that ignores case. No
// caption picture is named, yet the tests expect the pixels of CaptionActive.bmp and
// CaptionInactive.bmp, so the frame has to find those without being told.
const std::string fullSkin = "FrameColor=10, 20, 30\nBorderActiveColor=200, 40, 40\n"
                             "BorderInactiveColor=40, 200, 40\nCloseIconFileName=Close.BMP\n"
                             "MaxIconFileName=MAX.bmp\nFrameX=6\nborderX=2\n";

// Sends a left button press (and its release) at a point of the frame, as the toolkit would.
void click(CChildFrame& frame, wxPoint point) {
    // ProcessEvent runs the handlers before it returns, but what a click sets off may come later,
    // so callers pump events before they rely on the result.
    for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetPosition(point);
        event.SetEventObject(&frame);
        frame.GetEventHandler()->ProcessEvent(event);
    }
}

TEST(CChildFrame, DrawsBorderBandMarksCaptionAndMergedIconsWhereTheLayoutSays) {
    ChildFrameFixture fixture;
    CChildFrame* frame = fixture.host().openFrame(fixture.skinWith(fullSkin), "", wxRect(10, 10, 300, 200));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->frameWidth(), 6);
    EXPECT_EQ(frame->borderWidth(), 2);
    const ChildFrameLayout layout = frame->layout();
    wxImage image = ChildFrameFixture::render(*frame);

    EXPECT_EQ(at(image, 0, 100), wxColour(10, 20, 30)) << "outer border";
    EXPECT_EQ(at(image, 3, 100), wxColour(200, 40, 40)) << "active band";
    EXPECT_EQ(at(image, 12, 1), *wxBLACK) << "vertical mark at the top left";
    EXPECT_EQ(at(image, 12, 2), *wxBLACK);
    EXPECT_EQ(at(image, 13, 1), wxColour(200, 40, 40)) << "beside the mark the band goes on";
    EXPECT_EQ(at(image, 297, 179), *wxBLACK) << "horizontal mark at the bottom right";
    EXPECT_EQ(at(image, 5, 3), wxColour(10, 20, 30)) << "the caption's edge";

    // The caption picture from its top-left, one to one across, at the caption rectangle.
    EXPECT_EQ(layout.caption, wxRect(6, 4, 288, 17));
    // Red in the caption picture repeats every 200 columns, so points below 200 name their source
    // column without doubt. (37, 10) must read red 37, green 80, blue 0x30.
    for (const wxPoint p : {wxPoint(0, 0), wxPoint(37, 10), wxPoint(150, 16)}) {
        EXPECT_EQ(at(image, 6 + p.x, 4 + p.y), fromRgb(childframetest::activeCaptionPixel(p.x, p.y)))
            << p.x << ", " << p.y;
    }
    // Icons: black becomes white, white leaves the caption, a colour is inverted and ORed.
    const wxPoint close = layout.closeIcon;
    EXPECT_EQ(at(image, close.x, close.y), *wxWHITE);
    // closeIcon counts from the frame's corner. Taking off the caption's origin (6, 4) gives the
    // pixel of the caption picture that lies under the icon.
    const int cx = close.x - 6;
    const int cy = close.y - 4;
    EXPECT_EQ(at(image, close.x + 1, close.y), fromRgb(childframetest::activeCaptionPixel(cx + 1, cy)));
    // 0x0FF055 inverted within 24 bits is 0xF00FAA. ORing in a caption pixel, whose blue is 0x30,
    // turns its blue from 0xAA into 0xBA. The mask drops the top byte, which the inversion fills
    // with ones.
    EXPECT_EQ(at(image, close.x + 2, close.y),
              fromRgb((~0x0FF055u & 0xFFFFFFu) | childframetest::activeCaptionPixel(cx + 2, cy)));
    EXPECT_EQ(at(image, layout.maxIcon.x, layout.maxIcon.y), *wxWHITE);

    frame->setActive(false);
    image = ChildFrameFixture::render(*frame);
    EXPECT_EQ(at(image, 3, 100), wxColour(40, 200, 40)) << "inactive band";
    EXPECT_EQ(at(image, 6 + 37, 4 + 10), fromRgb(childframetest::inactiveCaptionPixel(37, 10)));
    EXPECT_EQ(at(image, 12, 1), *wxBLACK);
}

TEST(CChildFrame, WithoutSkinWidthsAndIconsTheBandsAreTheFixedOnesAndTheIconsHitNothing) {
    ChildFrameFixture fixture;
    CChildFrame* frame = fixture.host().openFrame(fixture.skinWith(""), "", wxRect(10, 10, 300, 200));
    EXPECT_EQ(frame->frameWidth(), ChildFrameLayout::systemFrameWidth);
    EXPECT_EQ(frame->borderWidth(), ChildFrameLayout::systemBorderWidth);
    EXPECT_EQ(frame->closeRect().right - frame->closeRect().left, 0);
    EXPECT_EQ(frame->maxRect().right - frame->maxRect().left, 0);
    const wxImage image = ChildFrameFixture::render(*frame);
    // Default colours: frame 0, 0, 96 one pixel wide, band 0, 0, 196 to the fourth pixel.
    EXPECT_EQ(at(image, 0, 100), wxColour(0, 0, 96));
    EXPECT_EQ(at(image, 1, 100), wxColour(0, 0, 196));
    EXPECT_EQ(at(image, 2, 100), wxColour(0, 0, 196));
    EXPECT_EQ(at(image, 3, 100), wxColour(0, 0, 96)) << "the client's edge";
    // 292 is 300 less 4 at each side; 174 is 200 less the 22 above the client area and the 4 below
    // it.
    EXPECT_EQ(frame->clientRect(), wxRect(4, 22, 292, 174));
    // No icon is merged into the caption's right end.
    for (int x = 280; x < 296; ++x) {
        // With a 4 pixel frame the caption starts at (4, 4), so frame column 280 on row 10 shows
        // picture column 276 on row 6. The last column tested, 295, is the caption's last: 4 + 292
        // - 1.
        EXPECT_EQ(at(image, x, 10), fromRgb(childframetest::activeCaptionPixel(x - 4, 6))) << x;
    }
}

TEST(CChildFrame, ClicksOnTheIconsMaximiseRestoreAndCloseWithTheirEdgesIncluded) {
    ChildFrameFixture fixture;
    ChildFrameHost& host = fixture.host();
    CChildFrame* frame = host.openFrame(fixture.skinWith(fullSkin), "", wxRect(10, 10, 300, 200));
    // The icon rectangles count from the client area's origin, so the caption above it has
    // negative rows. 261 to 271 and -13 to -4 span the 10 by 9 pixels of the icon picture.
    EXPECT_EQ(frame->maxRect(), (IniFile::Rect {261, -13, 271, -4}));
    EXPECT_EQ(frame->closeRect(), (IniFile::Rect {274, -13, 284, -4}));
    const wxPoint origin = ChildFrameLayout::clientOrigin(6);

    // Just outside the maximise rectangle: nothing.
    click(*frame, origin + wxPoint(272, -4));
    // Column 272 lies in the gap between the icons, 271 to 274. Pumping lets a deferred maximise
    // happen, or the null check could pass too early.
    pumpEvents();
    EXPECT_EQ(host.maximisedChild(), nullptr);
    // Its bottom-right corner maximises, its top-left corner restores.
    click(*frame, origin + wxPoint(271, -4));
    EXPECT_TRUE(waitUntilPumping([&] { return host.maximisedChild() == frame; }));
    EXPECT_EQ(frame->GetRect(), wxRect(0, 0, 600, 400));
    // The icons follow the frame's new width.
    EXPECT_EQ(frame->maxRect().left, 261 + 300);
    click(*frame, origin + wxPoint(frame->maxRect().left, frame->maxRect().top));
    EXPECT_TRUE(waitUntilPumping([&] { return host.maximisedChild() == nullptr; }));
    EXPECT_EQ(frame->GetRect(), wxRect(10, 10, 300, 200));

    // A double click on the caption does the same.
    wxMouseEvent twice(wxEVT_LEFT_DCLICK);
    twice.SetPosition(wxPoint(100, 10));
    frame->GetEventHandler()->ProcessEvent(twice);
    EXPECT_TRUE(waitUntilPumping([&] { return host.maximisedChild() == frame; }));
    // Restored directly, so that the close icon is back at column 274 for the click below; at the
    // maximised width it lies further right.
    host.restore(*frame);

    click(*frame, origin + wxPoint(274, -13));
    EXPECT_TRUE(waitUntilPumping([&] { return host.frames().empty(); }));
}

// The caption's pixel columns that show the title's white ink.
std::vector<int> inkColumns(const wxImage& image, const wxRect& caption) {
    std::vector<int> columns;
    for (int x = caption.x; x < caption.x + caption.width; ++x) {
        for (int y = caption.y; y < caption.y + caption.height; ++y) {
            if (image.GetRed(x, y) > 200 && image.GetGreen(x, y) > 200 && image.GetBlue(x, y) > 200) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

TEST(CChildFrame, TitleIsCentredWhenItFitsElseLeftAlignedAndClippedBeforeTheIcons) {
    ChildFrameFixture fixture;
    // A plain dark caption and blank icons leave only the title's ink to see.
    childframetest::writeBmp(fixture.folder() / "Dark.bmp", 50, 17, [](int, int) { return 0x202020u; });
    const std::string skin = fixture.skinWith(
        "CaptionActiveFileName=dark.BMP\nCloseIconFileName=Blank.bmp\nMaxIconFileName=Blank.bmp\n"
        "FontName=Arial\nFontHeight=13\nFontBold=1\nFontActiveColor=255, 255, 255\n");
    CChildFrame* frame = fixture.host().openFrame(skin, "Dedu", wxRect(0, 0, 300, 120));
    const ChildFrameLayout layout = frame->layout();
    std::vector<int> ink = inkColumns(ChildFrameFixture::render(*frame), layout.caption);
    ASSERT_FALSE(ink.empty());
    const int middle = layout.titleArea.x + layout.titleArea.width / 2;
    // The mean of the first and last ink columns is the title's centre. 3 pixels of play allow for
    // uneven space around the letters.
    EXPECT_NEAR((ink.front() + ink.back()) / 2.0, middle, 3.0);
    EXPECT_GT(ink.front(), layout.titleArea.x + 50);

    frame->SetLabel("A title far too long for the caption of so narrow a frame, on and on and on");
    EXPECT_EQ(frame->GetLabel(),
              "A title far too long for the caption of so narrow a frame, on and on and on");
    ink = inkColumns(ChildFrameFixture::render(*frame), layout.caption);
    ASSERT_FALSE(ink.empty());
    EXPECT_LE(ink.front(), layout.titleArea.x + 2) << "starts at the area's left edge";
    // GetRight() is the last column inside the area, so ink may reach that column but not pass it.
    EXPECT_LT(ink.back(), layout.titleArea.GetRight() + 1) << "clipped at the maximise icon";
    // The 6 pixels allow for a clip that falls into a gap between letters.
    EXPECT_GE(ink.back(), layout.titleArea.GetRight() - 6) << "and runs up to it";
}

TEST(CChildFrame, MaximisingEnablesRestoreButtonAndRestoringTheActiveChildDisablesIt) {
    ChildFrameFixture fixture;
    CMainFrame& main = fixture.main();
    // A message box during the building of the main frame ends the test here. front() is evaluated
    // only when the assertion fails, so it is not called on an empty list.
    ASSERT_TRUE(fixture.answers().asked().empty()) << fixture.answers().asked().front().text;
    ChildFrameHost& host = fixture.host();
    const std::string skin = fixture.skinWith(fullSkin);
    CChildFrame* first = host.openFrame(skin, "one", wxRect(10, 10, 200, 150));
    CChildFrame* second = host.openFrame(skin, "two", wxRect(60, 40, 200, 150));
    EXPECT_FALSE(main.isButtonEnabled(CMainFrame::restoreButton));

    host.maximise(*second);
    EXPECT_TRUE(second->isMaximised());
    EXPECT_TRUE(main.isButtonEnabled(CMainFrame::restoreButton));
    EXPECT_TRUE(main.childMaximised());

    // A size change of a child that is not the active one leaves the button alone.
    first->SetSize(wxRect(5, 5, 220, 160));
    // SendSizeEvent delivers a size event at once, whether or not the toolkit has sent its own for
    // SetSize, so the checks below are sure to follow one.
    first->SendSizeEvent();
    EXPECT_TRUE(main.isButtonEnabled(CMainFrame::restoreButton));
    EXPECT_TRUE(main.childMaximised());

    host.restore(*second);
    EXPECT_FALSE(second->isMaximised());
    EXPECT_FALSE(main.isButtonEnabled(CMainFrame::restoreButton));
    EXPECT_FALSE(main.childMaximised());

    // Closing a maximised child restores it first.
    host.maximise(*first);
    EXPECT_TRUE(main.isButtonEnabled(CMainFrame::restoreButton));
    // Closing has to clear both the button and the flag, or the main frame would go on offering to
    // restore a child that is gone.
    host.close(*first);
    EXPECT_FALSE(main.isButtonEnabled(CMainFrame::restoreButton));
    EXPECT_FALSE(main.childMaximised());
}

TEST(CChildFrame, AMainFrameWithoutRestoreButtonStillGetsTheFlagAndNoException) {
    ChildFrameFixture fixture(false);
    // Makes sure the skin really left the button out; with a button the rest would only repeat the
    // ordinary case.
    ASSERT_EQ(fixture.main().findButton(CMainFrame::restoreButton), nullptr);
    CChildFrame* frame = fixture.host().openFrame(fixture.skinWith(fullSkin), "", wxRect(10, 10, 200, 150));
    EXPECT_NO_THROW(fixture.host().maximise(*frame));
    EXPECT_TRUE(fixture.main().childMaximised());
    EXPECT_NO_THROW(fixture.host().restore(*frame));
    EXPECT_FALSE(fixture.main().childMaximised());
}

TEST(CChildFrame, SizeAndMoveReachTheViewOnceReadyAndLargeEnough) {
    ChildFrameFixture fixture;
    CChildFrame* frame = fixture.host().openFrame(fixture.skinWith(fullSkin), "", wxRect(10, 10, 200, 150));
    // The frame is the view's wx parent and deletes it along with itself, so the test does not.
    auto* view = new wxWindow(frame, wxID_ANY);
    frame->setView(view);
    EXPECT_EQ(view->GetRect(), frame->clientRect());
    int reloads = 0;
    frame->onViewAreaChanged = [&reloads] { ++reloads; };

    frame->SetSize(wxSize(220, 160));
    frame->SendSizeEvent();
    EXPECT_EQ(reloads, 0) << "the view is not ready yet";
    EXPECT_EQ(view->GetRect(), frame->clientRect()) << "but it is laid out";

    frame->setViewReady(true);
    frame->SendSizeEvent();
    // Exactly 1 also shows that setViewReady sends no notice by itself; the size event after it
    // does.
    EXPECT_EQ(reloads, 1);
    // A client area 9 high is too low: 9 + 2 × 4 + 18 = 35 high frame.
    reloads = 0;
    frame->SetSize(wxSize(220, 35));
    frame->SendSizeEvent();
    EXPECT_EQ(reloads, 0);
    // One pixel more makes the client area 10 high, which is enough. At least 1 is asked for,
    // since SetSize may bring a size event of its own beside the one sent here.
    frame->SetSize(wxSize(220, 36));
    frame->SendSizeEvent();
    EXPECT_GE(reloads, 1);

    reloads = 0;
    wxMoveEvent moved(wxPoint(30, 30));
    moved.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(moved);
    EXPECT_EQ(reloads, 1);
}

TEST(CChildFrame, DraggingTheCaptionMovesTheFrameWithinTheArea) {
    ChildFrameFixture fixture;
    CChildFrame* frame = fixture.host().openFrame(fixture.skinWith(fullSkin), "", wxRect(100, 100, 200, 150));
    // The simulator drives the real pointer, so the frame has to be on the screen before its
    // screen position can be used.
    waitUntilPumping([&] { return frame->IsShownOnScreen(); });
    frame->setView(new wxWindow(frame, wxID_ANY));
    int reloads = 0;
    frame->onViewAreaChanged = [&reloads] { ++reloads; };
    wxUIActionSimulator simulator;
    // (60, 10) is inside the caption, rows 4 to 20, and left of the icons, so the press starts a
    // drag and hits no icon.
    const wxPoint grip = frame->GetScreenPosition() + wxPoint(60, 10);
    simulator.MouseMove(grip);
    waitUntilPumping([&] { return wxGetMousePosition() == grip; });
    simulator.MouseDown();
    // Simulated input arrives through the event queue. Each step waits for its effect, or the
    // frame could see the move before it holds the capture.
    waitUntilPumping([&] { return frame->HasCapture(); });
    simulator.MouseMove(grip + wxPoint(30, 20));
    waitUntilPumping([&] { return frame->GetPosition() == wxPoint(130, 120); });
    EXPECT_EQ(frame->GetPosition(), wxPoint(130, 120));
    // setViewReady is not called in this test, so the notice of a dragged move has to come without
    // it.
    EXPECT_GE(reloads, 1) << "the view hears of the move";
    // The offset counts from the first grip: x would become 100 - 400 = -300 and is held at 0,
    // while y stays at 100 + 20 = 120.
    simulator.MouseMove(grip + wxPoint(-400, 20));
    waitUntilPumping([&] { return frame->GetPosition() == wxPoint(0, 120); });
    EXPECT_EQ(frame->GetPosition(), wxPoint(0, 120)) << "kept inside the area";
    simulator.MouseUp();
    waitUntilPumping([&] { return !frame->HasCapture(); });
    EXPECT_FALSE(frame->HasCapture());
}

} // namespace
