// The skinned main frame on a display: skin loading, shape, buttons, presses, modules, dragging.
#include "hub/frame/FrameFixture.h"

#include "hub/frame/CMainFrame.h"
#include "hub/frame/SkinButton.h"
#include "hub/modules/ModuleRegistry.h"

#include "core/events/HubEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "engine/Dib.h"
#include "support/MessageBoxAnswers.h"
#include "support/TempDir.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

using testsupport::waitUntilPumping;

// Shows the frame and waits until it has painted itself once. (Reading the screen before the frame
// is on it spoils later reads, so this waits for the frame's own paint, not for pixels.)
void showAndWaitForPaint(CMainFrame& frame) {
    // The flag is owned jointly with the handler, because the handler stays bound to the frame
    // after this function returns. A reference to a local would dangle at the next paint.
    auto painted = std::make_shared<bool>(false);
    // The handler bound last is tried first, so this one sees the paint event before the frame's
    // own handler does. Without the Skip the event would end here and the frame would stay
    // unpainted.
    frame.Bind(wxEVT_PAINT, [painted](wxPaintEvent& event) {
        *painted = true;
        event.Skip(); // the frame's own handler paints
    });
    frame.Show();
    EXPECT_TRUE(waitUntilPumping([&] { return *painted; })) << "the frame never painted";
}

// Whether the screen shows the frame's own picture at a point of the frame.
bool screenShowsBackground(CMainFrame& frame, const wxPoint& at) {
    // The same offset is used twice: as it stands in the background picture, and added to the
    // frame's position on the screen. It must therefore lie inside the picture. The match is exact
    // in red, green and blue.
    const wxImage background = frame.background().ConvertToImage();
    wxScreenDC screen;
    wxColour shown;
    const wxPoint onScreen = frame.GetScreenPosition() + at;
    screen.GetPixel(onScreen.x, onScreen.y, &shown);
    return shown == wxColour(background.GetRed(at.x, at.y), background.GetGreen(at.x, at.y),
                             background.GetBlue(at.x, at.y));
}

// Moves the pointer through the X server and waits until it is there.
void movePointer(wxUIActionSimulator& simulator, const wxPoint& to) {
    // The move takes effect only once the X server has handled it, so the wait pumps events until
    // the reported position equals the target. Callers can then press a button at once.
    simulator.MouseMove(to);
    EXPECT_TRUE(waitUntilPumping([&] { return wxGetMousePosition() == to; })) << "the pointer never arrived";
}

using frametest::TestModule;

// Adds skin writing to the shared frame fixture. A test writes a folder of pictures and ini files
// under dir, hands the path of its skin.ini to makeFrame, then checks the frame itself, the
// presses and loads noted in guiDouble, and the boxes noted in answers.
class MainFrameTest : public frametest::FrameFixture {
protected:
    // Fills the whole picture with one colour, so that reading a single pixel is enough to tell
    // which file was loaded. A failed ASSERT leaves only this helper; the calling test goes on.
    void writeBmp(const fs::path& path, int w, int h, std::uint32_t argb) {
        platform::gfx::Image image(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                image.setArgb(x, y, argb);
            }
        }
        const Dib dib = bitmapToDib(image);
        ASSERT_EQ(saveDibFile(&dib, path.string()), 0);
    }

    // A 200 × 100 skin whose mask leaves out the top-left 10 × 10 corner.
    std::string writeSmallSkin(const std::string& frameButtons, const std::string& albumButtons,
                               const std::string& extraScreen = "") {
        // Both button arguments are raw ini lines such as "1=NAME,x,y,w,h,tip,state", each ending
        // in a newline, and are pasted under a section heading. Every call writes to the same
        // "small" folder, so a second call in one test would overwrite the first skin.
        const fs::path skin = dir.path() / "small";
        fs::create_directories(skin / "Album");
        writeBmp(skin / "Main.bmp", 200, 100, 0xFF3366CC);
        platform::gfx::Image mask(200, 100);
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 200; ++x) {
                // White marks what is cut away and black what stays, so pixel (9, 9) is outside
                // the shape and (10, 9) is inside.
                mask.setArgb(x, y, x < 10 && y < 10 ? 0xFFFFFFFF : 0xFF000000);
            }
        }
        // EXPECT is used here because ASSERT returns without a value, which a function returning a
        // string does not allow.
        const Dib dib = bitmapToDib(mask);
        EXPECT_EQ(saveDibFile(&dib, (skin / "Mask.bmp").string()), 0);
        // The base is the button name without "BUTTON_", and the suffixes 1 to 4 are the pictures
        // of the four states. The blue channel holds the suffix, so a test can tell from one pixel
        // which file ended up in which state.
        for (const char* base : {"EXIT", "RESTORE", "A", "B"}) {
            for (int i = 1; i <= 4; ++i) {
                writeBmp(skin / (std::string(base) + "_" + std::to_string(i) + ".bmp"), 30, 40,
                         0xFF000000u + i);
            }
        }
        // The extra lines go before "Mask=Mask.bmp" on purpose: when a key occurs twice the first
        // one counts, so a caller can replace the mask by passing its own Mask line. The sections
        // after it set the frame's buttons and the origin (100, 50) for module buttons.
        testsupport::writeFile(skin / "skin.ini", "[SCREEN]\nMain=Main.bmp\nJPG2BMP=1.0\n" + extraScreen +
                                                      "Mask=Mask.bmp\n" + "[Main_BUTTONINFO]\n" +
                                                      frameButtons +
                                                      "[MODULE_BUTTONSINFO]\nZERO_CORD=100,50,0\n");
        testsupport::writeFile(skin / "Album" / "Album.ini", "[Main_BUTTONINFO]\n" + albumButtons);
        return (skin / "skin.ini").string();
    }
};

