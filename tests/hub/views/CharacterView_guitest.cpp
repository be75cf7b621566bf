// A demo character opened in its viewer through OpenWubEv: the frame, the 3D set-up with its
// lights and colours, the model on the screen, the keys, mouse and timers, and closing.
#include "hub/app/GUIEventTarget.h"
#include "hub/modules/Activity.h"
#include "hub/views/CChildFrame.h"
#include "hub/views/CQuorvanaView.h"
#include "hub/views/CanvasGlContext.h"
#include "hub/views/ChildFrameHost.h"
#include "hub/views/TestDisplay.h"
#include "hub/views/ViewCharacter.h"

#include "core/catalogue/Wub.h"
#include "core/catalogue/WubGraphics.h"
#include "core/catalogue/WubType.h"
#include "core/catalogue/Wubker.h"
#include "core/events/CatalogueEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "core/settings/IniFile.h"
#include "engine/EngineWubGraphics.h"
#include "engine/Light.h"
#include "platform/gfx/Device3D.h"
#include "platform/gfx/DeviceInfo.h"

#include "support/MessageBoxAnswers.h"
#include "support/ScopedProfileFolder.h"
#include "support/TempDir.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using testsupport::waitUntilPumping;

// The album as far as a viewer needs it: a module of type album with a window and a picture.
class AlbumStandIn : public Activity {
public:
    // The window is borrowed: it belongs to the test's frame, so the module has to go before it.
    // The picture is one green, (30, 120, 60), which a later test looks for in the view.
    AlbumStandIn(const ModuleContext& context, wxWindow& window) : Activity(context) {
        m_moduleType = album;
        m_moduleName = "Album";
        m_moduleWindow = &window;
        wxImage picture(400, 300);
        picture.SetRGB(wxRect(0, 0, 400, 300), 30, 120, 60);
        m_picture = wxBitmap(picture);
    }
    const wxBitmap* getBackgroundBitmap() const override { return &m_picture; }

private:
    wxBitmap m_picture;
};

// Gives each test its own copy of the demo installation, so files can be rewritten freely. Calls
// go in one order: rewriteType() where needed, then start(), then characterOf(), gui() and open(),
// which read root and find it null before start().
class CharacterViewTest : public ::testing::Test {
protected:
    CharacterViewTest() {
        fs::copy(DEDU_DEMO_DIR, install.path(), fs::copy_options::recursive);
        // The temporary stream closes at the end of the statement, so the profile is complete on
        // disk before start() builds the root.
        std::ofstream(profileFolder.profile().filePath())
            << "[InstallUS]\nQuorvanaPath=" << install.path().string() << "\n";
        // The graphics object stays installed for the whole process, so later tests find it and
        // leave it.
        if (WubGraphics::installed() == nullptr) {
            WubGraphics::install(std::make_unique<EngineWubGraphics>());
        }
        // ASSERT_NE cannot be used in a constructor, so a failure here is recorded and the set-up
        // goes on.
        EXPECT_NE(CanvasGlContext::install(), nullptr);
        frame = new wxFrame(nullptr, wxID_ANY, "album", wxPoint(0, 0), wxSize(800, 600));
        area = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(800, 600));
        frame->Show();
        waitUntilPumping([this] { return area->IsShownOnScreen(); });
    }
    ~CharacterViewTest() override {
        // The root goes first, since its GUI target holds a callback that reads module and its
        // viewers sit in windows inside area. The module, which points to area, follows, and the
        // frame that owns area is last.
        root.reset();
        module.reset();
        if (frame) {
            frame->Destroy();
        }
        // Destroy() only marks a top-level window for later deletion. The weak reference turns
        // null when the window is really gone, so none is left over for the next test.
        waitUntilPumping([this] { return !frame; });
    }

    // The .TYP file of a demo type is rewritten before the catalogue loads.
    void rewriteType(const std::string& folder, const std::string& text) {
        // Replaces the whole file, so the text has to bring its own [WubData] header. "Luna" leads
        // to Luna/Luna.TYP below the installation.
        std::ofstream(install.path() / folder / (folder + ".TYP"), std::ios::trunc) << text;
    }

    // The root with its catalogue loaded and the GUI target opening viewers in the album's window.
    void start(bool devicesAvailable = true) {
        GlobalControlComponents components;
        // The factory uses the object it is handed, because root is not set until make_unique
        // below has returned.
        components.guiEventTarget = [this, devicesAvailable](GlobalControl& made) {
            ViewerContext context;
            context.root = &made;
            context.catalogue = made.wubker();
            context.display = [devicesAvailable] { return testsupport::testDisplay(devicesAvailable); };
            // Looked up at each call and not copied, because the module is made only after the
            // root.
            context.activeModule = [this] { return module.get(); };
            return std::make_unique<GUIEventTarget>(&made, context, [this] {
                return (install.path() / "Skin/MirabelQV600_800/skin.ini").string();
            });
        };
        root = std::make_unique<GlobalControl>(nullptr, components);
        ModuleContext moduleContext;
        moduleContext.root = root.get();
        module = std::make_unique<AlbumStandIn>(moduleContext, *area);
        LoadDbEv load;
        root->execEvent(load);
        UpdateSeriesEv update;
        root->execEvent(update);
    }

    // Looks only at slot 0 of each type, skips empty slots and returns the first match. A folder
    // that is not found throws, so the test fails with its name and no null pointer is
    // dereferenced.
    Wub& characterOf(const std::string& folder) {
        const Wubker& catalogue = *root->wubker();
        for (int s = 0; s < catalogue.getSeriesCount(); ++s) {
            for (int t = 0; t < catalogue.getTypeCount(s); ++t) {
                Wub* wub = catalogue.getWub(s, t, 0);
                if (wub != nullptr && wub->getFolder() == folder) {
                    return *wub;
                }
            }
        }
        throw std::runtime_error("no character of the type " + folder);
    }

    // The cast is unchecked and holds because start() makes the target a GUIEventTarget.
    GUIEventTarget& gui() { return static_cast<GUIEventTarget&>(*root->guiEventTarget()); }

    // The viewer is looked up straight after execEvent, so the opening has to be finished by then.
    // An exception from it passes through to the test.
    CQuorvanaView* open(Wub& wub, int mode = 0, const WindowRect& rect = {}) {
        OpenWubEv opened(&wub, mode, rect);
        root->execEvent(opened);
        return gui().viewers().viewOf(wub);
    }

    const testsupport::ScopedProfileFolder profileFolder;
    const testsupport::TempDir install;
    testsupport::MessageBoxAnswers answers {platform::MessageBoxResult::Ok};
    wxWeakRef<wxFrame> frame;
    wxPanel* area {nullptr};
    std::unique_ptr<GlobalControl> root;
    std::unique_ptr<AlbumStandIn> module;
};

