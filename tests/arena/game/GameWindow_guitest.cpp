// The game window on the test's X server: the frame, what its GL device draws, a scenario played
// with it, and the program opening a game straight away.

#include "ArenaProgramRun.h"
#include "HeadlessGame.h"
#include "Scenarios.h"

#include "arena/game/Demo.h"
#include "arena/game/GameSurface.h"
#include "arena/game/GameWindowFactory.h"
#include "arena/game/GameWnd.h"
#include "arena/game/VGGame.h"
#include "arena_mechanics/ArenaMechanics.h"
#include "arena_presentation/ArenaPresentation.h"
#include "core/events/OnlineEvents.h"
#include "core/settings/IniFile.h"
#include "platform/gfx/Device3D.h"
#include "support/ProgramProcess.h"
#include "support/TempDir.h"
#include "support/WxTestApp.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/toplevel.h>

#include <fstream>
#include <sys/wait.h>

namespace {

// The variable exists for the call in its initialiser, which registers the wx application before
// any test runs.
const auto* const app = testsupport::addWxTestApp("arena_guitests");

using arenatest::HeadlessGame;

const std::vector<std::string> threeFriends {"Bumble-1", "Clover-1", "Puddle-1"};

// Pixels of the picture for which the test holds.
int countPixels(const platform::gfx::Image& picture, const std::function<bool(std::uint32_t)>& test,
                int rows = -1) {
    // A negative row count means the whole picture. A larger count than the picture has is cut to
    // its height, so no row outside it is read.
    int count = 0;
    const int height = rows < 0 ? picture.height() : std::min(rows, picture.height());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            count += test(picture.argb(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// Alpha is ignored and the bounds are loose, so blended edges of letters may count too. Pure cyan
// 0x00FFFF passes; white fails on its red of 255.
bool isCyan(std::uint32_t argb) {
    const int r = static_cast<int>((argb >> 16) & 0xFF);
    const int g = static_cast<int>((argb >> 8) & 0xFF);
    const int b = static_cast<int>(argb & 0xFF);
    return r < 80 && g > 160 && b > 160;
}

// Runs a game whose window comes from the real factory, so that frame, canvas and pixels can be
// examined.
class GameWindowOnScreen : public testing::Test {
protected:
    void SetUp() override {
        ArenaComponents components;
        // The factory has to be in place before the start, because the game makes its window then.
        components.gameWindow = &makeGameWindow;
        run.useComponents(components);
        run.start(threeFriends);
        screen = dynamic_cast<GameWnd*>(run.game()->window());
        // A fatal failure in the set-up keeps the test body from running, so the tests may use the
        // window unchecked.
        ASSERT_NE(screen, nullptr) << "the display gave no GL context";
        testsupport::pumpEvents();
    }
    // Searches all top-level windows of the application by title. Null means that the frame is
    // gone, which the tests use as an answer too.
    wxTopLevelWindow* frame() const {
        for (wxWindow* window : wxTopLevelWindows) {
            if (window->GetLabel() == wxString::FromUTF8(VGGame::windowTitle)) {
                return dynamic_cast<wxTopLevelWindow*>(window);
            }
        }
        return nullptr;
    }
    platform::gfx::Image picture() const { return screen->device()->readPixels(); }

    HeadlessGame run;
    GameWnd* screen {nullptr};
};

TEST_F(GameWindowOnScreen, TheFrameHasItsTitleAndAn800By600ClientAreaAt100100) {
    wxTopLevelWindow* window = frame();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTitle().utf8_string(), "WUBNova War Game ");
    const wxWindowList& children = window->GetChildren();
    // The canvas must be the only child, since wx stretches a frame's single child over the client
    // area.
    ASSERT_EQ(children.size(), 1U);
    auto* canvas = dynamic_cast<wxGLCanvas*>(children.front());
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetClientSize(), wxSize(800, 600));
    // The test's X server has no window manager: nothing frames the client area.
    EXPECT_EQ(canvas->GetScreenPosition(), wxPoint(100, 100));
    EXPECT_EQ(screen->renderWidth(), 800);
    EXPECT_EQ(screen->renderHeight(), 600);
    EXPECT_TRUE(screen->hardware());
    // The game goes and its window with it.
    run.owner.reset();
    // A destroyed top-level window is only deleted while wx handles events, so they are pumped
    // before looking for the frame again.
    testsupport::pumpEvents();
    EXPECT_EQ(frame(), nullptr);
}

TEST_F(GameWindowOnScreen, TheFirstPresentedFrameShowsTheLevel) {
    run.pass();
    const platform::gfx::Image shown = picture();
    ASSERT_EQ(shown.width(), 800);
    ASSERT_EQ(shown.height(), 600);
    // The mask drops alpha, so that opaque black counts as not drawn.
    const int drawn = countPixels(shown, [](std::uint32_t argb) { return (argb & 0xFFFFFF) != 0; });
    // The ground fills the lower part of the picture, below a black sky.
    EXPECT_GT(drawn, 800 * 600 / 4);
    // Some pixels must have stayed black, or the sky would have been painted over.
    EXPECT_LT(drawn, 800 * 600);
}

TEST_F(GameWindowOnScreen, FShowsTheFrameRateLineInCyanAtTheTopLeft) {
    run.pass();
    // Shows that the level itself puts no cyan into the top 20 rows, so what is counted there
    // later belongs to the text line.
    EXPECT_EQ(countPixels(picture(), isCyan, 20), 0);
    screen->onKeyDown('F', false);
    screen->onKeyUp('F');
    // The key only changes a setting; the line appears in the picture with the next frame drawn.
    run.pass();
    EXPECT_GT(countPixels(picture(), isCyan, 20), 50);
    EXPECT_NE(screen->frameRateText().find("(800x600x16)  HW polys="), std::string::npos);
    screen->onKeyDown('F', false);
    run.pass();
    EXPECT_EQ(countPixels(picture(), isCyan, 20), 0);
}

TEST(GameWindowScenario, ArrowsAndSpacePlayTheSameOnTheScreen) {
    HeadlessGame run;
    ArenaComponents components;
    components.gameWindow = &makeGameWindow;
    run.useComponents(components);
    run.start(threeFriends);
    // Makes sure the scenario runs on the real window, since it would play on another surface just
    // as well.
    ASSERT_NE(dynamic_cast<GameWnd*>(run.game()->window()), nullptr);
    arenatest::playArrowsAndSpace(run);
}

TEST(ArenaProgram, ALevelOpensAtStartAndItsPictureShowsTheLevel) {
    const testsupport::TempDir work;
    const std::filesystem::path shot = work.path() / "shots" / "arena.png";
    const arenatest::ArenaProgramRun run = arenatest::runArenaProgram(shot);
    // The picture is worth reading only when the program came to its end, so this check stops the
    // test.
    ASSERT_TRUE(run.ended) << "the program never took its picture";
    EXPECT_TRUE(run.succeeded());

    wxImage image;
    ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(shot.string()), wxBITMAP_TYPE_PNG));
    ASSERT_EQ(image.GetWidth(), 800);
    ASSERT_EQ(image.GetHeight(), 600);
    // A black sky above, the lit ground below, and the ship near the bottom in the middle.
    const auto brightness = [&](int x, int y) {
        // The sum of the three channels, from 0 for black to 765 for white.
        return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
    };
    EXPECT_EQ(brightness(400, 20), 0);
    EXPECT_GT(brightness(20, 580), 300);
    // Samples every second pixel of a 200 by 150 box, 100 by 75 or 7500 in all, and compares each
    // with the bare ground in the lower left corner. More than 100 differing samples mean that
    // something other than ground is there.
    int unlike = 0;
    for (int y = 450; y < 600; y += 2) {
        for (int x = 300; x < 500; x += 2) {
            unlike += std::abs(brightness(x, y) - brightness(20, 580)) > 60 ? 1 : 0;
        }
    }
    EXPECT_GT(unlike, 100) << "something stands on the ground in front of the camera";
}

