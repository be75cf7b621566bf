// The skinned progress bar on a display: range and position, the tiled paint read back pixel by
// pixel, the platform's gauge without a picture, and positions handed over from worker threads.
#include "hub/dialogs/SkinProgressCtrl.h"

#include "engine/Dib.h"
#include "support/TempDir.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <atomic>
#include <filesystem>
#include <ostream>
#include <thread>
#include <vector>

namespace {

using testsupport::waitUntil;
using testsupport::waitUntilPumping;

// Neither side divides the 98 × 18 interior of a 100 × 20 bar, so the cut tiles at both edges get
// tested. A larger tile could overflow the colour bytes: the last pixel now gives 10 + 29 × 8 =
// 242 and 100 + 15 × 8 = 220.
constexpr int tileWidth = 30;
constexpr int tileHeight = 16;
// Its blue of 90 differs from the 200 of every tile pixel, so background and tile cannot be
// mistaken for each other.
const wxColour background(40, 200, 90);

// Every pixel of the tile has a colour of its own, so a read-back pixel tells where in the tile it is.
wxColour tileColour(int x, int y) {
    // Red tells the column and green the row: tile pixel (4, 2) is (42, 116, 200).
    return wxColour(static_cast<unsigned char>(10 + x * 8), static_cast<unsigned char>(100 + y * 8), 200);
}

wxBitmap makeTile() {
    wxImage image(tileWidth, tileHeight);
    for (int y = 0; y < tileHeight; ++y) {
        for (int x = 0; x < tileWidth; ++x) {
            const wxColour c = tileColour(x, y);
            image.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
        }
    }
    return wxBitmap(image);
}

wxColour at(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// A bar that notes what its overlay hook was given.
class OverlayBar : public SkinProgressCtrl {
public:
    using SkinProgressCtrl::SkinProgressCtrl;

    int calls {0};
    // The starting -1 tells a hook that never ran from one that was given 0 percent.
    int percentSeen {-1};
    wxRect clientSeen;
    wxRect filledSeen;
    bool verticalSeen {false};

protected:
    // It only records and draws nothing, so the pixels read back are the bar's own.
    void paintOverlay(wxDC&, int percent, const wxRect& client, const wxRect& filled,
                      bool vertical) override {
        ++calls;
        percentSeen = percent;
        clientSeen = client;
        filledSeen = filled;
        verticalSeen = vertical;
    }
};

class SkinProgressCtrlTest : public ::testing::Test {
protected:
    // The frame is not shown here. Most tests draw the bar into a bitmap, and only the screen test
    // calls Show.
    SkinProgressCtrlTest()
        : frame(new wxFrame(nullptr, wxID_ANY, "progress", wxPoint(30, 30), wxSize(300, 200))) {
        // Set before any bar is made, as the pixels around a bar's interior are expected in this
        // colour.
        frame->SetBackgroundColour(background);
    }
    // Destroying the frame takes its child bars along. The deletion is deferred, so events are
    // handled until the frame has really gone.
    ~SkinProgressCtrlTest() override {
        frame->Destroy();
        waitUntilPumping([this] { return !wxPendingDelete.Member(frame); });
    }

    // The frame owns the bar, so tests must not delete it. The size check matters because the
    // pixel tests count from the client area's edges, which a native border would shift.
    OverlayBar& makeBar(const wxSize& size, long style = 0) {
        auto* bar = new OverlayBar(frame, wxID_ANY, wxPoint(10, 10), size, style);
        EXPECT_EQ(bar->GetClientSize(), size);
        return *bar;
    }

    // The bar drawn as its paint draws it.
    static wxImage render(SkinProgressCtrl& bar) {
        wxBitmap bitmap(bar.GetClientSize());
        {
            wxMemoryDC dc(bitmap);
            // Magenta is neither background, black nor a tile colour, so a pixel that paint left
            // untouched fails the comparison.
            dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
            dc.Clear();
            // The call goes straight to paint, without a paint event or a visible window. The
            // inner block then ends the memory DC, which releases the bitmap before it is
            // converted.
            bar.paint(dc);
        }
        return bitmap.ConvertToImage();
    }

    wxFrame* frame;
};

TEST_F(SkinProgressCtrlTest, StartsEmptyOnZeroToHundred) {
    SkinProgressCtrl& bar = makeBar(wxSize(100, 20));
    EXPECT_EQ(bar.lower(), 0);
    EXPECT_EQ(bar.upper(), 100);
    EXPECT_EQ(bar.span(), 100);
    EXPECT_EQ(bar.step(), 10);
    EXPECT_EQ(bar.pos(), 0);
    EXPECT_FALSE(bar.hasBitmap());
    EXPECT_EQ(bar.bitmapWidth(), 0);
    EXPECT_EQ(bar.bitmapHeight(), 0);
}

TEST_F(SkinProgressCtrlTest, RangeGivesASpanOfAtLeastOneAndPositionsAreClamped) {
    SkinProgressCtrl& bar = makeBar(wxSize(100, 20));
    bar.setPos(200);
    EXPECT_EQ(bar.pos(), 100);
    bar.setPos(-3);
    EXPECT_EQ(bar.pos(), 0);
    // Equal bounds would give a span of 0, which the percentage divides by, so the span becomes 1.
    bar.setRange(5, 5);
    EXPECT_EQ(bar.span(), 1);
    // Bounds given backwards count by their distance, 20 - (-20) = 40, and the smaller one becomes
    // the lower limit for positions.
    bar.setRange(20, -20);
    EXPECT_EQ(bar.span(), 40);
    bar.setPos(-50);
    EXPECT_EQ(bar.pos(), -20) << "a range given backwards still clamps";
    bar.setRange(10, 20);
    bar.setPos(15);
    // The share is measured from the lower bound: (15 - 10) × 100 / 10 = 50.
    EXPECT_EQ(bar.percent(), 50);
}

TEST_F(SkinProgressCtrlTest, SetBitmapKeepsOnlyAValidPicture) {
    SkinProgressCtrl& bar = makeBar(wxSize(100, 20));
    // The result is 0 for success and 1 for failure, the reverse of a bool.
    EXPECT_EQ(bar.setBitmap(makeTile(), false), 0);
    EXPECT_TRUE(bar.hasBitmap());
    EXPECT_EQ(bar.bitmapWidth(), tileWidth);
    EXPECT_EQ(bar.bitmapHeight(), tileHeight);
    EXPECT_EQ(bar.setBitmap(wxBitmap(), true), 1);
    EXPECT_FALSE(bar.hasBitmap()) << "the old picture goes too";
    EXPECT_EQ(bar.bitmapWidth(), 0);
    EXPECT_EQ(bar.bitmapHeight(), 0);
}

TEST_F(SkinProgressCtrlTest, LoadBitmapFindsTheFileWhateverItsSpelling) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Skin");
    platform::gfx::Image tile(tileWidth, tileHeight);
    for (int y = 0; y < tileHeight; ++y) {
        for (int x = 0; x < tileWidth; ++x) {
            tile.setArgb(x, y, 0xFF20A0F0);
        }
    }
    const Dib dib = bitmapToDib(tile);
    ASSERT_EQ(saveDibFile(&dib, (dir.path() / "Skin" / "UI_Progress.bmp").string()), 0);

    SkinProgressCtrl& bar = makeBar(wxSize(100, 20));
    // The path differs from the file on disk in its separators and in upper and lower case, so a
    // plain open on a case-sensitive file system would not find it.
    EXPECT_EQ(bar.loadBitmap(dir.path().string() + "\\skin\\ui_PROGRESS.bmp", false), 0);
    EXPECT_EQ(bar.bitmapWidth(), tileWidth);
    EXPECT_EQ(bar.bitmapHeight(), tileHeight);
    // A failed load also drops the picture loaded just before, so the bar does not keep showing an
    // outdated one.
    EXPECT_EQ(bar.loadBitmap(dir.file("Skin/Missing.bmp"), false), 1);
    EXPECT_FALSE(bar.hasBitmap());
}

TEST_F(SkinProgressCtrlTest, EmptyBarPaintsOnlyTheBlackInterior) {
    OverlayBar& bar = makeBar(wxSize(100, 20));
    bar.setBitmap(makeTile(), false);
    const wxImage image = render(bar);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 100; ++x) {
            // The interior leaves one pixel free on each side: columns 1 to 98 and rows 1 to 18.
            const bool inside = x >= 1 && x <= 98 && y >= 1 && y <= 18;
            ASSERT_EQ(at(image, x, y), inside ? *wxBLACK : background) << x << "," << y;
        }
    }
    // The hook runs even when nothing is filled, and then receives an empty rectangle.
    EXPECT_EQ(bar.calls, 1);
    EXPECT_EQ(bar.percentSeen, 0);
    EXPECT_TRUE(bar.filledSeen.IsEmpty());
}

