// The main frame's commands and button actions on a display: the tree layout switch, module
// switches, the help page, the exchange commands, the options dialog, the accelerator keys with
// the desktop request, and errors stopped at the handler's edge.
#include "hub/frame/FrameFixture.h"

#include "hub/frame/CMainFrame.h"
#include "hub/frame/FrameCommandIds.h"
#include "hub/frame/SkinButton.h"
#include "hub/modules/ModuleRegistry.h"

#include "core/events/AgentEvents.h"
#include "core/events/CatalogueEvents.h"
#include "core/events/GameEvents.h"
#include "core/events/HubEvents.h"
#include "core/events/OnlineEvents.h"
#include "core/events/TravellingEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/IniFile.h"
#include "engine/Dib.h"
#include "support/MessageBoxAnswers.h"
#include "support/TempDir.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

namespace fs = std::filesystem;

using testsupport::waitUntilPumping;

using frametest::TestModule;

// What the commands send, as the GUI event target would see it; pressed buttons and the desktop
// request go back to the frame as the real target hands them.
struct Sent {
    std::vector<std::string> urls;
    std::string connectedTo;
    // Stays -1 until a ConnectEv is seen, which tells a flag sent as 0 from no event at all.
    int clientFlag {-1};
    std::string dealAddress;
    bool fromServer {false};
};

// Closes the loop between the frame and its event target: events the frame sends reach the double,
// and the lambda below either calls back into the frame or notes the payload in sent.
class FrameCommandsTest : public frametest::FrameFixture {
protected:
    // Only these two modules are registered, so a button naming another module finds none to
    // create.
    FrameCommandsTest() : FrameFixture({"Album", "WubNovaWar"}) {
        // The double calls this after it has noted the event's id, so ids keeps the order in which
        // events arrived even when a handler sends further ones. The frame pointer is null while
        // the frame is being constructed, hence the checks.
        guiDouble->also = [this](Event& event) {
            if (event.getId() == ButtonPressedEv::id && frame != nullptr) {
                frame->handleButton(static_cast<ButtonPressedEv&>(event).buttonName);
            } else if (event.getId() == DesktopEv::id && frame != nullptr) {
                frame->toggleDesktop();
            } else if (event.getId() == NavigateToSiteEv::id) {
                sent.urls.push_back(static_cast<NavigateToSiteEv&>(event).url);
            } else if (event.getId() == ConnectEv::id) {
                const auto& connect = static_cast<ConnectEv&>(event);
                sent.connectedTo = connect.address;
                sent.clientFlag = connect.clientFlag;
            } else if (event.getId() == ExchangeDeduEv::id) {
                sent.dealAddress = static_cast<ExchangeDeduEv&>(event).address;
            } else if (event.getId() == DownloadDeduEv::id) {
                sent.fromServer = static_cast<DownloadDeduEv&>(event).fromServer;
            }
        };
    }
    // The maker is set through a static function and would outlast the test. One test's maker
    // captures a local vector by reference, so it must not remain for the next test.
    ~FrameCommandsTest() override { CMainFrame::setOptionsDialogMaker(nullptr); }

    // Hides the fixture's function of the same name to drop the events and module loads noted
    // while the frame was built. Tests then count only what they cause themselves.
    CMainFrame& makeFrame(const std::string& skinFile) {
        CMainFrame& made = FrameFixture::makeFrame(skinFile);
        guiDouble->ids.clear();
        guiDouble->loaded.clear();
        return made;
    }

    // The path lies inside the copy made by copyDemoSkin, so a test has to make that copy before
    // using it.
    std::string albumSettings() const {
        return (dir.path() / "Skin" / "MirabelQV600_800" / "Album" / "Album.ini").string();
    }

    // A 200 × 100 skin with a Main layout only; its buttons are given.
    std::string writeSmallSkin(const std::string& frameButtons) {
        const fs::path skin = dir.path() / "small";
        fs::create_directories(skin / "Album");
        platform::gfx::Image picture(200, 100);
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 200; ++x) {
                picture.setArgb(x, y, 0xFF3366CC);
            }
        }
        // The one-colour picture is saved once and named in skin.ini as both the Main picture and
        // its mask.
        const Dib dib = bitmapToDib(picture);
        EXPECT_EQ(saveDibFile(&dib, (skin / "Main.bmp").string()), 0);
        // The button section comes last in the text, so the lines passed in by the caller fall
        // under it. They need their own numbers and line ends, such as
        // 1=BUTTON_RESTORE,50,20,30,40,R.
        testsupport::writeFile(skin / "skin.ini",
                               "[SCREEN]\nMain=Main.bmp\nMask=Main.bmp\nJPG2BMP=1.0\n[Main_BUTTONINFO]\n" +
                                   frameButtons);
        // An empty settings file gives the Album module no entries of its own, which leaves the
        // frame's buttons to the caller.
        testsupport::writeFile(skin / "Album" / "Album.ini", "");
        return (skin / "skin.ini").string();
    }

    Sent sent;
};

