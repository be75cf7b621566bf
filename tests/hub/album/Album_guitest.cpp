// The album module in the main frame on a copy of the demo installation: its start page, moving
// through the series, showing a series with its viewers, and the buttons it answers.
#include "AlbumFixture.h"

#include "hub/frame/SkinFile.h"
#include "hub/tree/CTreeViewDedu.h"
#include "hub/views/CChildFrame.h"
#include "hub/views/CQuorvanaView.h"
#include "hub/views/ChildFrameHost.h"

#include "core/catalogue/Series.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/catalogue/Wubker.h"
#include "core/events/Events.h"
#include "core/settings/IniFile.h"
#include "platform/FileSystem.h"

#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>

namespace {

namespace fs = std::filesystem;
using album_test::AlbumTest;

// Binds the fixture to the demo installation in DEDU_DEMO_DIR. Expected rectangles, widths and
// characters are worked out from the installed files and the loaded catalogue, so they need not be
// written into the tests as numbers.
class AlbumModule : public AlbumTest {
protected:
    explicit AlbumModule(const Prepare& prepare = {}) : AlbumTest(DEDU_DEMO_DIR, prepare) {}

    // The setting holds the four edges and wxRect wants a size, hence the subtraction: a left edge
    // of 10 and a right edge of 110 give a width of 100.
    wxRect layoutRect(const std::string& prefix) {
        const IniFile::Rect r = skin::parseRectSpec(
            IniFile(albumSettings().string()).readString("CLIENTINFO", prefix + "_CORD", ""));
        return wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    static int pictureWidth(const fs::path& picture) {
        wxImage image;
        // A picture that cannot be loaded gives -1, which no loaded bitmap has as its width, so a
        // missing file makes the comparison fail.
        return image.LoadFile(platform::fs::resolvePath(picture.string())) ? image.GetWidth() : -1;
    }
    // The first character of every type of the series that has a file, in type order.
    static std::vector<Wub*> firstWithFiles(const Series& series) {
        std::vector<Wub*> first;
        for (int i = 0; i < series.getTypeCount(); ++i) {
            Wub& wub = series.getType(i).firstWub();
            if (wub.hasFileName()) {
                first.push_back(&wub);
            }
        }
        return first;
    }
};

TEST_F(AlbumModule, TheFrameStartsOnTheEntrancePageAndSelectsTheTreesFirstCharacter) {
    Album& module = album();
    EXPECT_EQ(module.moduleType(), Activity::album);
    EXPECT_EQ(module.moduleName(), "Album");
    EXPECT_EQ(root->currentModule(), &module);
    EXPECT_EQ(module.moduleWindow(), &page());
    EXPECT_EQ(page().GetParent(), frame);
    EXPECT_EQ(page().GetRect(), layoutRect("Main"));
    EXPECT_EQ(page().series(), nullptr);
    EXPECT_EQ(module.currentSeries(), nullptr);
    // The page's picture is the album's background for the viewers.
    ASSERT_NE(module.getBackgroundBitmap(), nullptr);
    EXPECT_EQ(module.getBackgroundWidth(), pictureWidth(install.path() / "Quorvana_entrance.jpg"));
    EXPECT_GT(module.getBackgroundHeight(), 0);
    EXPECT_EQ(page().titleSettingsFile(), albumSettings().string());
    // The target notes events from the moment the root is made, so this count covers the whole
    // start of the frame.
    EXPECT_EQ(gui->count("SelectTreeItemEv"), 1);
    EXPECT_FALSE(frame->isButtonSelected("BUTTON_TOGGLE"));
}

// Walks the whole catalogue from the state without a series: up does nothing there, down goes to
// index 0, and each further press moves by one. Two series are needed so that count - 2 at the end
// is a valid index.
TEST_F(AlbumModule, PageDownAndUpMoveThroughTheSeriesAndStopAtTheEnds) {
    const int count = catalogue().getSeriesCount();
    ASSERT_GE(count, 2);
    press("BUTTON_PGUP");
    EXPECT_EQ(album().currentSeries(), nullptr) << "with no series shown there is none before";
    press("BUTTON_PGDN");
    EXPECT_EQ(album().currentSeries(), &series(0)) << "right after start the first series";
    EXPECT_EQ(page().series(), &series(0));
    press("BUTTON_PGUP");
    EXPECT_EQ(album().currentSeries(), &series(0)) << "nothing before the first";
    for (int i = 1; i < count; ++i) {
        press("BUTTON_PGDN");
        EXPECT_EQ(album().currentSeries(), &series(i));
    }
    gui->forget();
    press("BUTTON_PGDN");
    EXPECT_EQ(album().currentSeries(), &series(count - 1)) << "nothing after the last";
    // The list was cleared just before the press, so 0 shows that a press at the last series does
    // not show that series again; showing one raises this event.
    EXPECT_EQ(gui->count("CheckSeriesCompleteEv"), 0);
    press("BUTTON_PGUP");
    EXPECT_EQ(album().currentSeries(), &series(count - 2));
    // Names compare exactly.
    press("button_pgup");
    EXPECT_EQ(album().currentSeries(), &series(count - 2));
}

TEST_F(AlbumModule, ShowingASeriesClosesEveryViewerThenOpensTheFirstCharacterOfEachType) {
    show(series(1));
    const std::vector<Wub*> ocean = firstWithFiles(series(1));
    // Without this check two empty lists would compare equal and the test would pass with no
    // viewer opened.
    ASSERT_FALSE(ocean.empty());
    EXPECT_EQ(openCharacters(), ocean);
    // Clears what the first series raised, so the count of one below belongs to the second showing
    // alone.
    gui->forget();

    show(series(0));
    EXPECT_EQ(openCharacters(), firstWithFiles(series(0))) << "no viewer of the previous page is left";
    for (Wub* wub : openCharacters()) {
        EXPECT_TRUE(wub->albumMark) << wub->getId();
        // Each viewer sits in its type's cell.
        auto* view = gui->viewers().viewOf(*wub);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->frame().GetRect(), page().cellRect(*wub)) << wub->getId();
    }
    // One event for the whole page, however many viewers were opened on it.
    EXPECT_EQ(gui->count("CheckSeriesCompleteEv"), 1);
    EXPECT_EQ(album().getBackgroundWidth(), pictureWidth(series(0).backgroundImagePath()));
}

class AlbumWithoutAFile : public AlbumModule {
protected:
    // The first series' last type keeps its character but loses the character's file.
    AlbumWithoutAFile()
        : AlbumModule([](const fs::path& install) {
              // The change is handed down as a prepare step because the base constructor already
              // loads the catalogue; made in this constructor's body it would come too late.
              album_test::setTableField(install / "DEDU", "ID", "Tulip-1", "FILENAME", "");
          }) {}
};

TEST_F(AlbumWithoutAFile, ATypeWhoseFirstCharacterHasNoFileOpensNothing) {
    show(series(0));
    const std::vector<Wub*> open = openCharacters();
    EXPECT_EQ(open, firstWithFiles(series(0)));
    // firstWithFiles leaves out characters without a file by itself, so the comparison above would
    // also hold if the table had not been changed. Looking for Tulip-1 by name ties the result to
    // the emptied field.
    EXPECT_TRUE(std::none_of(open.begin(), open.end(), [](Wub* wub) { return wub->getId() == "Tulip-1"; }));
    // Shows that Tulip-1 is still the first character of one of the types, so it is absent from
    // the viewers for want of a file and not because its row is gone.
    bool tulipInSeries = false;
    for (int i = 0; i < series(0).getTypeCount(); ++i) {
        tulipInSeries = tulipInSeries || series(0).getType(i).firstWub().getId() == "Tulip-1";
    }
    EXPECT_TRUE(tulipInSeries);
}

// Sends OpenWubEv in three situations: no series shown, a character of another series, and one of
// the shown series. Only the last gets the mark and a rectangle, which the album writes back into
// the event itself.
TEST_F(AlbumModule, OnlyCharactersOfTheShownSeriesAreMarkedAndPlaced) {
    Wub& other = series(1).getType(0).firstWub();
    OpenWubEv before(&other, 0);
    root->execEvent(before);
    EXPECT_FALSE(other.albumMark) << "no series shown";

    show(series(0));
    OpenWubEv open(&other, 0);
    root->execEvent(open);
    EXPECT_FALSE(other.albumMark);
    EXPECT_EQ(open.rect, WindowRect {}) << "a character of another series gets no cell";

    Wub& own = series(0).getType(0).firstWub();
    OpenWubEv mine(&own, 0);
    root->execEvent(mine);
    EXPECT_TRUE(own.albumMark);
    const wxRect cell = page().cellRect(own);
    // GetRight and GetBottom name the last pixel inside a wxRect, while WindowRect holds the edge
    // after it. A cell at x 10 that is 100 wide has GetRight 109 and so a right edge of 110.
    EXPECT_EQ(mine.rect,
              (WindowRect {cell.GetLeft(), cell.GetTop(), cell.GetRight() + 1, cell.GetBottom() + 1}));

    // A double click's ActivateWubEv comes back as an opening.
    gui->forget();
    ActivateWubEv activate(&own);
    root->execEvent(activate);
    EXPECT_EQ(gui->count("OpenWubEv"), 1);
}

// The button keeps a selected state: the press that selects it tiles the frames and the press that
// releases it cascades them. At least two frames are needed for an arrangement to show.
TEST_F(AlbumModule, TilePressedTwiceTilesThenCascades) {
    show(series(0));
    ChildFrameHost* frames = host();
    ASSERT_NE(frames, nullptr);
    const int count = static_cast<int>(frames->frames().size());
    ASSERT_GE(count, 2);
    const wxSize area = page().GetClientSize();

    press("BUTTON_TILE");
    EXPECT_TRUE(frame->isButtonSelected("BUTTON_TILE"));
    // Tiling follows the order of frames(), so the rectangles are compared index by index.
    const std::vector<wxRect> tiled = ChildFrameHost::tileRects(area, count);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(frames->frames()[static_cast<std::size_t>(i)]->GetRect(),
                  tiled[static_cast<std::size_t>(i)]);
    }

