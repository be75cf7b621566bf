// The self-drawn scroll bars in a plain window on a display: when they show, what their drawer is
// offered, clicks on arrows and tracks, thumb drags, held presses, hot and pressed parts, and
// quiet once the window is gone.
#include "hub/tree/CoolScrollBars.h"

#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <chrono>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using testsupport::waitUntilPumping;
using namespace std::chrono_literals;

// The two values are 1 and 0, so the tests can write `1 - bar` for the other bar and compare a
// record's bar with plain numbers.
constexpr int vertical = CoolScrollBars::vertical;
constexpr int horizontal = CoolScrollBars::horizontal;
// Magenta marks pixels that nobody painted: the plain look must not use it, or the pixel counts
// below would be wrong.
const wxColour background(255, 0, 255);

// In a 200 × 150 window with a vertical bar over 0..99, page 10, at 20: arrows of 18 at y 0 and
// 132, a thumb of 18 at y 39 on a track of 114.
const wxPoint upArrow(191, 8);
const wxPoint downArrow(191, 141);
const wxPoint thumb(191, 45);
const wxPoint trackAbove(191, 25);
const wxPoint trackBelow(191, 100);
const wxPoint content(50, 50);

class CoolScrollBarsTest : public ::testing::Test {
protected:
    CoolScrollBarsTest() : frame(new wxFrame(nullptr, wxID_ANY, "bars", wxPoint(40, 40), wxDefaultSize)) {
        frame->SetClientSize(200, 150);
        host = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 150));
        bars = std::make_unique<CoolScrollBars>(
            *host,
            [this](ScrollBarDrawRecord& record) {
                // The record is copied, but its dc pointer is good only while the paint runs. The
                // tests may compare it with null later, but must not draw with it.
                records.push_back(record);
                return drawerAnswer;
            },
            [this](int bar, int position) { scrolls.emplace_back(bar, position); });
        // The sizes and the smallest thumb must stay at 18, as the points and rectangles in the
        // tests are worked out from them.
        bars->setSize(CoolScrollBars::both, 18, 18);
        bars->setMinThumbSize(CoolScrollBars::both, 18);
        host->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            // A paint handler has to create its wxPaintDC even when there is nothing to draw. The
            // bars are checked because one test destroys them while the window is still shown.
            wxPaintDC dc(host);
            if (bars) {
                bars->paint(dc);
            }
        });
        for (const wxEventTypeTag<wxMouseEvent>& type :
             {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MOTION, wxEVT_ENTER_WINDOW,
              wxEVT_LEAVE_WINDOW}) {
            host->Bind(type, [this](wxMouseEvent& event) {
                // An event the bars do not use is skipped, so the window's normal handling goes
                // on.
                if (!bars || !bars->onMouse(event)) {
                    event.Skip();
                }
            });
        }
        frame->Show();
        waitUntilPumping([this] { return host->IsShownOnScreen(); });
    }
    ~CoolScrollBarsTest() override {
        // The window goes first and the bars second, so every test also ends with bars that
        // outlive their host.
        destroyHost();
        bars.reset();
    }

    void destroyHost() {
        if (frame != nullptr) {
            frame->Destroy();
            // Destroy() only puts a top-level window on the pending list. Events are pumped until
            // wxWidgets has really deleted it, and the pointers are cleared after that, which
            // makes a second call do nothing.
            waitUntilPumping([this] { return !wxPendingDelete.Member(frame); });
            frame = nullptr;
            host = nullptr;
        }
    }

    void showVertical(int position = 20) { bars->setScrollInfo(vertical, 0, 99, 10, position); }

    // The event goes straight to onMouse() and not through the window, so the result says whether
    // the bars used it. The button state is set by hand, because an event built from its type
    // alone reports no button held.
    bool mouse(wxEventType type, const wxPoint& point, bool leftDown = false) {
        wxMouseEvent event(type);
        event.SetPosition(point);
        event.m_leftDown = leftDown;
        event.SetEventObject(host);
        return bars->onMouse(event);
    }
    bool press(const wxPoint& point) { return mouse(wxEVT_LEFT_DOWN, point, true); }
    bool release(const wxPoint& point) { return mouse(wxEVT_LEFT_UP, point); }
    // When the bars refuse the press, no release is sent and the click counts as refused.
    bool click(const wxPoint& point) { return press(point) && release(point); }

    // The records of one paint into a memory canvas; the canvas is kept in `painted`.
    std::vector<ScrollBarDrawRecord> paintRecords() {
        wxBitmap canvas(host->GetClientSize(), 24);
        {
            wxMemoryDC dc(canvas);
            dc.SetBackground(wxBrush(background));
            dc.Clear();
            // Records left by real paints of the window are dropped here, so the result holds this
            // one paint only.
            records.clear();
            bars->paint(dc);
        }
        painted = canvas.ConvertToImage();
        // The exchange hands the records out and leaves the member empty for the next paint.
        return std::exchange(records, {});
    }
    // Each call paints everything again, so the state is the current one and not that of an
    // earlier paint.
    unsigned stateOf(unsigned bar, unsigned part) {
        for (const ScrollBarDrawRecord& record : paintRecords()) {
            if (record.drawStage == ScrollBarDrawRecord::stagePart && record.bar == bar &&
                record.part == part) {
                return record.state;
            }
        }
        ADD_FAILURE() << "bar " << bar << " part " << part << " was not drawn";
        // ADD_FAILURE() does not leave the function, so a value is still needed; this one equals
        // none of the states the tests expect.
        return 0xFFFF;
    }
    static void pumpFor(std::chrono::milliseconds time) {
        // The condition is never true, so events and timers are served for the whole time. A plain
        // sleep would keep a repeat timer from firing and prove nothing.
        waitUntilPumping([] { return false; }, time);
    }

    wxFrame* frame;
    wxWindow* host {nullptr};
    std::unique_ptr<CoolScrollBars> bars;
    // By default the drawer claims to have drawn each part, so nothing is painted. The test of the
    // plain look sets 0 to hand the parts back.
    int drawerAnswer {CoolScrollBars::drawSkipDefault};
    std::vector<ScrollBarDrawRecord> records;
    std::vector<std::pair<int, int>> scrolls;
    wxImage painted;
};