TEST_F(SkinProgressCtrlTest, FullBarTilesTheWholeInteriorWithTheLastTilesCut) {
    OverlayBar& bar = makeBar(wxSize(100, 20));
    bar.setBitmap(makeTile(), false);
    bar.setPos(100);
    const wxImage image = render(bar);
    // The interior is 98 × 18: four columns of 30-pixel tiles, the last showing 8 pixels, and
    // two rows, the second showing 2.
    for (int y = 1; y <= 18; ++y) {
        for (int x = 1; x <= 98; ++x) {
            // Tiles are counted from the interior's corner, not the window's. Column 98 shows tile
            // column 97 % 30 = 7, the eighth and last one visible of the fourth tile.
            ASSERT_EQ(at(image, x, y), tileColour((x - 1) % tileWidth, (y - 1) % tileHeight))
                << x << "," << y;
        }
    }
    EXPECT_EQ(at(image, 0, 10), background);
    EXPECT_EQ(at(image, 99, 10), background);
    EXPECT_EQ(bar.percentSeen, 100);
    EXPECT_EQ(bar.clientSeen, wxRect(0, 0, 100, 20));
    EXPECT_EQ(bar.filledSeen, wxRect(1, 1, 98, 18));
    EXPECT_FALSE(bar.verticalSeen);
}