    press("BUTTON_TILE");
    EXPECT_FALSE(frame->isButtonSelected("BUTTON_TILE"));
    std::vector<wxRect> placed;
    for (CChildFrame* each : frames->frames()) {
        placed.push_back(each->GetRect());
    }
    std::vector<wxRect> cascaded = ChildFrameHost::cascadeRects(area, count);
    // The cascade's order puts the active child last; as a set the places are the same.
    const auto byPlace = [](const wxRect& a, const wxRect& b) {
        // wxRect has no order of its own for std::sort, so the places are ordered by x and then by
        // y.
        return std::make_pair(a.x, a.y) < std::make_pair(b.x, b.y);
    };
    std::sort(placed.begin(), placed.end(), byPlace);
    std::sort(cascaded.begin(), cascaded.end(), byPlace);
    EXPECT_EQ(placed, cascaded);
}

TEST_F(AlbumModule, ButtonsBecomeTheirEvents) {
    // Pressed while no series is shown. The same button is pressed again at the end with an active
    // viewer, and the count then goes from 0 to 1.
    press("BUTTON_DESKTOP");
    EXPECT_EQ(gui->count("OpenAgentEv"), 0) << "no viewer, no agent";
    press("BUTTON_AGENT");
    EXPECT_EQ(gui->count("AgentEv"), 1);

    const struct {
        const char* button;
        int command;
    } viewerButtons[] = {{"BUTTON_ANIMATE", 1}, {"BUTTON_TOGGLEROTATE", 2}, {"BUTTON_ZOOMIN", 3},
                         {"BUTTON_ZOOMOUT", 4}, {"BUTTON_LIGHTRED", 5},     {"BUTTON_LIGHTGREEN", 6}};
    for (const auto& each : viewerButtons) {
        // Cleared before each press, so the comparison with a one-element list also fails when a
        // button sends its command twice.
        gui->viewerCommands.clear();
        press(each.button);
        EXPECT_EQ(gui->viewerCommands, std::vector<int> {each.command}) << each.button;
    }

    // These two buttons go straight to the second and the first series. The showing also opens
    // viewers, which gives the last press of BUTTON_DESKTOP the active child it needs.
    press("BUTTON_TEMP2");
    EXPECT_EQ(album().currentSeries(), &series(1));
    press("BUTTON_TEMP1");
    EXPECT_EQ(album().currentSeries(), &series(0));
    ASSERT_NE(host()->activeChild(), nullptr);
    press("BUTTON_DESKTOP");
    EXPECT_EQ(gui->count("OpenAgentEv"), 1);
}