// The first press leaves the Main layout and the second returns to it. Each press also records the
// choice in the Album module's settings, first as 1 and then as 0.
TEST_F(FrameCommandsTest, ToggleTwiceComesBackToTheMainLayoutWithItsTree) {
    CMainFrame& main = makeFrame(copyDemoSkin());
    ASSERT_NE(main.treeView(), nullptr);
    ASSERT_FALSE(main.isButtonSelected("BUTTON_TOGGLE"));
    // The state is taken before the switch because the test asks only that it survives, not which
    // value it has.
    const bool albumSelected = main.isButtonSelected("BUTTON_ALBUM");

    main.handleButton("BUTTON_TOGGLE");
    EXPECT_EQ(main.treeView(), nullptr) << "the Toggle layout has no tree";
    EXPECT_TRUE(main.isButtonSelected("BUTTON_TOGGLE"));
    EXPECT_EQ(IniFile(albumSettings()).readString("CLIENTINFO", "TOGGLE_TREE_ONSTART", ""), "1");
    EXPECT_EQ(main.isButtonSelected("BUTTON_ALBUM"), albumSelected) << "states survive the layout change";
    EXPECT_NE(main.findButton("BUTTON_ZOOMIN"), nullptr) << "the module keeps its buttons";

    main.handleButton("BUTTON_TOGGLE");
    EXPECT_NE(main.treeView(), nullptr);
    EXPECT_FALSE(main.isButtonSelected("BUTTON_TOGGLE"));
    EXPECT_EQ(IniFile(albumSettings()).readString("CLIENTINFO", "TOGGLE_TREE_ONSTART", ""), "0");
    EXPECT_EQ(main.activeModule()->moduleName(), "Album");
    EXPECT_TRUE(answers.asked().empty());
}

// With the lobby module active the press must be a complete no-op, so the test compares the tree,
// the buttons, the module count and the settings file with their state before it.
TEST_F(FrameCommandsTest, ToggleInTheArenaLobbyChangesNothing) {
    CMainFrame& main = makeFrame(copyDemoSkin());
    main.handleButton("BUTTON_WUBNOVAWAR");
    ASSERT_EQ(main.activeModule()->moduleName(), "WubNovaWar");
    const CTreeViewDedu* tree = main.treeView();
    // The pointers themselves are compared later, so buttons rebuilt with the same names would
    // normally be noticed as well.
    const std::vector<SkinButton*> buttons = main.buttons();
    // The counter is static and runs on across tests, so only its change since this point means
    // anything.
    const int made = TestModule::made;
    const fs::path lobbySettings = dir.path() / "Skin" / "MirabelQV600_800" / "WubNovaWar" / "WubNovaWar.ini";
    // The lobby's settings file may or may not come with the skin. Remembering which makes the
    // later check hold in both cases.
    const bool settingsExisted = fs::exists(lobbySettings);

    main.handleButton("BUTTON_TOGGLE");
    EXPECT_EQ(main.treeView(), tree);
    EXPECT_EQ(main.buttons(), buttons);
    EXPECT_FALSE(main.isButtonSelected("BUTTON_TOGGLE"));
    EXPECT_EQ(TestModule::made, made);
    EXPECT_EQ(fs::exists(lobbySettings), settingsExisted) << "no settings written";
}

// Pressing the button of a selected module is ignored, except for the arena, which is created anew
// each time. It is the button's selected state that decides, not which module is active.
TEST_F(FrameCommandsTest, SelectedModuleButtonsDoNothingButTheArenaAlwaysReloads) {
    CMainFrame& main = makeFrame(copyDemoSkin());
    ASSERT_TRUE(main.isButtonSelected("BUTTON_ALBUM"));
    const Activity* album = main.activeModule();
    const int made = TestModule::made;
    main.handleButton("BUTTON_ALBUM");
    EXPECT_EQ(main.activeModule(), album);
    EXPECT_EQ(TestModule::made, made);
    // The list was cleared in makeFrame, so an empty list means that this press requested no load.
    EXPECT_TRUE(guiDouble->loaded.empty());

    main.handleButton("BUTTON_WUBNOVAWAR");
    main.handleButton("BUTTON_WUBNOVAWAR");
    // Two presses make two modules, although the button was already selected at the second one.
    EXPECT_EQ(TestModule::made, made + 2);
    EXPECT_EQ(guiDouble->loaded, (std::vector<std::string> {"WubNovaWar", "WubNovaWar"}));
    EXPECT_TRUE(main.isButtonSelected("BUTTON_WUBNOVAWAR"));

    // Once the album button is no longer selected it switches back.
    main.setButtonSelected("BUTTON_ALBUM", false);
    // Clearing the selection by hand lets the press through, and the load it causes is the last
    // entry in the list.
    main.handleButton("BUTTON_ALBUM");
    EXPECT_EQ(main.activeModule()->moduleName(), "Album");
    EXPECT_TRUE(main.isButtonSelected("BUTTON_ALBUM"));

    // No module is called MpWar: the steps run, the module stays and no button is selected.
    const Activity* before = main.activeModule();
    main.handleButton("BUTTON_MPWAR");
    EXPECT_EQ(main.activeModule(), before);
    EXPECT_FALSE(main.isButtonSelected("BUTTON_MPWAR"));
    // No load was noted for MpWar, so the last entry is still the one from the album press above.
    EXPECT_EQ(guiDouble->loaded.back(), "Album");
}

