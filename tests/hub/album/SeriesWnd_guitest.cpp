// The series page of the album on a copy of the demo installation: cells, labels, the look of a
// series, the card after the pointer rests, viewers following the page, and the page on screen.
#include "AlbumFixture.h"

#include "hub/album/WubCard.h"
#include "hub/views/CChildFrame.h"
#include "hub/views/CQuorvanaView.h"
#include "hub/views/ChildFrameHost.h"

#include "core/catalogue/Series.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/catalogue/Wubker.h"
#include "core/events/Events.h"
#include "platform/gfx/Device3D.h"

#include "support/Wait.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using album_test::AlbumTest;
using testsupport::pumpEvents;
using testsupport::waitUntilPumping;

// The first series' first type (two characters in the demo) placed at 10000, 20000, 30000, 40000.
void placeFirstType(const fs::path& install, const std::string& width = "30000") {
    // TYPEID 101 picks the row to change. On an 800 × 600 page the default width gives the cell
    // (80, 120, 240, 240), which several tests below name outright.
    const fs::path types = install / "WUBTYPES";
    album_test::setTableField(types, "TYPEID", "101", "XPOS", "10000");
    album_test::setTableField(types, "TYPEID", "101", "YPOS", "20000");
    album_test::setTableField(types, "TYPEID", "101", "WPOS", width);
    album_test::setTableField(types, "TYPEID", "101", "HPOS", "40000");
}

// Base of the page tests. A derived fixture that passes its own prepare replaces the default one,
// so it has to call placeFirstType itself when its tests count on the known cell.
class SeriesPage : public AlbumTest {
protected:
    explicit SeriesPage(const Prepare& prepare = [](const fs::path& install) { placeFirstType(install); })
        : AlbumTest(DEDU_DEMO_DIR, prepare) {}