TEST_F(MainFrameTest, DemoSkinMakesAShapedFrameWhoseButtonsReportPresses) {
    const std::string skinFile = copyDemoSkin();
    CMainFrame& main = makeFrame(skinFile);
    ASSERT_TRUE(answers.asked().empty()) << answers.asked().front().text;
    main.Move(40, 30);
    showAndWaitForPaint(main);
    // On the screen once it shows the picture inside the shape and something else in the cut corner.
    waitUntilPumping([&] {
        // Both halves are needed: the centre alone could match before the shape is applied, and
        // the corner alone differs while the frame is not on the screen at all. The result of the
        // wait is not checked here; the expectations on the two pixels below report a failure.
        return screenShowsBackground(main, wxPoint(400, 300)) && !screenShowsBackground(main, wxPoint(2, 2));
    });

    EXPECT_EQ(main.GetSize(), wxSize(800, 600));
    ASSERT_NE(main.findButton("BUTTON_EXIT"), nullptr);
    ASSERT_NE(main.findButton("BUTTON_ZOOMIN"), nullptr) << "the album's buttons follow the frame's";
    EXPECT_TRUE(main.isButtonSelected("BUTTON_ALBUM"));
    EXPECT_FALSE(main.isButtonEnabled("BUTTON_RESTORE"));
    EXPECT_EQ(main.activeModule()->moduleName(), "Album");
    EXPECT_EQ(root->currentModule(), main.activeModule());

    // The white corner of the mask is outside the window, on the region and on the screen.
    EXPECT_EQ(main.windowRegion().Contains(2, 2), wxOutRegion);
    EXPECT_EQ(main.windowRegion().Contains(400, 300), wxInRegion);
    wxImage background = main.background().ConvertToImage();
    wxScreenDC screen;
    wxColour corner;
    wxColour centre;
    const wxPoint origin = main.GetScreenPosition();
    screen.GetPixel(origin.x + 2, origin.y + 2, &corner);
    screen.GetPixel(origin.x + 400, origin.y + 300, &centre);
    EXPECT_NE(corner, wxColour(background.GetRed(2, 2), background.GetGreen(2, 2), background.GetBlue(2, 2)));
    EXPECT_EQ(centre, wxColour(background.GetRed(400, 300), background.GetGreen(400, 300),
                               background.GetBlue(400, 300)));

    // A click on a button, through the X server.
    SkinButton* site = main.findButton("BUTTON_SITE");
    ASSERT_NE(site, nullptr);
    wxUIActionSimulator simulator;
    movePointer(simulator, site->GetScreenRect().GetPosition() + wxPoint(20, 20));
    // Waits for the hover picture before clicking, which shows that the button has noticed the
    // pointer.
    waitUntilPumping([&] { return site->shownState() == HoverBitmapButton::hoverState; });
    EXPECT_EQ(site->shownState(), HoverBitmapButton::hoverState);
    simulator.MouseClick();
    waitUntilPumping([&] { return !guiDouble->pressed.empty(); });
    EXPECT_EQ(guiDouble->pressed, (std::vector<std::string> {"BUTTON_SITE"}));

    // The screenshot of the frame, with the area outside its shape transparent.
    movePointer(simulator, origin + wxPoint(400, 300));
    // With the pointer away from the button its hover picture goes back to normal, so the
    // screenshot shows the frame at rest.
    waitUntilPumping([&] { return site->shownState() == HoverBitmapButton::normalState; });
    testsupport::pumpEvents();
    wxBitmap shot(800, 600, 24);
    {
        // The block ends the memory DC, which releases the bitmap before it is converted to an
        // image.
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, 800, 600, &screen, origin.x, origin.y);
    }
    wxImage image = shot.ConvertToImage();
    image.InitAlpha();
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            // The 24-bit copy has no alpha of its own, so it is taken from the window region: (2,
            // 2) becomes 0 and (400, 300) becomes 255.
            image.SetAlpha(x, y, main.windowRegion().Contains(x, y) == wxInRegion ? 255 : 0);
        }
    }
    fs::create_directories(DEDU_SCREENSHOT_DIR);
    EXPECT_TRUE(image.SaveFile(std::string(DEDU_SCREENSHOT_DIR) + "/mainframe.png", wxBITMAP_TYPE_PNG));
}