// [WubData] is the last section here, so a line added behind it belongs to that section, while an
// added [Light] header opens a new one.
const std::string plainType = "[WubData]\nXFileName=Bubbles.x\nSoundFileName=Bubbles.wav\n";

Vec3d directionOf(const Light& light) {
    const auto& d = light.description().direction;
    return {d.x, d.y, d.z};
}

// The tolerance covers rounding only: a direction scaled to length 1 would still fail against (1,
// -0.01, 1).
void expectNear(const Vec3d& got, const Vec3d& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-5) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5) << what;
}

TEST_F(CharacterViewTest, OpeningACharacterDrawsItsModelInItsFrameOnce) {
    start();
    Wub& luna = characterOf("Luna");
    CQuorvanaView* view = open(luna);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isInitialised());
    ASSERT_EQ(gui().viewers().host()->frames().size(), 1U);
    EXPECT_EQ(open(luna), view) << "a second opening brings the same viewer to the front";
    EXPECT_EQ(gui().viewers().host()->frames().size(), 1U);
    EXPECT_EQ(gui().viewers().activeView(), view);
    EXPECT_FALSE(view->frame().GetLabel().IsEmpty()) << "the frame's title is the type's name";

    view->frame().SetSize(40, 30, 420, 360);
    view->renderFrame();
    // The middle of the view shows the model, not the clear colour.
    const platform::gfx::Image drawn = view->device()->readPixels();
    // Alpha is forced to 0xFF on both sides, so only a difference in colour counts as a model
    // pixel.
    const std::uint32_t clear = view->clearColour() | 0xFF000000u;
    int modelPixels = 0;
    for (int y = drawn.height() / 4; y < drawn.height() * 3 / 4; ++y) {
        for (int x = drawn.width() / 4; x < drawn.width() * 3 / 4; ++x) {
            modelPixels += (drawn.argb(x, y) | 0xFF000000u) != clear ? 1 : 0;
        }
    }
    // The middle half in both directions is a quarter of the picture, so a fortieth of the whole
    // asks for about a tenth of the pixels looked at.
    EXPECT_GT(modelPixels, drawn.width() * drawn.height() / 40) << "the model covers part of the middle";

    // The screen shows what was drawn.
    view->renderFrame();
    testsupport::pumpEvents();
    wxBitmap shot(800, 600, 24);
    {
        // The block ends the memory DC before the bitmap is converted, so the bitmap is no longer
        // selected into it.
        wxScreenDC screen;
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, 800, 600, &screen, frame->GetScreenPosition().x, frame->GetScreenPosition().y);
    }
    fs::create_directories(DEDU_SCREENSHOT_DIR);
    EXPECT_TRUE(shot.ConvertToImage().SaveFile(std::string(DEDU_SCREENSHOT_DIR) + "/characterview.png",
                                               wxBITMAP_TYPE_PNG));
}