class AlbumOfOneSeries : public AlbumModule {
protected:
    AlbumOfOneSeries()
        : AlbumModule([](const fs::path& install) {
              // The three tables are cut down together: series 1, the types that name it, and the
              // characters of types 101 to 105. Otherwise types and characters would be left whose
              // series is gone.
              album_test::keepRows(install / "SERIES", "SERIESID", {"1"});
              album_test::keepRows(install / "WUBTYPES", "SERIESID", {"1"});
              album_test::keepRows(install / "DEDU", "TYPEID", {"101", "102", "103", "104", "105"});
          }) {}
};

TEST_F(AlbumOfOneSeries, TheSecondSeriesButtonDoesNothingWithoutASecondSeries) {
    ASSERT_EQ(catalogue().getSeriesCount(), 1);
    EXPECT_NO_THROW(press("BUTTON_TEMP2"));
    // The press leaves the start state as it was, with no series shown; it does not fall back to
    // the first one.
    EXPECT_EQ(album().currentSeries(), nullptr);
    press("BUTTON_TEMP1");
    EXPECT_EQ(album().currentSeries(), &series(0));
}

class AlbumToggledOnStart : public AlbumModule {
protected:
    AlbumToggledOnStart()
        : AlbumModule([](const fs::path& install) {
              // The setting has to be in the copy before the base constructor makes the frame,
              // since it is read at the start.
              album_test::setIniValue(install / skinFolder / "Album" / "Album.ini", "CLIENTINFO",
                                      "TOGGLE_TREE_ONSTART", "1");
          }) {}
};