// Three presses follow the three sources of help in turn: the default page, the page named in the
// module's settings, and the helper agent.
TEST_F(FrameCommandsTest, AboutOpensTheHelpPageWithTheEncodedUserId) {
    CMainFrame& main = makeFrame(copyDemoSkin());
    root->writeProfileString("InstallUS", "homeSiteUrl", "http://127.0.0.1:8080/");
    // The id holds characters that would otherwise end the value or start a new one. In the
    // address & becomes %26, = becomes %3D, the space becomes %20, and ü becomes the two UTF-8
    // bytes %C3%BC.
    root->writeProfileString("InstallUS", "User_id", "bob&x=1 ü");
    main.handleButton("BUTTON_ABOUT");
    EXPECT_EQ(sent.urls, (std::vector<std::string> {
                             "http://127.0.0.1:8080/\\QV_SITE//Help.htm?u_id=bob%26x%3D1%20%C3%BC"}));
    EXPECT_TRUE(main.isButtonSelected("BUTTON_SITE")) << "the site button's actions run first";

    // The module's own help page.
    IniFile(albumSettings()).writeString("Help", "HelpPage", "QV_SITE//AlbumHelp.htm");
    // The first press left the site button selected. Clearing it lets the second press start from
    // the same state.
    main.setButtonSelected("BUTTON_SITE", false);
    main.handleButton("BUTTON_ABOUT");
    EXPECT_EQ(sent.urls.back(), "http://127.0.0.1:8080/\\QV_SITE//AlbumHelp.htm?u_id=bob%26x%3D1%20%C3%BC");

    // With the helper agent the agent answers instead.
    root->writeProfileString("InstallUS", "UseHelperAgent", "1");
    main.handleButton("BUTTON_ABOUT");
    // The count stays at the two addresses sent before, so the agent replaces the page and does
    // not come in addition to it.
    EXPECT_EQ(sent.urls.size(), 2u);
    // The ids were not cleared between the presses, so a count of one also shows that the first
    // two did not call the agent.
    EXPECT_EQ(guiDouble->count(OpenHelperAgentEv::id), 1);
}

// The commands are called directly here. They send their events although offering and dealing are
// reported as disabled, so the enabling rules do not guard the functions themselves.
TEST_F(FrameCommandsTest, ExchangeCommandsSendTheirEventsWithTheProfileAddress) {
    CMainFrame& main = makeFrame(writeSmallSkin("1=BUTTON_RESTORE,50,20,30,40,R\n"));
    root->writeProfileString("Settings", "IP_ADDRESS", "10.0.0.7");
    // A false flag must arrive as 0, which differs from the -1 that sent starts with.
    main.setClientFlag(false);
    // The double keeps no exchange state: not connected, nothing offered.
    EXPECT_FALSE(main.commandEnabled(frame_command::offerSelected));
    EXPECT_FALSE(main.commandEnabled(frame_command::makeDeal));
    main.toggleConnection();
    EXPECT_EQ(sent.connectedTo, "10.0.0.7");
    EXPECT_EQ(sent.clientFlag, 0);
    // The same command makes and withdraws an offer. With nothing offered it has to choose
    // OfferWubEv.
    main.offerSelected();
    EXPECT_EQ(guiDouble->count(OfferWubEv::id), 1);
    EXPECT_EQ(guiDouble->count(UnOfferWubEv::id), 0);
    main.makeDeal();
    EXPECT_EQ(sent.dealAddress, "10.0.0.7");
    main.requestDownload();
    EXPECT_TRUE(sent.fromServer);
}