TEST_F(MainFrameTest, DraggingMovesTheFrameByThePointerDistance) {
    CMainFrame& main = makeFrame(copyDemoSkin());
    main.Move(100, 80);
    showAndWaitForPaint(main);
    const wxPoint start = main.GetPosition();
    wxUIActionSimulator simulator;
    // The point has to be on the frame itself and not on a button, because the next wait expects
    // the frame to take the mouse capture.
    movePointer(simulator, main.GetScreenPosition() + wxPoint(200, 520));
    simulator.MouseDown();
    waitUntilPumping([&] { return main.HasCapture(); });
    // The target is worked out once, before the frame starts to follow the pointer. From (200,
    // 520) to (205, 523) the distance is (5, 3), which is what the frame must have moved.
    const wxPoint to = main.GetScreenPosition() + wxPoint(205, 523);
    simulator.MouseMove(to);
    // The release is sent only after the move has shown its effect; otherwise the drag could end
    // before the frame had moved.
    waitUntilPumping([&] { return main.GetPosition() == start + wxPoint(5, 3); });
    simulator.MouseUp();
    waitUntilPumping([&] { return !main.HasCapture(); });
    EXPECT_EQ(main.GetPosition(), start + wxPoint(5, 3));
    EXPECT_FALSE(main.HasCapture());
}

TEST_F(MainFrameTest, ButtonLinesGiveRectangleStateAndPicturesAndStopAtAMissingKey) {
    const std::string skin = writeSmallSkin(
        "1=BUTTON_EXIT,10,20,30,40,Exit,1\n2=BUTTON_RESTORE,50,20,30,40,Restore\n4=BUTTON_A,90,20,30,40,A\n",
        "1=BUTTON_B,10,10,30,40,B\n");
    CMainFrame& main = makeFrame(skin);
    ASSERT_TRUE(answers.asked().empty()) << answers.asked().front().text;
    EXPECT_EQ(main.GetSize(), wxSize(200, 100));
    EXPECT_EQ(main.mainButtonCount(), 2) << "key 3 is missing, so key 4 is never read";

    SkinButton* exit = main.findButton("BUTTON_EXIT");
    ASSERT_NE(exit, nullptr);
    // rect() holds left, top, right and bottom, so the line's 10,20,30,40 becomes 10, 20, 10 + 30
    // = 40 and 20 + 40 = 60. The window rectangle below keeps width and height.
    EXPECT_EQ(exit->rect(), (IniFile::Rect {10, 20, 40, 60}));
    EXPECT_EQ(exit->GetRect(), wxRect(10, 20, 30, 40));
    EXPECT_EQ(exit->tooltipText(), "Exit");
    EXPECT_TRUE(exit->isSelected());
    EXPECT_TRUE(exit->isSticky());
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(exit->stateBitmap(i).IsOk()) << "EXIT_" << i + 1 << ".bmp";
        const wxImage picture = exit->stateBitmap(i).ConvertToImage();
        // State i must hold the file with suffix i + 1, whose blue value was written as i + 1.
        EXPECT_EQ(picture.GetBlue(0, 0), i + 1);
    }
    // This line has no state field, so the last token "Restore" is used as the state too. It does
    // not begin with 1, hence the button is not selected.
    EXPECT_FALSE(main.findButton("BUTTON_RESTORE")->isSelected());

    // Module buttons sit at the skin's module origin; frame buttons do not.
    SkinButton* moduleButton = main.findButton("BUTTON_B");
    ASSERT_NE(moduleButton, nullptr);
    // The line gives 10,10,30,40 and the skin's ZERO_CORD adds (100, 50): left 110, top 60, right
    // 140, bottom 100.
    EXPECT_EQ(moduleButton->rect(), (IniFile::Rect {110, 60, 140, 100}));
    // Positions count from 0 through one list, with the frame's two buttons first.
    EXPECT_EQ(moduleButton->listPosition(), 2);
    main.loadSkin("Main", true, false);
    EXPECT_EQ(main.findButton("BUTTON_EXIT")->rect().left, 10) << "the origin is back to 0 after the module";
}

