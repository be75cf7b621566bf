// The GUI event target's actions on what the user sees: banners, viewers and their commands,
// module buttons and presses, errors, dialogs, the game's hand-over and the agents.
#include "GuiTargetFixture.h"

#include "hub/dialogs/AgentOptionsDialog.h"
#include "hub/frame/SkinButton.h"
#include "hub/views/CQuorvanaView.h"
#include "hub/views/ChildFrameHost.h"

#include "core/catalogue/Series.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/Wubker.h"
#include "core/events/MultiplayerClientEvents.h"
#include "core/settings/Log.h"
#include "engine/Light.h"
#include "resources/ResourceIds.h"
#include "support/WxWait.h"

#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace gui_target_test;

class GuiTargetViews : public GuiTargetTest {
protected:
    GuiTargetViews() : GuiTargetTest(DEDU_DEMO_DIR) {}
};

// Each dialog that asks for a page window adds to pages, so its size counts the banners ever made,
// while openDialogs counts those still up. The test needs both: a second Album load must take the
// banner down (no open dialog) without making another (pages stays at 1).
TEST_F(GuiTargetViews, TheAlbumBannerShowsOncePerRunAndGoesWithTheNextModule) {
    root->writeProfileString("InstallUS", "bannerPop", "1");
    send(LoadModuleEv("Album"));
    ASSERT_NE(gui().banner(), nullptr);
    EXPECT_EQ(gui().banner()->dialogTemplate().id, resources::bannerTemplate);
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_EQ(pages[0]->requests().at(0).address, (install.path() / "banner.html").string());
    send(LoadModuleEv("Album"));
    // Lets queued window work, such as deferred destruction, run before the dialogs are counted.
    testsupport::pumpEvents();
    EXPECT_EQ(pages.size(), 1U) << "the album's banner once per run";
    EXPECT_TRUE(openDialogs(HtmlDialog::Kind::banner).empty()) << "the next module load takes it away";
    // Another module still gets its own banner, so pages goes from 1 to 2. Site then removes that
    // banner and adds none, which leaves pages at 2.
    send(LoadModuleEv("Exchange"));
    EXPECT_EQ(pages.size(), 2U);
    EXPECT_EQ(openDialogs(HtmlDialog::Kind::banner).size(), 1U);
    send(LoadModuleEv("Site"));
    testsupport::pumpEvents();
    EXPECT_EQ(gui().banner(), nullptr);
    EXPECT_TRUE(openDialogs(HtmlDialog::Kind::banner).empty());
    EXPECT_EQ(pages.size(), 2U);
}

TEST_F(GuiTargetViews, ViewerCommandsReachTheActiveViewerAndFlipTheirButtons) {
    // Sent before any character is opened, so the command finds no active viewer and must leave
    // the button alone.
    send(WubViewerEv(5));
    EXPECT_FALSE(frame->isButtonSelected("BUTTON_LIGHTRED")) << "without a viewer nothing happens";

    Wub& wub = *CTreeViewDedu::wubOf(*firstCharacterItem());
    send(OpenWubEv(&wub));
    // Opening the same character again must reuse its child frame; a second one would make the
    // frame count below 2.
    send(OpenWubEv(&wub));
    ASSERT_NE(gui().viewers().host(), nullptr);
    EXPECT_EQ(gui().viewers().host()->frames().size(), 1U) << "one child frame per character";
    CQuorvanaView* view = gui().viewers().activeView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->light(1), nullptr);

    // Command 5 must both select its button and turn light 1 to pure red (1, 0, 0). Commands 6 and
    // 2 are checked by their buttons alone.
    send(WubViewerEv(5));
    EXPECT_TRUE(frame->isButtonSelected("BUTTON_LIGHTRED"));
    const auto& red = view->light(1)->description().color;
    EXPECT_EQ(red.r, 1.0f);
    EXPECT_EQ(red.g, 0.0f);
    EXPECT_EQ(red.b, 0.0f);
    send(WubViewerEv(6));
    EXPECT_TRUE(frame->isButtonSelected("BUTTON_LIGHTGREEN"));
    send(WubViewerEv(2));
    EXPECT_TRUE(frame->isButtonSelected("BUTTON_TOGGLEROTATE"));

    // The buttons show the state of the active viewer, so closing the last viewer has to clear all
    // three that were selected above.
    send(CloseWubEv(&wub));
    for (const char* name : {"BUTTON_TOGGLEROTATE", "BUTTON_LIGHTRED", "BUTTON_LIGHTGREEN"}) {
        EXPECT_FALSE(frame->isButtonSelected(name)) << name;
    }
}