// The factory of the demo installation's level tables, as the program's downloader answers.
class DemoFactory : public EventTarget {
public:
    explicit DemoFactory(GlobalControl& root) : EventTarget(&root, "DemoFactory") {}
    // Answers in place, in the event the caller holds. The id check makes the static cast valid,
    // and other events are ignored.
    void execEvent(Event& event) override {
        if (event.getId() == SelectMultipleDEDuAtFactory::id) {
            static_cast<SelectMultipleDEDuAtFactory&>(event).answers = {{"Bumble", "Bumble", "Bumble"},
                                                                        {"Clover", "Clover", "Clover"},
                                                                        {"Puddle", "Puddle", "Puddle"},
                                                                        {"Kiwi", "Kiwi", "Kiwi"}};
        }
    }
};

TEST(DemoOnScreen, TheDemoPlaysInItsFrameAtTheSkinsPlaceAndLeavingTakesTheWindowAway) {
    GlobalControlComponents parts;
    // Handed over as a part of the root, so that the root builds its own factory and has level
    // tables to offer when the demo asks.
    parts.downloader = [](GlobalControl& root) { return std::make_unique<DemoFactory>(root); };
    HeadlessGame run({}, parts);
    run.root->setLevels(2, 2);
    // The frame is made with plain new because wx deletes its windows itself, after the Destroy at
    // the end.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "hub", wxPoint(0, 0), wxSize(800, 600));
    // The hub's frame holds its buttons and tree beside the module's window: a frame with one
    // child would stretch it over the whole client area.
    new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(10, 10));
    frame->Show();
    const testsupport::TempDir folder;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before IniFile reads it. The four numbers are x, y, width and height of the module's window.
    std::ofstream(folder.file("Demo.ini")) << "[CLIENTINFO]\nTOGGLE_CORD=40, 152, 720, 304\n";
    ModuleContext context;
    context.root = run.root.get();
    ArenaComponents components;
    components.gameWindow = &makeGameWindow;
    auto demo = std::make_unique<Demo>(context, withArenaPresentation(withArenaMechanics(components)));
    // The demo is made the active module before it gets its frame and creates its client, in the
    // order a hub would follow.
    run.root->setActiveModule(demo.get());
    demo->setFrame(frame);
    demo->createClient("Toggle", IniFile(folder.file("Demo.ini")), false);
    ASSERT_NE(demo->game(), nullptr);
    auto* screen = dynamic_cast<GameWnd*>(demo->game()->window());
    ASSERT_NE(screen, nullptr);
    wxWindow* child = demo->moduleWindow();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetParent(), frame);
    EXPECT_EQ(child->GetPosition(), wxPoint(40, 152));
    EXPECT_EQ(child->GetClientSize(), wxSize(720, 304));
    EXPECT_EQ(screen->renderWidth(), 720);
    EXPECT_EQ(screen->renderHeight(), 304);
    // The frame settles first (a size change gives the game a new device), then the game plays.
    testsupport::pumpEvents();
    // Several idle passes, since the game is driven only by them here and must have presented a
    // frame before the pixels are read.
    for (int i = 0; i < 64; ++i) {
        run.idle->gameIdlePass();
    }
    // A quarter of the window is 54720 of its 218880 pixels.
    EXPECT_GT(countPixels(screen->device()->readPixels(),
                          [](std::uint32_t argb) { return (argb & 0xFFFFFF) != 0; }),
              720 * 304 / 4)
        << "the level shows in the frame";

    // Another module takes the frame: the demo goes, and its game and window with it.
    run.root->setActiveModule(nullptr);
    // The root has let go of the module just before, so it is not left pointing at a destroyed
    // demo.
    demo.reset();
    testsupport::pumpEvents();
    // The one child left is the small window that stood for the hub's buttons.
    EXPECT_EQ(frame->GetChildren().size(), 1U) << "the game's window is gone";
    EXPECT_EQ(VGGame::current(), nullptr);
    // Playing and leaving the demo must not move the level set at the start.
    EXPECT_EQ(run.root->currentLevel(), 2);
    frame->Destroy();
    testsupport::pumpEvents();
}

} // namespace