using Scrolls = std::vector<std::pair<int, int>>;

TEST_F(CoolScrollBarsTest, ABarShowsOnlyWhileThePageIsSmallerThanTheRange) {
    ASSERT_EQ(host->GetClientSize(), wxSize(200, 150));
    struct Case {
        int bar, maximum, page;
        bool visible;
        wxRect content;
    };
    // A range 0..9 has ten positions and fits a page of 10, so there is no bar; 0..10 has eleven
    // and needs one. A visible bar takes 18 pixels from the content: 200 - 18 = 182 in width, or
    // 150 - 18 = 132 in height.
    const Case cases[] = {
        {vertical, 9, 10, false, wxRect(0, 0, 200, 150)},
        {vertical, 10, 10, true, wxRect(0, 0, 182, 150)},
        {vertical, 149, 150, false, wxRect(0, 0, 200, 150)},
        {horizontal, 299, 200, true, wxRect(0, 0, 200, 132)},
        {horizontal, 199, 200, false, wxRect(0, 0, 200, 150)},
    };
    for (const Case& c : cases) {
        // Both bars are hidden before each case, so that a bar left from the case before cannot
        // change the content.
        bars->setScrollInfo(vertical, 0, 0, 1, 0);
        bars->setScrollInfo(horizontal, 0, 0, 1, 0);
        bars->setScrollInfo(c.bar, 0, c.maximum, c.page, 0);
        EXPECT_EQ(bars->isVisible(c.bar), c.visible) << c.bar << ": " << c.maximum << " page " << c.page;
        EXPECT_FALSE(bars->isVisible(1 - c.bar));
        EXPECT_EQ(bars->contentRect(), c.content) << c.bar << ": " << c.maximum << " page " << c.page;
    }
    bars->setScrollInfo(vertical, 0, 99, 10, 0);
    bars->setScrollInfo(horizontal, 0, 299, 200, 0);
    EXPECT_EQ(bars->contentRect(), wxRect(0, 0, 182, 132));
    // When both bars show, the corner between them belongs to neither and is asked for with
    // `both`.
    EXPECT_EQ(bars->barRect(CoolScrollBars::both), wxRect(182, 132, 18, 18));

    // Positions are clamped to the last full page.
    bars->setScrollInfo(vertical, 0, 99, 10, 500);
    // The last position is 99 - 10 + 1 = 90, where the page ends exactly at the maximum.
    EXPECT_EQ(bars->position(vertical), 90);
    bars->setScrollInfo(vertical, 0, 99, 10, -5);
    EXPECT_EQ(bars->position(vertical), 0);
}