    // The page at 800 × 600 showing the first series.
    void showFirstSeries() {
        // The size is set and its events are handled before the series is shown, because the
        // expected cells are fractions of exactly 800 × 600. The fatal check is also why this
        // helper returns void: it leaves the function before show when the size differs.
        page().SetSize(800, 600);
        pumpEvents();
        ASSERT_EQ(page().GetClientSize(), wxSize(800, 600));
        show(series(0));
    }
    WubType& firstType() { return series(0).getType(0); }
    // Waits past the card's rest while the window events are handled.
    static void restPast(std::chrono::milliseconds rest) {
        // Sleeping for the whole time would leave the card's timer event unhandled, so the wait is
        // cut into 10 ms naps with the events handled between them.
        const auto until = std::chrono::steady_clock::now() + rest;
        while (std::chrono::steady_clock::now() < until) {
            pumpEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
};

TEST_F(SeriesPage, ATypesCellsComeFromItsPlaceAndItsViewersSitInThem) {
    showFirstSeries();
    WubType& type = firstType();
    // The fixture changed the row of type 101. If the demo's first type were another one, the
    // rectangles below would belong to the wrong row.
    ASSERT_EQ(type.getField("TYPEID"), "101");
    ASSERT_GE(type.getWubCount(), 2);
    EXPECT_EQ(page().cellRect(type.getWub(0)), wxRect(80, 120, 240, 240));
    EXPECT_EQ(page().cellRect(type.getWub(1)), wxRect(96, 132, 240, 240)) << "a further character is shifted";

    // Showing the series is enough to open the first character's viewer; no open event is sent for
    // it here.
    auto* view = gui->viewers().viewOf(type.getWub(0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->frame().GetRect(), wxRect(80, 120, 240, 240));
    // The second character opened from the tree goes to its shifted cell.
    OpenWubEv second(&type.getWub(1), 0);
    // The further character's viewer is opened by an event, the way the tree does it, and must
    // still land 2000 units on: 12000 of 800 is 96, 22000 of 600 is 132.
    root->execEvent(second);
    auto* secondView = gui->viewers().viewOf(type.getWub(1));
    ASSERT_NE(secondView, nullptr);
    EXPECT_EQ(secondView->frame().GetRect(), wxRect(96, 132, 240, 240));

    // The font height is read after a paint, here and in the narrow cell test. Keep that order
    // when adding checks.
    page().paintNow();
    EXPECT_EQ(page().labelFontHeight(), 20) << "240 / 7 capped";
}

// A width of 13125 on an 800 pixel page is exactly 105 pixels, and 105 / 7 is 15. That stays under
// the cap of 20, so the test sees the division itself and not the cap.
class SeriesPageNarrowCell : public SeriesPage {
protected:
    SeriesPageNarrowCell() : SeriesPage([](const fs::path& install) { placeFirstType(install, "13125"); }) {}
};

TEST_F(SeriesPageNarrowCell, ACellWidthOf105GivesALabelFontOf15) {
    showFirstSeries();
    EXPECT_EQ(page().cellRect(firstType().getWub(0)).GetWidth(), 105);
    page().paintNow();
    EXPECT_EQ(page().labelFontHeight(), 15);
}

// The start number 4 makes the first label read 5. An XPOS of 0 takes a type off the page here,
// although cellOf on its own accepts a place at 0, so the two rules must not be merged.
class SeriesPageNumbered : public SeriesPage {
protected:
    SeriesPageNumbered()
        : SeriesPage([](const fs::path& install) {
              album_test::setTableField(install / "SERIES", "SERIESID", "1", "STARTNUMBER", "4");
              // Of the demo's first five types the last two leave the page.
              album_test::setTableField(install / "WUBTYPES", "TYPEID", "104", "XPOS", "0");
              album_test::setTableField(install / "WUBTYPES", "TYPEID", "105", "XPOS", "0");
          }) {}
};

TEST_F(SeriesPageNumbered, LabelsNumberThePlacedTypesFromOneAfterTheStartNumber) {
    showFirstSeries();
    // With five types present, a list of only three labels proves that the two unplaced ones were
    // left out, not that the demo has fewer types.
    ASSERT_EQ(series(0).getTypeCount(), 5);
    std::vector<std::string> texts;
    for (const SeriesWnd::Label& label : page().labels()) {
        EXPECT_TRUE(label.drawn);
        texts.push_back(label.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string> {"5. Bumble", "6. Clover", "7. Puddle"}));
    // The type without a page place still opens its viewer, where viewers open by default.
    Wub* tulip = nullptr;
    for (Wub* wub : openCharacters()) {
        // Keeps the earlier find when the id differs, so the pointer stays null only if the
        // character has no open viewer. The assertion after the loop catches that before it is
        // dereferenced.
        tulip = wub->getId() == "Tulip-1" ? wub : tulip;
    }
    ASSERT_NE(tulip, nullptr);
    EXPECT_TRUE(page().cellRect(*tulip).IsEmpty());
    // The default size is not pinned; the check only rules out a viewer squeezed into the empty
    // rectangle that cellRect returns for an unplaced type.
    EXPECT_GT(gui->viewers().viewOf(*tulip)->frame().GetSize().GetWidth(), 100);
}

// Drives the card through its whole cycle: a move starts the timer, rest shows the card, and a
// further move or leaving hides it. When the rest is over, the pointer source must still give the
// point of the last reported move, otherwise no card appears.
TEST_F(SeriesPage, ThePointerRestingOnACellShowsTheCardAndAnyMoveHidesIt) {
    showFirstSeries();
    wxPoint pointer(200, 200);
    // The page asks this source for the pointer instead of the real mouse. It holds a reference to
    // the local variable, so assigning to pointer moves the mouse without telling the page.
    page().setPointerSource([&pointer] { return pointer; });

    page().onMouseMove(pointer.x, pointer.y);
    EXPECT_TRUE(page().cardTimerRunning());
    EXPECT_FALSE(page().cardShown());
    // The extra 150 ms leaves room for the timer event to arrive and be handled after the rest has
    // run out.
    restPast(std::chrono::milliseconds(SeriesWnd::cardRestMs + 150));
    ASSERT_TRUE(page().cardShown());
    // The texts are in the order time, weapon, shield, name and picture. The folder and file name
    // are joined as they stand, with no separator added.
    const SeriesWnd::CardTexts expected {"60", "1.50", "50", "Bumble",
                                         firstType().getFolder() + "GAMEPIC.BMP"};
    EXPECT_EQ(page().cardTexts(), expected);
    // The page's own state and the card itself are checked separately, since the card is one
    // shared object that the page only fills and shows.
    const WubCard& card = WubCard::instance();
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(card.name(), "Bumble");
    EXPECT_EQ(card.time(), "60");
    EXPECT_EQ(card.weapon(), "1.50");
    EXPECT_EQ(card.shield(), "50");
    EXPECT_EQ(card.pictureFile(), expected.picturePath);

    // A one-pixel move hides it; resting again shows it again.
    pointer = wxPoint(201, 200);
    page().onMouseMove(pointer.x, pointer.y);
    EXPECT_FALSE(page().cardShown());
    EXPECT_FALSE(WubCard::instance().isVisible());
    restPast(std::chrono::milliseconds(SeriesWnd::cardRestMs + 150));
    EXPECT_TRUE(page().cardShown());

    // Leaving the page takes the card away: no move reaches the page any more.
    page().onPointerLeft();
    EXPECT_FALSE(page().cardShown());
    EXPECT_FALSE(WubCard::instance().isVisible());

    // Moved on before the rest is over: no card.
    page().onMouseMove(150, 150);
    // The pointer moves with no onMouseMove, as if the message were still on its way. (160, 150)
    // lies in the same cell as (150, 150), so the missing card comes from the changed position and
    // not from leaving the cell.
    pointer = wxPoint(160, 150);
    restPast(std::chrono::milliseconds(SeriesWnd::cardRestMs + 150));
    EXPECT_FALSE(page().cardShown());
}

// Hits run from x 82 to 318 and y 122 to 358. The second character's shifted cell, (96, 132, 240,
// 240), contains (319, 290) and (270, 359), yet neither may hit: a further character's cell does
// not take the pointer.
TEST_F(SeriesPage, APointOnePixelInsideACellsEdgeIsNoHit) {
    showFirstSeries();
    // The first type's cell is (80, 120, 240, 240); these points lie in no other type's cell.
    EXPECT_FALSE(page().hitTest(81, 290).has_value());
    EXPECT_FALSE(page().hitTest(200, 121).has_value());
    EXPECT_FALSE(page().hitTest(319, 290).has_value());
    EXPECT_FALSE(page().hitTest(270, 359).has_value());
    EXPECT_TRUE(page().hitTest(82, 290).has_value());
    EXPECT_TRUE(page().hitTest(200, 122).has_value());
    EXPECT_TRUE(page().hitTest(318, 290).has_value());
    EXPECT_TRUE(page().hitTest(270, 358).has_value());
    // A move that hits nothing must not start the timer, so no card can follow from it.
    page().onMouseMove(81, 290);
    EXPECT_FALSE(page().cardTimerRunning());
}

// Prepares three series with different looks: one with its own colours, one whose background is
// the entrance picture under another path, and one whose attribute file lies outside the
// installation.
class SeriesPageLooks : public SeriesPage {
protected:
    SeriesPageLooks()
        : SeriesPage([](const fs::path& install) {
              placeFirstType(install);
              const fs::path sub = install / "Pictures";
              fs::create_directories(sub);
              // The copy differs from the original in folder and in letter case, so the entrance
              // look can only be found by comparing the bare file name without regard to case.
              fs::copy_file(install / "Quorvana_entrance.jpg", sub / "QUORVANA_ENTRANCE.JPG");
              album_test::setTableField(install / "SERIES", "SERIESID", "2", "BGIMAGEFNAME",
                                        "Pictures\\QUORVANA_ENTRANCE.JPG");
              // The section is there but holds no TextColor. Each stream is a temporary that is
              // closed at the end of its statement, so the files are complete before the next step
              // runs.
              std::ofstream(install / "Series" / "Ocean.ini") << "[TextProperties]\n";
              std::ofstream(install / "Series" / "Meadow.ini")
                  << "[MissingWubLook]\nRectangled=TRUE\nColor=10 20 30\n[TextProperties]\nTextColor=1 2 3\n";
              // A series row that names a file outside the installation is not read.
              std::ofstream(install.parent_path() / "outside.ini")
                  << "[TextProperties]\nTextColor=200 100 50\n";
              // The file named here really exists and sets 200, 100, 50. White labels therefore
              // show that it was refused, not that it could not be found.
              album_test::setTableField(install / "SERIES", "SERIESID", "3", "ATTRFNAME", "..\\outside.ini");
          }) {}
};

TEST_F(SeriesPageLooks, TheSeriesChoosesItsLabelColoursAndTheEntranceLook) {
    showFirstSeries();
    EXPECT_FALSE(page().entranceLook());
    EXPECT_EQ(page().labelColour(), wxColour(1, 2, 3));
    EXPECT_EQ(page().labelBackground(), wxColour(10, 20, 30));

    // The same page goes on to the next series, so this also checks that the colours 1, 2, 3 and
    // 10, 20, 30 of the first one do not carry over.
    show(series(1));
    EXPECT_TRUE(page().entranceLook()) << "the entrance picture's name in capitals, in another folder";
    EXPECT_EQ(page().labelColour(), wxColour(255, 255, 0));
    EXPECT_EQ(page().labelBackground(), wxColour(0, 0, 0));

    show(series(2));
    EXPECT_EQ(page().seriesAttributeFile(), "..\\outside.ini");
    EXPECT_EQ(page().labelColour(), wxColour(255, 255, 255)) << "the file outside is not read";
}

TEST_F(SeriesPage, AfterASizeChangeTheMarkedViewersGoBackToTheirCells) {
    // Fixes the page's readiness answer to true before the series is shown, so that the result
    // does not depend on the state of the program.
    page().setReadiness([] { return true; });
    showFirstSeries();
    Wub& first = firstType().getWub(0);
    auto* view = gui->viewers().viewOf(first);
    ASSERT_NE(view, nullptr);
    // Pushes the viewer out of its cell first. Without this the check could not tell a viewer that
    // was put back from one that was placed anew in the same spot.
    view->frame().SetSize(5, 5, 100, 100);

    // At 600 × 500 the same place gives 10 % of 600 = 60, 20 % of 500 = 100, 30 % of 600 = 180 and
    // 40 % of 500 = 200.
    page().SetSize(600, 500);
    pumpEvents();
    EXPECT_EQ(view->frame().GetRect(), wxRect(60, 100, 180, 200));
    EXPECT_EQ(page().cellRect(first), wxRect(60, 100, 180, 200));
}

// The title's own place and size at their defaults, whatever the demo's settings say.
class SeriesPageDefaultTitle : public SeriesPage {
protected:
    SeriesPageDefaultTitle()
        : SeriesPage([](const fs::path& install) {
              placeFirstType(install);
              // Writes both title values out: 10000 is a tenth of the height, 60 pixels at 600,
              // and 70000 is 420, from which the text box starts one pixel higher at 419.
              const fs::path settings = install / skinFolder / "Album" / "Album.ini";
              album_test::setIniValue(settings, "OpenTitles", "SerieshPercent1000", "10000");
              album_test::setIniValue(settings, "OpenTitles", "WubNumberyPercent1000", "70000");
          }) {}
};

TEST_F(SeriesPageDefaultTitle, WithoutASeriesThePageShowsTheInstructionWithTheIcon) {
    page().SetSize(800, 600);
    pumpEvents();
    // No series has been shown at this point, so this paint draws the instruction. The two boxes
    // are read only after it.
    page().paintNow();
    pumpEvents();
    const auto& text = page().titleBox();
    const auto& icon = page().iconBox();
    // At 70 % of the height by default; the icon on the right of the text.
    EXPECT_EQ(text.bottom - text.top, 60);
    EXPECT_EQ(text.top, 419);
    // Equal margins on an 800 pixel page mean left + right = 800 whatever the text's width, so the
    // check does not depend on the font.
    EXPECT_EQ(text.left + text.right, 800) << "centred";
    EXPECT_EQ(icon.left, text.right);
    EXPECT_GT(icon.right, icon.left);
}

TEST_F(SeriesPage, InHebrewTheIconStandsLeftOfTheInstruction) {
    // The language is set before the paint so that the boxes are laid out for it. The demo's own
    // title settings stay in force here, hence no check of the height.
    root->setLanguage("HEBREW");
    page().SetSize(800, 600);
    pumpEvents();
    page().paintNow();
    pumpEvents();
    const auto& text = page().titleBox();
    const auto& icon = page().iconBox();
    EXPECT_EQ(text.left + text.right, 800);
    EXPECT_EQ(icon.right, text.left);
    EXPECT_GT(icon.right, icon.left);
}

// The demo installation as it is: the first series' page on the screen.
class DemoSeriesPage : public SeriesPage {
protected:
    // An empty prepare leaves the installation's tables untouched, so cells are asked of the page
    // and not written as numbers.
    DemoSeriesPage() : SeriesPage(Prepare {}) {}

    // What the X server shows of the window now.
    static wxImage screenOf(const wxWindow& window) {
        // Screen coordinates are needed because the image is taken from the root window. It holds
        // whatever lies on top there, so a window covering this one would be captured too.
        const wxRect rect = window.GetScreenRect();
        wxImage shot(rect.GetWidth(), rect.GetHeight());
        // A connection of its own reads only what has reached the X server, not what the program
        // still holds back in its buffers.
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            ADD_FAILURE() << "no X display";
            return shot;
        }
        if (XImage* image = XGetImage(display, DefaultRootWindow(display), rect.GetX(), rect.GetY(),
                                      static_cast<unsigned>(rect.GetWidth()),
                                      static_cast<unsigned>(rect.GetHeight()), AllPlanes, ZPixmap)) {
            for (int y = 0; y < rect.GetHeight(); ++y) {
                for (int x = 0; x < rect.GetWidth(); ++x) {
                    const unsigned long pixel = XGetPixel(image, x, y);
                    // Takes the pixel as 0xRRGGBB with eight bits to a channel, so this needs a
                    // display of that layout.
                    shot.SetRGB(x, y, static_cast<unsigned char>((pixel >> 16) & 0xFF),
                                static_cast<unsigned char>((pixel >> 8) & 0xFF),
                                static_cast<unsigned char>(pixel & 0xFF));
                }
            }
            XDestroyImage(image);
        }
        XCloseDisplay(display);
        return shot;
    }
    static void save(const wxImage& image, const std::string& name) {
        fs::create_directories(DEDU_SCREENSHOT_DIR);
        EXPECT_TRUE(image.SaveFile(std::string(DEDU_SCREENSHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG));
    }
};

TEST_F(DemoSeriesPage, TheFirstSeriesPageShowsACharacterInEveryCellThatHasOne) {
    // The picture is taken from the screen, so the window has to be in front of any other before
    // it is captured.
    frame->Raise();
    waitUntilPumping([this] { return page().IsShownOnScreen(); });
    page().paintNow();
    pumpEvents();
    save(screenOf(*frame), "album-entrance.png");

    // Turns from the entrance to the first series through the button, so the viewers open the way
    // they do in use.
    press("BUTTON_PGDN");
    ASSERT_EQ(album().currentSeries(), &series(0));
    const std::vector<Wub*> open = openCharacters();
    ASSERT_FALSE(open.empty());
    // The page and its viewers reach the X server's screen after a few rounds of events.
    for (int round = 0; round < 5; ++round) {
        // Five rounds of 150 ms with a rendered frame after each give the windows time to be
        // mapped and drawn, and drawn again if an early frame was lost.
        restPast(std::chrono::milliseconds(150));
        for (Wub* wub : open) {
            gui->viewers().viewOf(*wub)->renderFrame();
        }
    }
    const wxImage shown = screenOf(page());
    for (Wub* wub : open) {
        CQuorvanaView* view = gui->viewers().viewOf(*wub);
        const wxRect cell = page().cellRect(*wub);
        ASSERT_FALSE(cell.IsEmpty()) << wub->getId();
        // The top byte is dropped so that the colour can be compared with pixelAt, which packs
        // only red, green and blue.
        const std::uint32_t clear = view->clearColour() & 0xFFFFFFu;
        const auto pixelAt = [&shown](int x, int y) {
            return (static_cast<std::uint32_t>(shown.GetRed(x, y)) << 16) |
                   (static_cast<std::uint32_t>(shown.GetGreen(x, y)) << 8) | shown.GetBlue(x, y);
        };
        // The viewer's own background shows in the cell (so the viewer is there) ...
        int background = 0;
        // GetBottom and GetRight are the last row and column inside the rectangle, so with < that
        // outermost row and column are left out.
        for (int y = cell.y; y < cell.GetBottom(); ++y) {
            for (int x = cell.x; x < cell.GetRight(); ++x) {
                background += pixelAt(x, y) == clear ? 1 : 0;
            }
        }
        EXPECT_GT(background, 0) << wub->getId() << ": no viewer in the cell";
        // ... and its middle is not only that background: the model is drawn.
        int model = 0;
        int all = 0;
        // Looks at the middle half of the cell in each direction. A 240 × 240 cell gives 120 × 120
        // = 14400 pixels, and more than a twentieth, 720, must differ from the background, so a
        // few stray pixels do not pass for a model.
        for (int y = cell.y + cell.height / 4; y < cell.y + cell.height * 3 / 4; ++y) {
            for (int x = cell.x + cell.width / 4; x < cell.x + cell.width * 3 / 4; ++x) {
                model += pixelAt(x, y) != clear ? 1 : 0;
                ++all;
            }
        }
        EXPECT_GT(model, all / 20) << wub->getId() << " shows nothing but its background";
    }
    save(screenOf(*frame), "album-series.png");
}

} // namespace