// Covers both ways to end up without a dialog: no maker set at all, and a maker that returns null.
// Each shows the message once, which makes two in total.
TEST_F(FrameCommandsTest, OptionsWithoutADialogSayItCouldNotBeCreated) {
    CMainFrame& main = makeFrame(writeSmallSkin("1=BUTTON_RESTORE,50,20,30,40,R\n"));
    main.showOptions();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Dialog box could not be created!");

    std::vector<int> templates;
    // The maker notes the template number it is asked for and returns no dialog, so nothing modal
    // opens that the test would have to close.
    CMainFrame::setOptionsDialogMaker([&](wxWindow&, int templateId) {
        templates.push_back(templateId);
        return std::unique_ptr<wxDialog>();
    });
    main.handleButton("BUTTON_OPTIONS");
    EXPECT_EQ(templates, (std::vector<int> {146}));
    EXPECT_EQ(answers.asked().size(), 2u);
}

// The press travels from PressButton through ButtonPressedEv to the lambda, which calls
// handleButton and catches nothing. The error therefore passes back through the event code before
// it is shown.
TEST_F(FrameCommandsTest, SkinErrorOfAPressIsShownAtTheHandlerEdge) {
    // No Toggle layout: the press's skin load cannot find its picture.
    CMainFrame& main =
        makeFrame(writeSmallSkin("1=BUTTON_RESTORE,50,20,30,40,R\n2=BUTTON_TOGGLE,90,20,30,40,T\n"));
    // Building the frame must not have shown a message, so the single one counted below belongs to
    // the press.
    ASSERT_TRUE(answers.asked().empty());
    SkinButton* toggle = main.findButton("BUTTON_TOGGLE");
    ASSERT_NE(toggle, nullptr);
    // PressButton takes the button's place in the list rather than its name, which is why the
    // button is looked up first.
    main.PressButton(toggle->listPosition());
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_NE(answers.asked()[0].text.find(" not found. Incorrect skin.ini or skin files"), std::string::npos)
        << answers.asked()[0].text;
}

// The keys are simulated as real input, so the frame must be shown and hold the focus before the
// first one is sent.
TEST_F(FrameCommandsTest, AcceleratorKeysGiveTheirCommandsAndTheDesktopRequestOnlyIconises) {
    CMainFrame& main = makeFrame(writeSmallSkin("1=BUTTON_RESTORE,50,20,30,40,R\n"));
    main.Move(60, 60);
    main.Show();
    main.Raise();
    wxUIActionSimulator simulator;
    // The point (150, 70) lies inside the 200 × 100 skin, so the pointer rests over the frame.
    simulator.MouseMove(main.GetScreenPosition() + wxPoint(150, 70));
    ASSERT_TRUE(waitUntilPumping([&] { return main.IsShownOnScreen(); }));
    main.SetFocus();
    testsupport::pumpEvents();

    struct Case {
        int key;
        int modifiers;
        int event;
    };
    for (const Case c : {Case {'S', wxMOD_CONTROL, StartDemoScriptEv::id},
                         Case {'M', wxMOD_CONTROL | wxMOD_SHIFT, DownloadDeduEv::id}}) {
        // Cleared for each key, so that a count of one can only come from the key sent next.
        guiDouble->ids.clear();
        simulator.Char(c.key, c.modifiers);
        // The simulated key arrives through the event loop, so events are pumped until its command
        // has been seen.
        EXPECT_TRUE(waitUntilPumping([&] { return guiDouble->count(c.event) == 1; })) << c.key;
    }
    // Only a change is expected of Ctrl+T, so the test does not depend on the setting the frame
    // starts with.
    const bool background = main.viewBackground();
    simulator.Char('T', wxMOD_CONTROL);
    EXPECT_TRUE(waitUntilPumping([&] { return main.viewBackground() != background; }));

    guiDouble->ids.clear();
    const Activity* module = main.activeModule();
    const std::vector<SkinButton*> buttons = main.buttons();
    // The key sends DesktopEv, and the lambda in the fixture answers it with toggleDesktop, which
    // leaves the switch pending.
    simulator.Char('D', wxMOD_CONTROL);
    ASSERT_TRUE(waitUntilPumping([&] { return guiDouble->count(DesktopEv::id) == 1; }));
    EXPECT_TRUE(main.desktopPending());
    // Without a desktop binding the pending switch ends at the first tick and the mode stays off.
    EXPECT_TRUE(waitUntilPumping([&] { return !main.desktopPending(); }));
    // Nothing is expected to happen here, so there is no condition to wait for. The pause lets a
    // late timer fall due, and the pumping after it would then deliver it.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    testsupport::pumpEvents();
    EXPECT_FALSE(main.desktopOn());
    EXPECT_FALSE(main.desktopPending());
    // The whole list is compared: the request caused no module load, no button creation and no
    // second DesktopEv.
    EXPECT_EQ(guiDouble->ids, (std::vector<int> {DesktopEv::id}));
    EXPECT_EQ(main.activeModule(), module);
    EXPECT_EQ(main.buttons(), buttons);
    EXPECT_TRUE(answers.asked().empty());
}

} // namespace