TEST_F(GuiTargetViews, CreateButtonsHandsBackTheModuleButtons) {
    const std::string albumSettings = (install.path() / "Skin/MirabelQV600_800/Album/Album.ini").string();
    frame->destroyButtons(false); // as a module's activation does first
    // The event carries the result back: the handler fills buttons, which is why the event is a
    // named variable read after the send.
    CreateButtonsEv create("Main", albumSettings, 0);
    send(create);
    ASSERT_EQ(create.buttons.size(), 13U);
    EXPECT_EQ(create.buttons.front()->buttonName(), "BUTTON_PGUP");
    EXPECT_EQ(create.buttons.back()->buttonName(), "BUTTON_TEMP2");
    const auto& all = frame->buttons();
    // The frame's main buttons come first in its list, so the module's first button sits at index
    // mainButtonCount(). The equality shows that the event hands back the button the frame holds.
    EXPECT_EQ(create.buttons.front(), all[static_cast<std::size_t>(frame->mainButtonCount())]);
}

TEST_F(GuiTargetViews, AButtonPressReachesTheFramesHandlerWithATraceLine) {
    // Closing first gives openLogs a fresh start, and closing again before the read makes sure
    // that the trace line has reached the file.
    closeLogs();
    openLogs(true);
    send(ButtonPressedEv("BUTTON_TILE"));
    closeLogs();
    EXPECT_NE(readText(install.path() / "myTraceFile.txt").find("GUI->ButtonPressedEv"), std::string::npos);
}

TEST_F(GuiTargetViews, TheErrorEventIsLoggedAndBoxed) {
    closeLogs();
    openLogs(false); // in the working folder
    // The two strings part ways: the box shows "Disk full" alone, while the log joins both into
    // "Disk full. Log Desc:writing DEDU".
    send(ErrorEv("Disk full", "writing DEDU", 1));
    const auto boxes = boxesCaptioned("DEDu Error");
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].text, "Disk full");
    closeLogs();
    EXPECT_NE(readText(install.path() / "ErrorLog.txt").find("Disk full. Log Desc:writing DEDU"),
              std::string::npos);
}

TEST_F(GuiTargetViews, TheThroughServerQuestionStoresAYes) {
    {
        // The block ends the No answers before the Yes answers are set up. A No must store
        // nothing, so the profile gives back its default, the empty string.
        testsupport::MessageBoxAnswers no(platform::MessageBoxResult::No);
        send(DirectConnectFailedEv());
        EXPECT_EQ(profileValue("ConnectCommServerOnly"), "");
    }
    testsupport::MessageBoxAnswers yes(platform::MessageBoxResult::Yes);
    send(DirectConnectFailedEv());
    // Each answer object records its own questions, so the one answered No is not counted here.
    ASSERT_EQ(yes.asked().size(), 1U);
    EXPECT_EQ(yes.asked()[0].buttons, platform::MessageBoxButtons::YesNo);
    EXPECT_EQ(profileValue("ConnectCommServerOnly"), "1");
}

TEST_F(GuiTargetViews, TheMultiplayerStarterHelpShowsUntilSeen) {
    send(MpStarterHelpEv());
    ASSERT_EQ(openDialogs(HtmlDialog::Kind::mpStarterHelp).size(), 1U);
    // The address is compared exactly as it is put together, with the double slash and the
    // backslash left in.
    EXPECT_EQ(pages.back()->requests()[0].address, "http://127.0.0.1:9//QV_Site\\MpStarterHelp.htm");
    // With the key set, the second event must add no dialog. The count stays at 1 rather than 0
    // because the first dialog is still open.
    root->writeProfileString("InstallUS", HtmlDialog::mpStarterHelpShownKey, "1");
    send(MpStarterHelpEv());
    EXPECT_EQ(openDialogs(HtmlDialog::Kind::mpStarterHelp).size(), 1U);
}

} // namespace