TEST_F(MainFrameTest, ExitOnlyLetsOnlyTheExitButtonThrough) {
    CMainFrame& main = makeFrame(writeSmallSkin(
        "1=BUTTON_EXIT,10,20,30,40,Exit\n2=BUTTON_RESTORE,50,20,30,40,R\n", "1=BUTTON_B,0,0,30,40,B\n"));
    main.setExitOnly(true);
    // The list holds the frame's buttons and the album's together, here EXIT at 0, RESTORE at 1
    // and B at 2, so three presses are made and one gets through.
    for (int position = 0; position < static_cast<int>(main.buttons().size()); ++position) {
        main.PressButton(position);
    }
    EXPECT_EQ(guiDouble->pressed, (std::vector<std::string> {"BUTTON_EXIT"}));
    main.setExitOnly(false);
    main.PressButton(2);
    EXPECT_EQ(guiDouble->pressed.back(), "BUTTON_B");
}

TEST_F(MainFrameTest, ModulesLoadByNameIgnoringCaseAndUnknownNamesKeepTheActiveOne) {
    CMainFrame& main = makeFrame(writeSmallSkin("1=BUTTON_RESTORE,50,20,30,40,R\n", ""));
    Activity* album = main.activeModule();
    ASSERT_NE(album, nullptr) << "the starter module is the album";
    EXPECT_EQ(guiDouble->loaded.back(), "Album");
    for (const char* name : {"MpWar", "Nothing", "Site"}) {
        main.loadModule(name);
        EXPECT_EQ(main.activeModule(), album) << name;
    }
    // The new album could be placed at the address of the old one, so comparing pointers would not
    // prove a reload. The count of modules made does.
    const int before = TestModule::made;
    main.loadModule("album");
    EXPECT_EQ(TestModule::made, before + 1);
    EXPECT_NE(main.activeModule(), nullptr);
    EXPECT_EQ(root->currentModule(), main.activeModule());
    EXPECT_EQ(root->children().back(), main.activeModule());
}

TEST_F(MainFrameTest, SkinErrorsEndInTheCreationBoxOrAnException) {
    // No BUTTON_RESTORE: the skin load's last step cannot find it.
    makeFrame(writeSmallSkin("1=BUTTON_EXIT,10,20,30,40,Exit\n", ""));
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].caption, "MainFrame Create Error");
    // The expected text includes the location number as well as the words, so a change to the
    // number that the load reports fails this test too.
    EXPECT_EQ(answers.asked()[0].text, locatedError("MainFrm", 764, "Could not find button BUTTON_RESTORE") +
                                           "\nYou Might Want To Restart Or Reinstall DirectX");

    // A skin that is not marked as converted and has no JPEG picture to convert.
    frame->setSkinFileName((dir.path() / "small" / "nothing.ini").string());
    try {
        frame->loadSkin("Main", false, false);
        FAIL() << "no JPEG pictures";
    } catch (const Exception& error) {
        EXPECT_NE(error.text().find("/682:"), std::string::npos) << error.text();
        EXPECT_NE(error.text().find("nothing.ini*.JPG - no JPGs found"), std::string::npos) << error.text();
    }
    // With the key set, the conversion step is skipped and the load gets as far as the mask, which
    // this file does not name.
    testsupport::writeFile(dir.path() / "small" / "nothing.ini", "[SCREEN]\nJPG2BMP=1.0\n");
    try {
        frame->loadSkin("Main", false, false);
        FAIL() << "no mask picture";
    } catch (const Exception& error) {
        EXPECT_NE(error.text().find("/696:"), std::string::npos) << error.text();
        EXPECT_NE(error.text().find(" not found. Incorrect skin.ini or skin files"), std::string::npos);
    }
}

TEST_F(MainFrameTest, AllWhiteMaskShowsTheRegionFailure) {
    const std::string skin = writeSmallSkin("1=BUTTON_RESTORE,50,20,30,40,R\n", "", "Mask=White.bmp\n");
    // The picture must be written before makeFrame loads the skin. White pixels are outside the
    // shape, so this mask leaves no pixel to build a region from.
    writeBmp(dir.path() / "small" / "White.bmp", 20, 20, 0xFFFFFFFF);
    makeFrame(skin);
    ASSERT_FALSE(answers.asked().empty());
    EXPECT_EQ(answers.asked()[0].caption, "Hata");
    EXPECT_EQ(answers.asked()[0].text, "Resimden Region Oluşturulamadı");
}

} // namespace