TEST_F(CharacterViewTest, LightsComeFromTheTypesLightSection) {
    rewriteType("Bubbles", plainType);
    rewriteType("Luna", plainType + "[Light]\nlight5=0, 1, 0\nlight1Intese=1, 0, 0\n");
    start();
    CQuorvanaView* plain = open(characterOf("Bubbles"));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(plain->light(1), nullptr);
    ASSERT_NE(plain->light(2), nullptr);
    expectNear(directionOf(*plain->light(1)), Vec3d(1, -0.01, 1), "light 1");
    expectNear(directionOf(*plain->light(2)), Vec3d(-1, -0.01, -1), "light 2");
    // Without a [Light] section only lights 1 and 2 exist; a further one has to be named in the
    // file, as light5 is for Luna.
    for (int number = 3; number <= 6; ++number) {
        EXPECT_EQ(plain->light(number), nullptr) << number;
    }
    const auto& white = plain->light(1)->description().color;
    EXPECT_EQ(white.g, 1.0f) << "an unconfigured light stays white";

    CQuorvanaView* lit = open(characterOf("Luna"));
    ASSERT_NE(lit, nullptr);
    EXPECT_NE(lit->light(5), nullptr);
    EXPECT_EQ(lit->light(3), nullptr);
    EXPECT_EQ(lit->light(4), nullptr);
    expectNear(directionOf(*lit->light(5)), Vec3d(0, 1, 0), "light 5");
    EXPECT_EQ(lit->light(1)->description().color.g, 0.0f) << "light1Intese (1, 0, 0) makes it red";
}

TEST_F(CharacterViewTest, TheTypesBackgroundColourBecomesTheClearColour) {
    rewriteType("Bubbles", plainType + "BackgroundColor=128 0 255\n");
    start();
    CQuorvanaView* view = open(characterOf("Bubbles"));
    ASSERT_NE(view, nullptr);
    // The file's numbers do not arrive unchanged: 128 gives 0x7F, 0 gives 0x00 and 255 gives 0xFE,
    // below a full alpha byte.
    EXPECT_EQ(view->clearColour(), 0xFF7F00FEu);
}

TEST_F(CharacterViewTest, AMarkedCharacterOfATransparentTypeShowsTheModulesPicture) {
    // White as the background colour keeps the corner check sharp: a clear colour showing through
    // could not be taken for the picture's green.
    rewriteType("Bubbles", plainType + "OpenTransparent=1\nBackgroundColor=255 255 255\n");
    start();
    Wub& bubbles = characterOf("Bubbles");
    bubbles.albumMark = true;
    CQuorvanaView* view = open(bubbles, 0, WindowRect {100, 50, 500, 350});
    ASSERT_NE(view, nullptr);
    // WindowRect gives left, top, right and bottom, wxRect a width and height: 500 - 100 = 400 and
    // 350 - 50 = 300.
    EXPECT_EQ(view->frame().GetRect(), wxRect(100, 50, 400, 300)) << "placed over the album's cell";
    EXPECT_TRUE(view->backgroundOn());
    ASSERT_NE(view->backgroundSurface(), nullptr);
    view->renderFrame();
    const platform::gfx::Image drawn = view->device()->readPixels();
    // 0x1E783C is (30, 120, 60), the colour of the module's picture; the mask leaves alpha out.
    EXPECT_EQ(drawn.argb(2, 2) & 0x00FFFFFFu, 0x1E783Cu) << "the album's green at the view's corner";
}