namespace {

using namespace gui_target_test;

TEST_F(GuiTargetViews, GameStartAndEndSetTheFramesExitOnlyAndNameThePlayer) {
    root->writeProfileString("InstallUS", "User_id", "Dana");
    LoadGameEv load;
    load.opponentList = "T1*Folder*L0*Type one+";
    // send passes the event on by reference, so the player and server names filled in by the
    // handler can be read from load afterwards.
    send(load);
    EXPECT_TRUE(frame->exitOnly());
    EXPECT_TRUE(frame->treeView()->exitOnly()) << "the tree follows the frame";
    EXPECT_EQ(load.playerName, "Dana");
    EXPECT_FALSE(load.serverName.empty());
    EXPECT_EQ(load.opponentList, "T1*Folder*L0*Type one+") << "the server's name leaves the opponents alone";
    send(ExitGameEv());
    EXPECT_FALSE(frame->exitOnly());
    // A game that plays itself leaves the hub's buttons to the user, who leaves it with them.
    LoadGameEv demo;
    demo.demo = true;
    send(demo);
    EXPECT_FALSE(frame->exitOnly());
    send(ExitGameEv());

    // Input switched off leaves only the exit button.
    send(EnableInputEv(0));
    EXPECT_TRUE(frame->exitOnly());
    send(EnableInputEv(1));
    EXPECT_FALSE(frame->exitOnly());
}

TEST_F(GuiTargetViews, AgentOptionsComeFromTheProfileAndGoBackToItAndTheEvent) {
    root->writeProfileString("Agent", "AlwaysOnTop", "1");
    root->writeProfileString("Agent", "Mute", "0");
    int shownTemplate = 0;
    // Stands in for the modal loop, which would wait for a user. It sees the dialog as filled from
    // the profile, swaps both values (AlwaysOnTop 1 to 0, Mute 0 to 1) and returns OK so that they
    // are taken over. The cast to a reference throws if some other dialog is run.
    gui().setModalRunner([&](wxDialog& dialog) {
        auto& options = dynamic_cast<AgentOptionsDialog&>(dialog);
        shownTemplate = options.dialogTemplate().id;
        EXPECT_EQ(options.alwaysOnTop, 1);
        EXPECT_EQ(options.mute, 0);
        options.alwaysOnTop = 0;
        options.mute = 1;
        return static_cast<int>(wxID_OK);
    });
    AgentOptionsEv event;
    send(event);
    EXPECT_EQ(shownTemplate, resources::agentOptionsTemplate);
    EXPECT_TRUE(event.mute);
    EXPECT_FALSE(event.alwaysOnTop);
    // The profile keeps the options as "1" and "0", while the event carries them as true and
    // false.
    EXPECT_EQ(root->getProfileString("Agent", "Mute", ""), "1");
    EXPECT_EQ(root->getProfileString("Agent", "AlwaysOnTop", ""), "0");
}

TEST_F(GuiTargetViews, TheAgentRequestTakesTheWindowsCharacterAndItsTalkFileInsideItsFolder) {
    Wub* bubbles = nullptr;
    for (TreeItem* series : frame->treeView()->tree().topItems()) {
        for (const auto& child : series->children()) {
            Wub* wub = CTreeViewDedu::wubOf(*child);
            if (wub != nullptr && wub->getFolder() == "Bubbles") {
                bubbles = wub;
            }
        }
    }
    ASSERT_NE(bubbles, nullptr);
    // found says whether the agent event must come back with a talk file. The last two cases point
    // outside the character's folder, one by climbing with ".." and one by an absolute path, and
    // must yield none.
    struct Case {
        const char* talkFile;
        bool found;
    };
    const Case cases[] = {{"BubblesTalk.ini", true}, {"../Luna/Luna.TYP", false}, {"/etc/hostname", false}};
    const fs::path typeFile = install.path() / "Bubbles/Bubbles.TYP";
    const std::string original = readText(typeFile);
    for (const Case& c : cases) {
        // Each round starts from the text read before the loop. The file itself holds the previous
        // case's name by then, so after the second case a search in it for BubblesTalk.ini would
        // fail.
        std::string text = original;
        const auto at = text.find("TalkFile=BubblesTalk.ini");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string("TalkFile=BubblesTalk.ini").size(),
                     std::string("TalkFile=") + c.talkFile);
        std::ofstream(typeFile, std::ios::trunc) << text;

        // The window has to be opened anew in each round, because the agent request of the round
        // before closed it.
        send(OpenWubEv(bubbles));
        ASSERT_NE(gui().viewers().activeView(), nullptr);
        OpenAgentEv agent(nullptr, true);
        send(agent);
        EXPECT_EQ(agent.wub, bubbles) << c.talkFile;
        EXPECT_EQ(!agent.talkFile.empty(), c.found) << c.talkFile;
        if (c.found) {
            // Compared as paths, so a repeated separator in the returned string does not count as
            // a difference.
            EXPECT_EQ(fs::path(agent.talkFile), install.path() / "Bubbles/BubblesTalk.ini");
        }
        // The viewer may go through queued window events, so these are run before it is looked up.
        testsupport::pumpEvents();
        EXPECT_EQ(gui().viewers().viewOf(*bubbles), nullptr) << "the window gives way to the agent";
    }