TEST_F(CoolScrollBarsTest, PaintOffersOnePrePaintThenEveryVisiblePartAndTheSizeBox) {
    bars->setScrollInfo(vertical, 0, 99, 10, 0);
    // Position 100 lies halfway in 0..200, so the horizontal thumb has track on both sides and all
    // five of its parts are drawn.
    bars->setScrollInfo(horizontal, 0, 299, 100, 100);
    const auto drawn = paintRecords();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front().drawStage, ScrollBarDrawRecord::stagePrePaint);
    std::set<std::pair<unsigned, unsigned>> parts;
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        const ScrollBarDrawRecord& record = drawn[i];
        EXPECT_EQ(record.drawStage, ScrollBarDrawRecord::stagePart);
        EXPECT_EQ(record.state, 0u);
        EXPECT_NE(record.dc, nullptr);
        EXPECT_FALSE(record.rect.IsEmpty());
        // insert() reports false for a pair already in the set, which catches a part drawn twice
        // in one paint.
        EXPECT_TRUE(parts.insert({record.bar, record.part}).second) << "drawn twice";
        if (record.bar == 1 && record.part == 1) {
            // The size box takes the lowest 18 pixels, so the vertical bar ends at y 132 and its
            // down arrow starts at 132 - 18 = 114, not at 132 as with a single bar.
            EXPECT_EQ(record.rect, wxRect(182, 114, 18, 18));
        }
        if (record.bar == 3) {
            EXPECT_EQ(record.rect, wxRect(182, 132, 18, 18));
        }
    }
    // At the top the vertical bar has no track above its thumb.
    const std::set<std::pair<unsigned, unsigned>> expected {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 5},
                                                            {1, 0}, {1, 1}, {1, 3}, {1, 5}, {3, 0}};
    EXPECT_EQ(parts, expected);

    bars->setScrollInfo(horizontal, 0, 0, 1, 0);
    bars->setScrollInfo(vertical, 0, 9, 10, 0);
    const auto none = paintRecords();
    ASSERT_EQ(none.size(), 1u) << "no bar shows: the pre-paint only";
}

TEST_F(CoolScrollBarsTest, PartsTheDrawerLeavesAreDrawnInThePlainLook) {
    showVertical();
    const auto magentaIn = [this](const wxRect& rect) {
        int count = 0;
        // GetBottom() and GetRight() name the last pixel inside the rectangle, so the loops leave
        // out the last row and column. This is why a bar of 18 × 150 gives 17 × 149 when
        // untouched.
        for (int y = rect.y; y < rect.GetBottom(); ++y) {
            for (int x = rect.x; x < rect.GetRight(); ++x) {
                count += painted.GetRed(x, y) == 255 && painted.GetGreen(x, y) == 0 &&
                         painted.GetBlue(x, y) == 255;
            }
        }
        return count;
    };
    const wxRect bar(182, 0, 18, 150);
    paintRecords();
    EXPECT_EQ(magentaIn(bar), 17 * 149) << "the drawer drew the parts (here: nothing)";
    // With the answer 0 the bars draw every part themselves, so no background may show through
    // anywhere in the bar.
    drawerAnswer = 0;
    paintRecords();
    EXPECT_EQ(magentaIn(bar), 0);
    EXPECT_EQ(magentaIn(wxRect(0, 0, 182, 150)), 181 * 149) << "the content is left alone";
}