TEST_F(AlbumToggledOnStart, TheLongEntranceShowsAndTheFrameChangesToTheToggleLayoutAtTheNextTick) {
    EXPECT_EQ(album().getBackgroundWidth(), pictureWidth(install.path() / "Quorvana_entranceLONG.jpg"));
    // Asked for while the frame was still loading its skin: it waits on the root's timers.
    EXPECT_FALSE(frame->isButtonSelected("BUTTON_TOGGLE"));
    EXPECT_NE(frame->treeView(), nullptr);
    // Drops the events of the start, so the two counts below tell the change to the toggle layout
    // and the change back apart.
    gui->forget();

    // The tick fires the waiting request, and the pump after it lets the frame finish its change
    // before the checks.
    tickAndPump();
    EXPECT_TRUE(frame->isButtonSelected("BUTTON_TOGGLE"));
    EXPECT_EQ(frame->treeView(), nullptr);
    EXPECT_EQ(page().GetRect(), layoutRect("Toggle"));
    EXPECT_EQ(gui->count("SelectTreeItemEv"), 0) << "the Toggle layout has no tree to select in";

    // Back to the main layout: the page moves back and the tree's first character is chosen.
    press("BUTTON_TOGGLE");
    EXPECT_EQ(page().GetRect(), layoutRect("Main"));
    EXPECT_EQ(gui->count("SelectTreeItemEv"), 1);
}

} // namespace