TEST_F(SkinProgressCtrlTest, HalfwayThroughARangeAboveZeroFillsHalf) {
    SkinProgressCtrl& bar = makeBar(wxSize(100, 20));
    bar.setBitmap(makeTile(), false);
    // With a lower bound above zero, a percentage taken from the bare position would be wrong: 15
    // lies halfway between 10 and 20.
    bar.setRange(10, 20);
    bar.setPos(15);
    const wxImage image = render(bar);
    // trunc(98 × 50 %) = 49 filled columns.
    EXPECT_EQ(at(image, 1, 5), tileColour(0, 4));
    // Column 49 is the last filled one. It is 48 pixels into the interior, so it shows column 18
    // of the second tile.
    EXPECT_EQ(at(image, 49, 5), tileColour(48 % tileWidth, 4));
    EXPECT_EQ(at(image, 50, 5), *wxBLACK);
    EXPECT_EQ(at(image, 98, 5), *wxBLACK);
}

TEST_F(SkinProgressCtrlTest, BorderFramesTheBarInBlack) {
    SkinProgressCtrl& bar = makeBar(wxSize(100, 20), SkinProgressCtrl::borderStyle);
    bar.setBitmap(makeTile(), false);
    bar.setPos(100);
    const wxImage image = render(bar);
    for (const wxPoint& p :
         {wxPoint(0, 0), wxPoint(99, 0), wxPoint(0, 19), wxPoint(99, 19), wxPoint(50, 0)}) {
        EXPECT_EQ(at(image, p.x, p.y), *wxBLACK) << p.x << "," << p.y;
    }
    // The border takes the outer ring and the usual free pixel follows inside it, so the tiles
    // start at (2, 2).
    EXPECT_EQ(at(image, 1, 1), background);
    EXPECT_EQ(at(image, 98, 18), background);
    EXPECT_EQ(at(image, 2, 2), tileColour(0, 0));
    // The interior is now 96 × 16. Pixel (97, 17) is its last, 95 columns and 15 rows in, which is
    // tile pixel (5, 15).
    EXPECT_EQ(at(image, 97, 17), tileColour(95 % tileWidth, 15));
}

TEST_F(SkinProgressCtrlTest, VerticalBarTilesFromTheTopOfTheFilledPart) {
    OverlayBar& bar = makeBar(wxSize(20, 100), SkinProgressCtrl::verticalStyle);
    bar.setBitmap(makeTile(), false);
    bar.setPos(50);
    const wxImage image = render(bar);
    // Interior 18 × 98; 49 rows filled from the bottom: rows 50 to 98.
    EXPECT_EQ(at(image, 1, 49), *wxBLACK);
    // The tiles start at the top of the filled part, not of the interior. Counted from the
    // interior, row 50 would show tile row 49 % 16 = 1 instead of 0.
    EXPECT_EQ(at(image, 1, 50), tileColour(0, 0));
    EXPECT_EQ(at(image, 18, 50), tileColour(17, 0));
    EXPECT_EQ(at(image, 5, 50 + tileHeight), tileColour(4, 0));
    EXPECT_EQ(at(image, 5, 98), tileColour(4, 48 % tileHeight));
    EXPECT_EQ(at(image, 5, 99), background);
    EXPECT_TRUE(bar.verticalSeen);
    // The bottom edge stays at row 98 and the top moves: 99 - 49 = 50.
    EXPECT_EQ(bar.filledSeen, wxRect(1, 50, 18, 49));
}