TEST_F(CoolScrollBarsTest, ArrowsScrollOneLineAndTracksOnePage) {
    showVertical(20);
    EXPECT_TRUE(click(downArrow));
    EXPECT_EQ(scrolls, (Scrolls {{vertical, 21}}));
    EXPECT_EQ(bars->position(vertical), 21);
    EXPECT_TRUE(click(upArrow));
    EXPECT_TRUE(click(trackBelow));
    EXPECT_TRUE(click(trackAbove)); // the thumb moved down to y 50 with the page
    EXPECT_EQ(scrolls, (Scrolls {{vertical, 21}, {vertical, 20}, {vertical, 30}, {vertical, 20}}));

    // Clicks elsewhere are the window's.
    EXPECT_FALSE(click(content));
    EXPECT_FALSE(mouse(wxEVT_MOTION, content));
    EXPECT_EQ(scrolls.size(), 4u);

    // At the end nothing changes and the scroller is not called.
    showVertical(85); // the thumb at y 109..126
    scrolls.clear();
    // The track below the thumb is only y 127 to 131 here. A page from 85 would lead to 95, which
    // is held at 90 and reported once; the arrow click after it finds the position unchanged and
    // reports nothing.
    EXPECT_TRUE(click(wxPoint(191, 129)));
    EXPECT_TRUE(click(downArrow));
    EXPECT_EQ(scrolls, (Scrolls {{vertical, 90}}));
}

TEST_F(CoolScrollBarsTest, TheThumbDragsThePosition) {
    showVertical(20);
    ASSERT_TRUE(press(thumb));
    // Taking hold of the thumb does not scroll; only movement does.
    EXPECT_TRUE(scrolls.empty());
    // 96 pixels of room for positions 0..90: from pixel 21 to 69 is position 65.
    EXPECT_TRUE(mouse(wxEVT_MOTION, thumb + wxPoint(30, 48), true));
    EXPECT_EQ(scrolls.back(), std::make_pair(vertical, 65));
    // Far below the window the thumb stops at the end of its track, and the bar still gets the
    // movement.
    EXPECT_TRUE(mouse(wxEVT_MOTION, wxPoint(191, 400), true));
    EXPECT_EQ(scrolls.back(), std::make_pair(vertical, 90));
    // Movement is measured from the point of the press, so coming back to it restores position 20
    // without drift, even after the pointer overran the end.
    EXPECT_TRUE(mouse(wxEVT_MOTION, thumb, true));
    EXPECT_EQ(scrolls.back(), std::make_pair(vertical, 20));
    EXPECT_TRUE(release(thumb));
    EXPECT_EQ(scrolls.size(), 3u);
    EXPECT_FALSE(host->HasCapture());
}

TEST_F(CoolScrollBarsTest, PressedAndHotPartsReachTheDrawer) {
    showVertical(20);
    // Pressed while the pointer is over the pressed part.
    ASSERT_TRUE(press(downArrow));
    EXPECT_EQ(stateOf(1, 1), ScrollBarDrawRecord::statePressed);
    EXPECT_EQ(stateOf(1, 0), 0u);
    EXPECT_TRUE(mouse(wxEVT_MOTION, content, true)) << "a tracked press keeps the mouse";
    // Off the arrow the part is drawn as released although the press goes on, and it looks pressed
    // again once the pointer returns.
    EXPECT_EQ(stateOf(1, 1), 0u);
    EXPECT_TRUE(mouse(wxEVT_MOTION, downArrow, true));
    EXPECT_EQ(stateOf(1, 1), ScrollBarDrawRecord::statePressed);
    EXPECT_TRUE(release(downArrow));
    EXPECT_EQ(stateOf(1, 1), 0u);

    // Hot only with hot tracking.
    EXPECT_TRUE(mouse(wxEVT_MOTION, thumb));
    EXPECT_EQ(stateOf(1, 5), 0u);
    bars->setStyle(CoolScrollBars::both, CoolScrollBars::styleHotTracked);
    // The style alone does not make a part hot; the next movement does, so the pointer is moved by
    // a pixel.
    EXPECT_TRUE(mouse(wxEVT_MOTION, thumb + wxPoint(1, 0)));
    EXPECT_EQ(stateOf(1, 5), ScrollBarDrawRecord::stateHot);
    EXPECT_EQ(stateOf(1, 1), 0u);
    EXPECT_TRUE(mouse(wxEVT_MOTION, downArrow));
    EXPECT_EQ(stateOf(1, 5), 0u);
    EXPECT_EQ(stateOf(1, 1), ScrollBarDrawRecord::stateHot);
    // The leave event clears the hot part but is still reported as unused, so the window can
    // handle it too. The move to the content further down behaves the same.
    EXPECT_FALSE(mouse(wxEVT_LEAVE_WINDOW, wxPoint(-1, -1)));
    EXPECT_EQ(stateOf(1, 1), 0u);
    EXPECT_TRUE(mouse(wxEVT_MOTION, thumb));
    EXPECT_FALSE(mouse(wxEVT_MOTION, content));
    EXPECT_EQ(stateOf(1, 5), 0u);
}