    // A character on the server stays in its window and the agent manager gets nothing to use.
    bubbles->setLocation("s");
    send(OpenWubEv(bubbles));
    OpenAgentEv locked(nullptr, true);
    send(locked);
    EXPECT_EQ(locked.wub, bubbles) << "not replaced by another character";
    EXPECT_TRUE(locked.talkFile.empty());
    EXPECT_NE(gui().viewers().viewOf(*bubbles), nullptr);
    // The refusal is told to the user: the latest box must be a skinned one.
    ASSERT_FALSE(answers.asked().empty());
    EXPECT_EQ(answers.asked().back().look, platform::MessageBoxLook::skinned);
}

TEST_F(GuiTargetViews, TheDesktopToggleShowsTheStarterHelpAndFlips) {
    send(DesktopEv());
    EXPECT_TRUE(gui().desktopOn());
    const std::vector<HtmlDialog*> help = openDialogs(HtmlDialog::Kind::starterHelp);
    ASSERT_EQ(help.size(), 1U);
    EXPECT_EQ(help[0]->dialogTemplate().id, resources::starterHelpTemplate);
    // The help is the latest dialog to ask for a page window, so its page is at the back of pages.
    EXPECT_EQ(pages.back()->requests().at(0).address, "http://127.0.0.1:9//StarterPackHelp.html");
    send(DesktopEv());
    EXPECT_FALSE(gui().desktopOn());
}

TEST_F(GuiTargetViews, TheAgentButtonStaysSelected) {
    // One event is enough, and the button must still be selected once its handling is over.
    send(AgentEv());
    EXPECT_TRUE(frame->isButtonSelected("BUTTON_AGENT"));
}

TEST_F(GuiTargetViews, LocationAndSelectionReachTheTree) {
    TreeItem* item = firstCharacterItem();
    const Wub& wub = *CTreeViewDedu::wubOf(*item);
    // The event names the character by id, and the tree has to find the item itself and give it
    // the image for a character on the server.
    send(SetWubLocationEv("s", wub.getId()));
    EXPECT_EQ(item->image(), frame->treeView()->imageIndexOf(CTreeViewDedu::serverWub));
    // The value 1 selects the first character item and 0 clears the selection, so the current item
    // becomes null.
    send(SelectTreeItemEv(1));
    EXPECT_EQ(frame->treeView()->tree().currentItem(), frame->treeView()->firstWubItem());
    send(SelectTreeItemEv(0));
    EXPECT_EQ(frame->treeView()->tree().currentItem(), nullptr);
}

} // namespace

namespace {

using namespace gui_target_test;

class GuiTargetSeries : public GuiTargetTest {
protected:
    GuiTargetSeries() : GuiTargetTest(DEDU_DEMO_DIR) {}
};

TEST_F(GuiTargetSeries, ASeriesThatBecomesCompleteShowsItsPageOnce) {
    // A package brings the only character of a new series, whose page lies in the installation.
    std::ofstream(install.path() / "Forest Folk.html") << "<html>Forest Folk</html>";
    const fs::path received = install.path() / "enAcorn.wbp";
    // A copy is used because the target removes the received file once it has been installed.
    fs::copy_file(install.path() / "Packages/Acorn-1.wbp", received);
    send(RemoteExchangeDeduEv(received.string()));
    Series* forest = nullptr;
    const Wubker& catalogue = *root->wubker();
    for (int s = 0; s < catalogue.getSeriesCount(); ++s) {
        if (catalogue.getSeries(s)->getName() == "Forest Folk") {
            forest = catalogue.getSeries(s);
        }
    }
    ASSERT_NE(forest, nullptr);
    // Both states matter before the first event: the series has to be complete for its page to be
    // due, and a mark already set would suppress even the first showing.
    ASSERT_TRUE(forest->isComplete());
    ASSERT_FALSE(forest->isMarkedComplete());

    std::vector<std::pair<int, std::string>> shown;
    // Records each dialog instead of waiting for a user, so the size of shown is the number of
    // times the page was put up.
    gui().setModalRunner([&](wxDialog& dialog) {
        auto& page = dynamic_cast<HtmlDialog&>(dialog);
        shown.emplace_back(page.dialogTemplate().id, page.address());
        return static_cast<int>(wxID_OK);
    });
    // The first event shows the page and sets the mark. The second finds the mark and shows
    // nothing, so shown stays at 1.
    send(CheckSeriesCompleteEv(forest));
    send(CheckSeriesCompleteEv(forest));
    ASSERT_EQ(shown.size(), 1U) << "the complete mark stops a second showing";
    EXPECT_EQ(shown[0].first, resources::seriesCompleteTemplate);
    EXPECT_EQ(fs::path(shown[0].second), install.path() / "Forest Folk.html");
    EXPECT_TRUE(forest->isMarkedComplete());
}

} // namespace