TEST_F(SkinProgressCtrlTest, WithoutAPictureThePlatformGaugeIsDrawn) {
    SkinProgressCtrl& bar = makeBar(wxSize(100, 20));
    const wxImage empty = render(bar);
    bar.setPos(100);
    const wxImage full = render(bar);
    int differing = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 100; ++x) {
            // How a gauge looks depends on the platform's theme, so the pixels are only counted as
            // different and not compared with fixed colours.
            differing += at(empty, x, y) != at(full, x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(differing, 0) << "an empty and a full gauge look alike";
}

TEST_F(SkinProgressCtrlTest, PaintOnTheScreenShowsTheTiles) {
    OverlayBar& bar = makeBar(wxSize(100, 20));
    bar.setBitmap(makeTile(), false);
    bar.setPos(100);
    // The flag is shared with the handler because the bar lives on until the fixture's destructor
    // and may paint after this function's variables have gone.
    auto painted = std::make_shared<bool>(false);
    bar.Bind(wxEVT_PAINT, [painted](wxPaintEvent& event) {
        *painted = true;
        // Skip passes the event on to the bar's own painting. The flag is therefore set before the
        // tiles are drawn, which is why the screen is polled below instead of being read once.
        event.Skip();
    });
    frame->Show();
    ASSERT_TRUE(waitUntilPumping([&] { return *painted; })) << "the bar never painted";
    const auto screenShows = [&](const wxPoint& at, const wxColour& expected) {
        wxScreenDC screen;
        wxColour shown;
        const wxPoint onScreen = bar.GetScreenPosition() + at;
        screen.GetPixel(onScreen.x, onScreen.y, &shown);
        return shown == expected;
    };
    EXPECT_TRUE(waitUntilPumping([&] {
        // Pixel (95, 3) is 94 columns and 2 rows into the interior, and 94 % 30 = 4 gives tile
        // pixel (4, 2).
        return screenShows(wxPoint(1, 1), tileColour(0, 0)) && screenShows(wxPoint(95, 3), tileColour(4, 2));
    }));
}

TEST_F(SkinProgressCtrlTest, WorkerPositionsAreAppliedBeforeTheCallReturns) {
    SkinProgressCtrl& bar = makeBar(wxSize(100, 20));
    std::atomic<bool> done {false};
    std::vector<int> seen;
    std::thread worker([&] {
        for (int position = 1; position <= 40; ++position) {
            // The positions run up to 120, so from the 34th on, 34 × 3 = 102, the bar holds them
            // at 100.
            bar.setPos(position * 3);
            seen.push_back(bar.pos());
        }
        done = true;
    });
    // This thread must handle events while the worker runs, since each setPos waits for it.
    // Joining straight away would leave both threads waiting for each other.
    EXPECT_TRUE(waitUntilPumping([&] { return done.load(); }));
    worker.join();
    // The worker alone fills the vector, and it is read only after the join, so it needs no lock.
    ASSERT_EQ(seen.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], std::min(100, (i + 1) * 3));
    }
}

TEST_F(SkinProgressCtrlTest, WorkerWaitsForTheUserInterfaceThread) {
    SkinProgressCtrl& bar = makeBar(wxSize(100, 20));
    std::atomic<bool> returned {false};
    std::thread worker([&] {
        bar.setPos(42);
        returned = true;
    });
    // Without events handled the position cannot be applied, so the worker is still waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(returned.load());
    // The position is still the old one: the worker has handed over its value but has not changed
    // the bar itself.
    EXPECT_EQ(bar.pos(), 0);
    EXPECT_TRUE(waitUntilPumping([&] { return returned.load(); }));
    worker.join();
    EXPECT_EQ(bar.pos(), 42);
}

TEST_F(SkinProgressCtrlTest, WorkerReturnsWhenTheBarGoesWhileItWaits) {
    SkinProgressCtrl* bar = &makeBar(wxSize(100, 20));
    // The link is taken while the bar exists, because it is used again after the bar has gone.
    const SkinProgressCtrl::PositionLink link = bar->positionLink();
    std::atomic<bool> calling {false};
    std::atomic<bool> returned {false};
    std::thread worker([&] {
        calling = true;
        bar->setPos(42);
        returned = true;
    });
    // This wait handles no events, unlike waitUntilPumping, which would apply the position and
    // release the worker too early.
    ASSERT_TRUE(waitUntil([&] { return calling.load(); }));
    // The flag is set just before setPos is called, so the pause gives the worker time to get into
    // its wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(returned.load());
    // A child window is deleted within Destroy itself, not queued like a frame, so the waiting
    // call can be released here.
    bar->Destroy();
    // No events are handled meanwhile: the destruction alone releases the worker.
    EXPECT_TRUE(waitUntil([&] { return returned.load(); }));
    worker.join();
    // The call left queued finds no bar; a link used after the bar went returns at once.
    testsupport::pumpEvents();
    // The link is tried from a worker and then from this thread, as setPos takes a different way
    // on each.
    std::thread late([&] { link.setPos(7); });
    late.join();
    link.setPos(8);
}

} // namespace