TEST_F(CoolScrollBarsTest, AHeldArrowRepeatsUntilReleased) {
    showVertical(20);
    ASSERT_TRUE(press(downArrow));
    // The press itself scrolls once; the further steps come from repeats that need the event loop,
    // which is why the wait pumps events.
    EXPECT_TRUE(waitUntilPumping([this] { return scrolls.size() >= 4; }));
    EXPECT_TRUE(release(downArrow));
    const std::size_t count = scrolls.size();
    pumpFor(300ms);
    EXPECT_EQ(scrolls.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        // Each repeat moves by exactly one line from the last position: 21, 22, 23 and so on, with
        // none skipped or sent twice.
        EXPECT_EQ(scrolls[i], std::make_pair(vertical, 21 + static_cast<int>(i)));
    }
}

TEST_F(CoolScrollBarsTest, AHeldTrackPagesUntilTheThumbReachesThePointer) {
    showVertical(0);
    ASSERT_TRUE(press(trackBelow));
    // At 70 the thumb lies at y 93..110, under the pointer at y 100: the paging stops there.
    EXPECT_TRUE(waitUntilPumping([this] { return !scrolls.empty() && scrolls.back().second == 70; }));
    // The button is still held during this wait, so it shows that the paging has stopped by itself
    // and not through the release.
    pumpFor(300ms);
    EXPECT_TRUE(release(trackBelow));
    EXPECT_EQ(scrolls, (Scrolls {{vertical, 10},
                                 {vertical, 20},
                                 {vertical, 30},
                                 {vertical, 40},
                                 {vertical, 50},
                                 {vertical, 60},
                                 {vertical, 70}}));
}

TEST_F(CoolScrollBarsTest, ARealClickOnTheDownArrowScrollsOneLine) {
    showVertical(20);
    wxUIActionSimulator simulator;
    const wxPoint target = host->ClientToScreen(downArrow);
    simulator.MouseMove(target);
    // The pointer is moved by the display and may arrive later, so the click waits until it is
    // there.
    waitUntilPumping([&] { return wxGetMousePosition() == target; });
    simulator.MouseClick();
    // The position changes on the press already. Waiting for the capture to end as well makes sure
    // that the release was handled before the result is compared.
    EXPECT_TRUE(waitUntilPumping([this] { return !scrolls.empty() && !host->HasCapture(); }));
    EXPECT_EQ(scrolls, (Scrolls {{vertical, 21}}));
    // The pointer stays put for the next test programs on this display: off their windows.
    simulator.MouseMove(wxPoint(1000, 900));
    waitUntilPumping([] { return wxGetMousePosition() == wxPoint(1000, 900); });
}

TEST_F(CoolScrollBarsTest, NothingFiresOnceTheHostWindowIsGone) {
    showVertical(20);
    ASSERT_TRUE(press(downArrow));
    ASSERT_EQ(scrolls.size(), 1u);
    // The window is destroyed in the middle of a press, while the mouse is captured and repeats
    // are due.
    destroyHost();
    const std::size_t count = scrolls.size();
    pumpFor(600ms);
    EXPECT_EQ(scrolls.size(), count);
    // The bars outlive their window quietly.
    EXPECT_TRUE(bars->contentRect().IsEmpty());
    wxMouseEvent event(wxEVT_LEFT_UP);
    EXPECT_FALSE(bars->onMouse(event));
}

TEST_F(CoolScrollBarsTest, BarsDestroyedDuringAHeldPressStopAndLetTheMouseGo) {
    showVertical(20);
    ASSERT_TRUE(press(downArrow));
    bars.reset();
    // The window lives on here, so a capture left behind would keep sending it the mouse events of
    // the whole display.
    EXPECT_FALSE(host->HasCapture());
    const std::size_t count = scrolls.size();
    pumpFor(600ms);
    EXPECT_EQ(scrolls.size(), count);
}

} // namespace