TEST_F(CharacterViewTest, KeysMouseAndWheelMoveTheCamera) {
    start();
    CQuorvanaView* view = open(characterOf("Luna"));
    ASSERT_NE(view, nullptr);
    const double distance = view->cameraPose().position.length();
    view->onKeyDown(0x24); // Home
    expectNear(view->cameraPose().position, Vec3d(0, 0, -distance), "home");
    expectNear(view->cameraPose().direction, Vec3d(0, 0, 1), "home looks along +z");

    view->onLeftDown(wxPoint(100, 100));
    // The drag goes 30 right and 40 up, 50 pixels in all, and has to turn the view by more than
    // 0.7 radians, about 40 degrees.
    view->onMouseMove(wxPoint(130, 60), true);
    view->onLeftUp();
    const CameraPose turned = view->cameraPose();
    EXPECT_NEAR(turned.position.length(), distance, 1e-4) << "a drag keeps the distance";
    // Rounding can lift the dot product of two unit vectors just above 1, where acos gives NaN;
    // the clamp prevents that.
    EXPECT_GT(std::acos(std::clamp(turned.direction.dot(Vec3d(0, 0, 1)), -1.0, 1.0)), 0.7);

    view->onKeyDown(0x47); // G three times: the grids go round to none
    // 0x60 covers two bits of the flags: after the first press at least one is set, after the
    // third neither is.
    EXPECT_NE(view->renderFlags() & 0x60u, 0U);
    view->onKeyDown(0x47);
    view->onKeyDown(0x47);
    EXPECT_EQ(view->renderFlags() & 0x60u, 0U);
}

TEST_F(CharacterViewTest, F12WritesTheFramesPlaceInTheModule) {
    start();
    Wub& luna = characterOf("Luna");
    CQuorvanaView* view = open(luna, CQuorvanaView::placeLeftHalf);
    ASSERT_NE(view, nullptr);
    view->placeFrame(CQuorvanaView::placeLeftHalf, wxRect());
    view->onKeyDown(0x7B);
    const IniFile attributes(typeOf(luna)->getAttributeFile());
    // The place is stored as shares and not pixels: the corner at 0 0, 50000 for half the width
    // and 100000 for the full height.
    EXPECT_EQ(attributes.readString("WubData", "PositionDimention", ""), "0 0 50000 100000");
}

TEST_F(CharacterViewTest, ASoundWithoutDurationStartsNoFadeTimer) {
    rewriteType("Bubbles", plainType + "soundTimeToLast=-1\n");
    start();
    CQuorvanaView* view = open(characterOf("Bubbles"));
    ASSERT_NE(view, nullptr);
    // The double click is the action that could start the timer, so the check comes straight after
    // it.
    view->onDoubleClick();
    EXPECT_FALSE(view->isTimerRunning(CQuorvanaView::soundTimerId));
}

TEST_F(CharacterViewTest, ClosingTheViewerTellsTheCatalogue) {
    start();
    Wub& luna = characterOf("Luna");
    CQuorvanaView* view = open(luna);
    ASSERT_NE(view, nullptr);
    // The type belongs to the catalogue and outlives the viewer, so its count can still be read
    // after the closing.
    WubType& type = *typeOf(luna);
    EXPECT_EQ(type.openCount(), 1);
    // The window may be deleted some time after close() returns. The weak reference then turns
    // null, while view is left dangling and must not be used.
    wxWeakRef<wxWindow> viewWindow = view;
    gui().viewers().host()->close(view->frame());
    waitUntilPumping([&] { return !viewWindow; });
    EXPECT_FALSE(viewWindow);
    EXPECT_EQ(type.openCount(), 0) << "CloseWubEv reached the character's type";
    EXPECT_EQ(luna.model(), nullptr) << "the model went with its viewer";
}

TEST_F(CharacterViewTest, WithoutAUsableDeviceTheOpeningFailsAndLeavesNoFrame) {
    start(false);
    Wub& luna = characterOf("Luna");
    try {
        open(luna);
        FAIL() << "the opening should have failed";
    } catch (const Exception& e) {
        // Both the cause and the mustClose text have to be in the message, so neither may replace
        // the other on the way up.
        EXPECT_NE(e.text().find("Couldn't find the specified device"), std::string::npos) << e.text();
        EXPECT_NE(e.text().find(C3dIMView::mustClose), std::string::npos) << e.text();
    }
    // The frame may go only while events are pumped, so the test waits before it checks that none
    // is left.
    waitUntilPumping([&] { return gui().viewers().host()->frames().empty(); });
    EXPECT_TRUE(gui().viewers().host()->frames().empty());
}

} // namespace
