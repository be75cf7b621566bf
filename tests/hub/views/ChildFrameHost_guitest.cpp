// The host of the child frames: the active child, maximise and restore, tile and cascade,
// closing, frames that go away by other hands, and a picture of two frames.
#include "hub/views/CChildFrame.h"
#include "hub/views/ChildFrameHost.h"

#include "ChildFrameFixture.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include <filesystem>

namespace {

using childframetest::ChildFrameFixture;
using testsupport::waitUntilPumping;

// The rectangles keep the order of the given frames, so a comparison with tileRects or
// cascadeRects also checks which frame got which place.
std::vector<wxRect> rectsOf(const std::vector<CChildFrame*>& frames) {
    std::vector<wxRect> rects;
    for (const CChildFrame* frame : frames) {
        rects.push_back(frame->GetRect());
    }
    return rects;
}

// Each test gets its own fixture and host. Frames are opened through the host and live as children
// of the fixture's area, so the tests hold plain pointers that they don't own and that dangle once
// a frame is closed or destroyed.
class ChildFrameHostTest : public ::testing::Test {
protected:
    CChildFrame* open(const wxString& title, const wxRect& rect) {
        return fixture.host().openFrame(skin, title, rect);
    }

    ChildFrameFixture fixture;
    // Must stay below fixture: members are initialised in order of declaration, and this
    // initialiser already calls fixture.skinWith.
    const std::string skin = fixture.skinWith("CloseIconFileName=Close.bmp\nMaxIconFileName=max.bmp\n");
};

TEST_F(ChildFrameHostTest, TheNewestFrameIsActiveAndAClickActivatesAnother) {
    ChildFrameHost& host = fixture.host();
    EXPECT_EQ(host.activeChild(), nullptr);
    CChildFrame* first = open("one", wxRect(0, 0, 200, 150));
    EXPECT_EQ(host.activeChild(), first);
    EXPECT_TRUE(first->isActive());
    CChildFrame* second = open("two", wxRect(50, 50, 200, 150));
    EXPECT_EQ(host.activeChild(), second);
    EXPECT_FALSE(first->isActive());
    EXPECT_TRUE(second->isActive());
    EXPECT_EQ(host.frames(), (std::vector<CChildFrame*> {first, second}));

    wxMouseEvent press(wxEVT_LEFT_DOWN);
    // The offset of 20 pixels from the corner of the client area puts the press inside the frame's
    // contents, away from caption and icons, so it can only activate.
    press.SetPosition(first->clientRect().GetPosition() + wxPoint(20, 20));
    // ProcessEvent runs the handler before it returns, so the result can be checked without
    // pumping events.
    first->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(host.activeChild(), first);
    EXPECT_TRUE(first->isActive());
    EXPECT_FALSE(second->isActive());
}

TEST_F(ChildFrameHostTest, MaximiseFillsTheAreaFollowsActivationAndRestoreGoesBack) {
    ChildFrameHost& host = fixture.host();
    std::vector<bool> notices;
    // Records each notice in order. The list is compared only at the end, so it also shows which
    // steps must stay silent.
    host.onMaximisedChanged = [&notices](bool maximised) { notices.push_back(maximised); };
    CChildFrame* first = open("one", wxRect(10, 20, 200, 150));
    CChildFrame* second = open("two", wxRect(50, 60, 210, 160));

    host.maximise(*first);
    EXPECT_EQ(host.maximisedChild(), first);
    EXPECT_EQ(host.activeChild(), first);
    EXPECT_EQ(first->GetRect(), wxRect(0, 0, 600, 400));
    // Maximising one frame leaves the others' rectangles alone.
    EXPECT_EQ(second->GetRect(), wxRect(50, 60, 210, 160));

    // The maximised state moves with the activation.
    host.activate(*second);
    EXPECT_EQ(host.maximisedChild(), second);
    EXPECT_EQ(first->GetRect(), wxRect(10, 20, 200, 150));
    EXPECT_EQ(second->GetRect(), wxRect(0, 0, 600, 400));

    // A larger area keeps the maximised child filling it.
    fixture.area().SetSize(wxSize(640, 420));
    // The new size may reach the child through a later size event, so the test pumps events until
    // it arrives instead of checking at once.
    EXPECT_TRUE(waitUntilPumping([&] { return second->GetSize() == wxSize(640, 420); }));

    host.restore(*first); // not maximised: nothing
    EXPECT_EQ(host.maximisedChild(), second);
    host.restore(*second);
    EXPECT_EQ(host.maximisedChild(), nullptr);
    // second was maximised by activation and not by a call to maximise, yet its own earlier
    // rectangle was kept for the way back.
    EXPECT_EQ(second->GetRect(), wxRect(50, 60, 210, 160));
    // Two notices for four steps: passing the maximised state from first to second gives none,
    // because some child stays maximised, and neither does restoring a frame that isn't maximised.
    EXPECT_EQ(notices, (std::vector<bool> {true, false}));
}

TEST_F(ChildFrameHostTest, TileAndCascadeLayOutOneTwoAndThreeFrames) {
    ChildFrameHost& host = fixture.host();
    const wxSize area = fixture.area().GetClientSize();
    std::vector<CChildFrame*> frames;
    for (int count = 1; count <= 3; ++count) {
        // Frames pile up in the same host, so from the second round on each layout starts from the
        // cascade of the round before.
        frames.push_back(open(wxString::Format("frame %d", count), wxRect(count * 30, count * 20, 150, 100)));
        host.tile();
        EXPECT_EQ(rectsOf(host.frames()), ChildFrameHost::tileRects(area, count)) << count << " tiled";
        host.cascade();
        const std::vector<wxRect> cascaded = ChildFrameHost::cascadeRects(area, count);
        // The active child (the newest) comes last, in front.
        EXPECT_EQ(frames.back()->GetRect(), cascaded.back()) << count << " cascaded";
        EXPECT_EQ(frames.front()->GetRect(), cascaded.front()) << count << " cascaded";
    }
    // With the first active, it goes to the front and the others move up.
    host.activate(*frames[0]);
    host.cascade();
    const std::vector<wxRect> cascaded = ChildFrameHost::cascadeRects(area, 3);
    // The places go by depth and not by order of opening: frames[1] gets the corner, frames[2] the
    // next step and frames[0], being active, the last one.
    EXPECT_EQ(rectsOf({frames[1], frames[2], frames[0]}), cascaded);

    // A maximised child is restored before tiling.
    host.maximise(*frames[1]);
    host.tile();
    // A frame still maximised would cover the whole area and fail the comparison with the three
    // tiles below.
    EXPECT_EQ(host.maximisedChild(), nullptr);
    EXPECT_EQ(rectsOf(host.frames()), ChildFrameHost::tileRects(area, 3));
}

TEST_F(ChildFrameHostTest, ClosingAndOutsideDestructionLeaveTheListAtOnce) {
    ChildFrameHost& host = fixture.host();
    CChildFrame* first = open("one", wxRect(0, 0, 200, 150));
    CChildFrame* second = open("two", wxRect(20, 20, 200, 150));
    CChildFrame* third = open("three", wxRect(40, 40, 200, 150));
    // After these two calls the order of activation is second, first, third. Without the first
    // call, second would be the one to follow third, and the test couldn't tell recent activation
    // from order of opening.
    host.activate(*first);
    host.activate(*third);

    // Destroyed by someone else: gone from the list, and the one active before it is active.
    third->Destroy();
    // The list keeps the order of opening although first was active more recently than second. No
    // events are pumped in between, so the host must learn of the destruction while Destroy runs.
    EXPECT_EQ(host.frames(), (std::vector<CChildFrame*> {first, second}));
    EXPECT_EQ(host.activeChild(), first);
    EXPECT_TRUE(first->isActive());

    host.close(*first);
    EXPECT_EQ(host.frames(), std::vector<CChildFrame*> {second});
    EXPECT_EQ(host.activeChild(), second);

    // closeAll then meets two frames, one of them maximised, so it has to clear the maximised
    // state as well as the list.
    open("four", wxRect(0, 0, 100, 100));
    host.maximise(*second);
    host.closeAll();
    EXPECT_TRUE(host.frames().empty());
    EXPECT_EQ(host.activeChild(), nullptr);
    EXPECT_EQ(host.maximisedChild(), nullptr);
    // With no maximised child left, the main frame must not offer its restore button.
    EXPECT_FALSE(fixture.main().isButtonEnabled(CMainFrame::restoreButton));
}

TEST_F(ChildFrameHostTest, AnAreaDestroyedFirstEmptiesTheHostAndAHostGoneFirstLeavesWorkingFrames) {
    open("one", wxRect(0, 0, 200, 150));
    open("two", wxRect(20, 20, 200, 150));
    // Deletes the frames behind the host's back, without going through close.
    fixture.area().DestroyChildren();
    EXPECT_TRUE(fixture.host().frames().empty());
    EXPECT_EQ(fixture.host().activeChild(), nullptr);

    // The emptied host still has to accept a new frame.
    CChildFrame* orphan = open("three", wxRect(0, 0, 200, 150));
    // A wxWeakRef becomes null when its window is deleted, so the end of the frame can be checked
    // without touching the dangling pointer.
    wxWeakRef<CChildFrame> watch(orphan);
    fixture.dropHost();
    // Without its host the frame still sizes, draws and closes.
    orphan->SetSize(wxSize(220, 160));
    // Runs the size handler right away, now that there is no host to report to.
    orphan->SendSizeEvent();
    EXPECT_TRUE(ChildFrameFixture::render(*orphan).IsOk());
    orphan->closeFrame();
    EXPECT_EQ(watch.get(), nullptr);
}

TEST_F(ChildFrameHostTest, ScreenshotOfAnActiveAndAnInactiveFrameInTheDemoSkin) {
    const std::string demo = std::string(DEDU_DEMO_SKIN) + "/MirabelQV600_800/skin.ini";
    ChildFrameHost& host = fixture.host();
    CChildFrame* back = host.openFrame(demo, "Mirabel's first Dedu", wxRect(24, 20, 300, 210));
    CChildFrame* front = host.openFrame(demo, "A very fine Dedu in the album", wxRect(170, 110, 340, 230));
    // The picture is of use only if it shows one frame of each state, so the test stops here
    // otherwise.
    ASSERT_TRUE(front->isActive());
    ASSERT_FALSE(back->isActive());

    // The area as the frames would sit on it: a plain stage, each frame over it with a dark
    // viewer in its client area.
    const wxSize size(540, 370);
    wxBitmap shot(size, 24);
    {
        // The inner block ends this DC before shot is converted, since a bitmap should not be read
        // while it is selected into a DC.
        wxMemoryDC dc(shot);
        dc.SetBackground(wxBrush(wxColour(205, 232, 255)));
        dc.Clear();
        // The order matters: the frames overlap from x 170 to 324 and y 110 to 230, and the one
        // drawn last covers the other.
        for (CChildFrame* frame : {back, front}) {
            wxBitmap picture(frame->GetSize(), 24);
            {
                wxMemoryDC frameDc(picture);
                frame->drawFrame(frameDc);
                frameDc.SetBrush(wxBrush(wxColour(36, 40, 96)));
                // Without a pen the rectangle has no outline, so the fill alone covers the client
                // area and the frame's edge stays visible.
                frameDc.SetPen(*wxTRANSPARENT_PEN);
                frameDc.DrawRectangle(frame->clientRect());
            }
            dc.DrawBitmap(picture, frame->GetPosition());
        }
    }
    std::filesystem::create_directories(DEDU_SCREENSHOT_DIR);
    // Only the saving is checked; the pixels are left for a person to look at.
    EXPECT_TRUE(shot.ConvertToImage().SaveFile(std::string(DEDU_SCREENSHOT_DIR) + "/childframes.png",
                                               wxBITMAP_TYPE_PNG));
}

} // namespace
