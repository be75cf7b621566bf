// The GUI event target on the demo installation's main frame: a received package installed into
// the tree, the exchange state, banners, viewers and their commands, module buttons and presses.
#include "hub/app/GUIEventTarget.h"
#include "hub/app/ReceivedPackage.h"
#include "hub/frame/CMainFrame.h"
#include "hub/frame/SkinButton.h"
#include "hub/modules/Activity.h"
#include "hub/modules/ModuleRegistry.h"
#include "hub/tree/CTreeViewDedu.h"
#include "hub/views/CQuorvanaView.h"
#include "hub/views/CanvasGlContext.h"
#include "hub/views/ChildFrameHost.h"

#include "core/catalogue/Wub.h"
#include "core/catalogue/WubGraphics.h"
#include "core/catalogue/Wubker.h"
#include "core/events/Events.h"
#include "core/events/MultiplayerClientEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "core/tables/EncryptorDecryptor.h"
#include "core/tables/TableNames.h"
#include "engine/EngineWubGraphics.h"
#include "engine/Light.h"
#include "platform/gfx/DeviceInfo.h"
#include "resources/ResourceIds.h"

#include "hub/dialogs/DialogFixture.h"
#include "support/FakePageWindow.h"
#include "support/MessageBoxAnswers.h"
#include "support/ScopedProfileFolder.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/panel.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using testsupport::waitUntilPumping;

// The album as far as the target needs it: a window for the viewers, a picture behind them and
// the buttons of its settings file.
class AlbumStandIn : public Activity {
public:
    explicit AlbumStandIn(const ModuleContext& context) : Activity(context) {
        m_moduleType = album;
        m_moduleName = "Album";
        wxImage picture(480, 304);
        picture.SetRGB(wxRect(0, 0, 480, 304), 30, 120, 60);
        m_picture = wxBitmap(picture);
    }
    void createWindow(CMainFrame& frame) override {
        m_moduleWindow = new wxPanel(&frame, wxID_ANY, wxPoint(280, 152), wxSize(480, 304));
    }
    void createButtons(const std::string& prefix, const std::string& settingsFile, bool restore) override {
        sendCreateButtons(prefix, settingsFile, restore);
    }
    const wxBitmap* getBackgroundBitmap() const override { return &m_picture; }

private:
    wxBitmap m_picture;
};

// The target itself, noting each event it is handed with the string that event carries.
class RecordingGui : public GUIEventTarget {
public:
    using GUIEventTarget::GUIEventTarget;
    void execEvent(Event& event) override {
        std::string detail;
        if (const auto* open = dynamic_cast<const OpenWUBPackEv*>(&event)) {
            detail = open->packagePath;
        }
        GUIEventTarget::execEvent(event);
        if (const auto* alloc = dynamic_cast<const AllocWUBEv*>(&event)) {
            detail =
                (alloc->dedu ? alloc->dedu->getField(db::DEDU::ID) : "") + "/" + std::to_string(alloc->flag);
        }
        seen.emplace_back(event.getName(), detail);
    }
    int count(const std::string& name) const {
        return static_cast<int>(
            std::count_if(seen.begin(), seen.end(), [&](const auto& e) { return e.first == name; }));
    }
    std::vector<std::pair<std::string, std::string>> seen;
};

// The HTML dialogs on the screen (not on their way out) of a kind.
std::vector<HtmlDialog*> openDialogs(HtmlDialog::Kind kind) {
    std::vector<HtmlDialog*> open;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<HtmlDialog*>(window);
        if (dialog != nullptr && dialog->kind() == kind && !wxPendingDelete.Member(dialog) &&
            !dialog->IsBeingDeleted()) {
            open.push_back(dialog);
        }
    }
    return open;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class GuiTargetTest : public ::testing::Test {
protected:
    GuiTargetTest() {
        fs::copy(DEDU_DEMO_DIR, install.path(), fs::copy_options::recursive);
        skinFile = (install.path() / "Skin/MirabelQV600_800/skin.ini").string();
        std::ofstream(profileFolder.profile().filePath())
            << "[InstallUS]\nQuorvanaPath=" << install.path().string() << "\nSkinFullFileName=" << skinFile
            << "\nHomeSiteURL=http://127.0.0.1:9\nDownloadStarterHelp=0\nbannerPop=0\n";
        if (WubGraphics::installed() == nullptr) {
            WubGraphics::install(std::make_unique<EngineWubGraphics>());
        }
        EXPECT_NE(CanvasGlContext::install(), nullptr);

        GlobalControlComponents components;
        components.guiEventTarget = [this](GlobalControl& made) {
            auto target =
                std::make_unique<RecordingGui>(&made, viewerContext(made), [this] { return skinFile; });
            log = target.get();
            target->setPageWindows(
                [this](wxWindow*, wxWindowID, const wxPoint&, const wxSize&, const std::string&) {
                    auto page = std::make_unique<testsupport::FakePageWindow>();
                    pages.push_back(page.get());
                    return page;
                });
            target->setReadiness([] { return true; });
            return target;
        };
        root = std::make_unique<GlobalControl>(nullptr, components);
        LoadDbEv load;
        root->execEvent(load);
        UpdateSeriesEv update;
        root->execEvent(update);

        modules.add("Album",
                    [](const ModuleContext& context) { return std::make_unique<AlbumStandIn>(context); });
        frame = new CMainFrame(ModuleContext::fromRoot(*root), nullptr, &modules);
        frame->Move(0, 0);
        frame->Show();
        waitUntilPumping([this] { return frame->IsShownOnScreen(); });
        log->seen.clear(); // the catalogue's start-up announcements
    }
    ~GuiTargetTest() override {
        for (wxWindow* window : wxTopLevelWindows) {
            if (dynamic_cast<HtmlDialog*>(window) != nullptr) {
                window->Destroy();
            }
        }
        frame->Destroy();
        waitUntilPumping([this] { return !wxPendingDelete.Member(frame); });
        root.reset();
    }

    ViewerContext viewerContext(GlobalControl& made) {
        ViewerContext context;
        context.root = &made;
        context.catalogue = made.wubker();
        context.display = [] {
            C3dIMView::Display display;
            display.softwareDevice = platform::gfx::softwareDeviceGuid;
            display.devices = [] {
                return platform::gfx::enumerateGlDevices().value_or(std::vector<platform::gfx::DeviceInfo>());
            };
            display.hasFrontBuffer = [] { return true; };
            display.bitsPerPixel = [] { return 24; };
            return display;
        };
        context.activeModule = [this] { return frame != nullptr ? frame->activeModule() : nullptr; };
        return context;
    }

    GUIEventTarget& gui() { return static_cast<GUIEventTarget&>(*root->guiEventTarget()); }

    template <class Ev>
    void send(Ev&& event) {
        root->execEvent(event);
    }

    // The tree item of a character by id, or null.
    TreeItem* itemOf(const std::string& id) {
        for (TreeItem* series : frame->treeView()->tree().topItems()) {
            for (const auto& child : series->children()) {
                const Wub* wub = CTreeViewDedu::wubOf(*child);
                if (wub != nullptr && wub->getId() == id) {
                    return child.get();
                }
            }
        }
        return nullptr;
    }

    // The first item of the tree that stands for a character.
    TreeItem* firstCharacterItem() {
        for (TreeItem* series : frame->treeView()->tree().topItems()) {
            for (const auto& child : series->children()) {
                if (CTreeViewDedu::wubOf(*child) != nullptr) {
                    return child.get();
                }
            }
        }
        ADD_FAILURE() << "the tree shows no character";
        return nullptr;
    }

    // The first character of the tree, picked as a click in the tree picks it.
    Wub& pickFirst() {
        TreeItem* item = firstCharacterItem();
        Wub* wub = CTreeViewDedu::wubOf(*item);
        send(PickedWubEv(wub, item));
        return *wub;
    }

    std::string profileValue(const std::string& key) { return root->getProfileString("InstallUS", key, ""); }

    std::vector<platform::MessageBoxRequest> boxesCaptioned(const std::string& caption) const {
        std::vector<platform::MessageBoxRequest> found;
        for (const auto& request : answers.asked()) {
            if (request.caption == caption) {
                found.push_back(request);
            }
        }
        return found;
    }

    dialogtest::WorkingFolder install;
    const testsupport::ScopedProfileFolder profileFolder;
    testsupport::MessageBoxAnswers answers {platform::MessageBoxResult::Ok};
    std::string skinFile;
    std::vector<testsupport::FakePageWindow*> pages;
    std::unique_ptr<GlobalControl> root;
    RecordingGui* log {nullptr};
    ModuleRegistry modules;
    CMainFrame* frame {nullptr};
};

TEST(ReceivedPackagePath, LosesTwoCharactersAndTakesThePackageExtension) {
    EXPECT_EQ(ReceivedPackage::plainPathFor("/tmp/in/entemp.wbp"), "/tmp/in/temp.wbp");
    EXPECT_EQ(ReceivedPackage::plainPathFor("/tmp/in/xxAcorn-1.zip"), "/tmp/in/Acorn-1.wbp");
    EXPECT_EQ(ReceivedPackage::plainPathFor("enpack"), "pack.wbp");
    EXPECT_THROW(ReceivedPackage::plainPathFor("/tmp/in/en.wbp"), Exception);
}

TEST_F(GuiTargetTest, AReceivedPackageLandsInTheTreeAndBothFilesGo) {
    const fs::path received = install.path() / "entemp.wbp";
    // The demo's packages are kept scrambled, as a download stores them.
    fs::copy_file(install.path() / "Packages/Acorn-1.wbp", received);
    ASSERT_TRUE(fs::exists(received));

    send(RemoteExchangeDeduEv(received.string()));

    for (const auto& box : boxesCaptioned(GUIEventTarget::errorCaption)) {
        ADD_FAILURE() << box.text;
    }
    const auto opened = std::find_if(log->seen.begin(), log->seen.end(),
                                     [](const auto& e) { return e.first == "OpenWUBPackEv"; });
    ASSERT_NE(opened, log->seen.end());
    EXPECT_EQ(opened->second, (install.path() / "temp.wbp").string());
    // The new series' placeholders come first; the character the install added comes last.
    const auto alloc = std::find_if(log->seen.rbegin(), log->seen.rend(),
                                    [](const auto& e) { return e.first == "AllocWUBEv"; });
    ASSERT_NE(alloc, log->seen.rend());
    EXPECT_EQ(alloc->second, "Acorn-1/1");
    TreeItem* item = itemOf("Acorn-1");
    ASSERT_NE(item, nullptr) << "the tree shows the new character";
    EXPECT_EQ(item->image(), 3);
    EXPECT_FALSE(fs::exists(received));
    EXPECT_FALSE(fs::exists(install.path() / "temp.wbp"));

    EXPECT_EQ(profileValue("DownloadStarterHelp"), "1");
    const std::vector<HtmlDialog*> help = openDialogs(HtmlDialog::Kind::starterHelp);
    ASSERT_EQ(help.size(), 1U);
    EXPECT_EQ(help[0]->dialogTemplate().id, resources::starterHelpTemplate);
    EXPECT_EQ(help[0]->GetParent(), frame);
    ASSERT_FALSE(pages.empty());
    ASSERT_FALSE(pages.back()->requests().empty());
    EXPECT_EQ(pages.back()->requests()[0].address, "http://127.0.0.1:9//StarterPackHelp.html");
}

TEST_F(GuiTargetTest, ACorruptPackageIsReportedOnceEachTimeAndLeavesNoFiles) {
    const fs::path received = install.path() / "entemp.wbp";
    for (int round = 1; round <= 2; ++round) {
        const fs::path plain = install.path() / "plain.bin";
        std::ofstream(plain, std::ios::binary) << "this is no zip archive";
        EncryptorDecryptor(plain.string(), received.string()).encrypt();
        fs::remove(plain);

        send(RemoteExchangeDeduEv(received.string()));

        EXPECT_EQ(boxesCaptioned(GUIEventTarget::errorCaption).size(), static_cast<std::size_t>(round));
        EXPECT_FALSE(fs::exists(received)) << round;
        EXPECT_FALSE(fs::exists(install.path() / "temp.wbp")) << round;
        EXPECT_EQ(log->count("AllocWUBEv"), 0) << "no character came with it";
    }
    EXPECT_TRUE(openDialogs(HtmlDialog::Kind::starterHelp).empty()) << "the help follows an install only";
}

TEST_F(GuiTargetTest, AMissingReceivedFileIsOneErrorAndNoScramblerBox) {
    send(RemoteExchangeDeduEv((install.path() / "engone.wbp").string()));
    EXPECT_EQ(answers.asked().size(), 1U);
    EXPECT_EQ(boxesCaptioned(GUIEventTarget::errorCaption).size(), 1U);
}

TEST_F(GuiTargetTest, TheExchangeStateFollowsThePartnerAndDisconnectClearsIt) {
    Wub& wub = pickFirst();
    EXPECT_TRUE(gui().picked());

    send(ConnectEv());
    EXPECT_TRUE(gui().connected());
    OfferWubEv offer;
    send(offer);
    EXPECT_TRUE(gui().offering());
    EXPECT_EQ(gui().offeredWub(), &wub);
    EXPECT_FALSE(OfferWubEv::textOf(offer.shownName).empty()) << "the offer carries the type's name";
    EXPECT_EQ(log->count("OpenWubEv"), 1) << "the offered character opens";
    send(PartnerReadyEv());
    EXPECT_TRUE(gui().partnerReady());
    send(RemoteOfferedEv("Comet", "301"));
    EXPECT_TRUE(gui().partnerOffered());
    ASSERT_FALSE(answers.asked().empty());
    EXPECT_EQ(answers.asked().back().text, "Remote Offered: Comet");
    EXPECT_EQ(answers.asked().back().look, platform::MessageBoxLook::skinned);

    send(DisconnectEv());
    EXPECT_FALSE(gui().connected());
    EXPECT_FALSE(gui().partnerReady());
    EXPECT_FALSE(gui().offering());
    EXPECT_FALSE(gui().partnerOffered());
    EXPECT_TRUE(gui().picked()) << "the pick stays";

    // The multiplayer client's own disconnections clear the same.
    for (int id : {PartnerLeftEv::id, PartnerLostEv::id}) {
        send(ConnectEv());
        send(PartnerReadyEv());
        if (id == PartnerLeftEv::id) {
            send(PartnerLeftEv());
        } else {
            send(PartnerLostEv());
        }
        EXPECT_FALSE(gui().connected()) << id;
        EXPECT_FALSE(gui().partnerReady()) << id;
    }
}

TEST_F(GuiTargetTest, OfferingWithNothingPickedSendsNothing) {
    OfferWubEv offer;
    send(offer);
    EXPECT_FALSE(gui().offering());
    EXPECT_EQ(gui().offeredWub(), nullptr);
    EXPECT_EQ(log->count("OpenWubEv"), 0);
}

TEST_F(GuiTargetTest, APickGoesWithItsCharacterOrItsTree) {
    Wub& wub = pickFirst();
    send(RemoveWubfromTreeEv(wub.getId()));
    EXPECT_FALSE(gui().picked());
    EXPECT_EQ(gui().pickedWub(), nullptr);

    pickFirst();
    OfferWubEv offer;
    send(offer);
    ASSERT_NE(gui().offeredWub(), nullptr);
    frame->createTree(skinFile);
    EXPECT_EQ(gui().pickedWub(), nullptr) << "a rebuilt tree forgets the pick";
    EXPECT_EQ(gui().offeredWub(), nullptr);
    OfferWubEv again;
    send(again);
    EXPECT_EQ(log->count("OpenWubEv"), 1) << "the stale pick is not offered";
}

TEST_F(GuiTargetTest, TheAlbumBannerShowsOncePerRunAndGoesWithTheNextModule) {
    root->writeProfileString("InstallUS", "bannerPop", "1");
    send(LoadModuleEv("Album"));
    ASSERT_NE(gui().banner(), nullptr);
    EXPECT_EQ(gui().banner()->dialogTemplate().id, resources::bannerTemplate);
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_EQ(pages[0]->requests().at(0).address, (install.path() / "banner.html").string());
    send(LoadModuleEv("Album"));
    testsupport::pumpEvents();
    EXPECT_EQ(pages.size(), 1U) << "the album's banner once per run";
    EXPECT_TRUE(openDialogs(HtmlDialog::Kind::banner).empty()) << "the next module load takes it away";
    send(LoadModuleEv("Exchange"));
    EXPECT_EQ(pages.size(), 2U);
    EXPECT_EQ(openDialogs(HtmlDialog::Kind::banner).size(), 1U);
    send(LoadModuleEv("Site"));
    testsupport::pumpEvents();
    EXPECT_EQ(gui().banner(), nullptr);
    EXPECT_TRUE(openDialogs(HtmlDialog::Kind::banner).empty());
    EXPECT_EQ(pages.size(), 2U);
}

TEST_F(GuiTargetTest, ViewerCommandsReachTheActiveViewerAndFlipTheirButtons) {
    send(WubViewerEv(5));
    EXPECT_FALSE(frame->isButtonSelected("BUTTON_LIGHTRED")) << "without a viewer nothing happens";

    Wub& wub = *CTreeViewDedu::wubOf(*firstCharacterItem());
    send(OpenWubEv(&wub));
    send(OpenWubEv(&wub));
    ASSERT_NE(gui().viewers().host(), nullptr);
    EXPECT_EQ(gui().viewers().host()->frames().size(), 1U) << "one child frame per character";
    CQuorvanaView* view = gui().viewers().activeView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->light(1), nullptr);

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

    send(CloseWubEv(&wub));
    for (const char* name : {"BUTTON_TOGGLEROTATE", "BUTTON_LIGHTRED", "BUTTON_LIGHTGREEN"}) {
        EXPECT_FALSE(frame->isButtonSelected(name)) << name;
    }
}

TEST_F(GuiTargetTest, CreateButtonsHandsBackTheModuleButtons) {
    const std::string albumSettings = (install.path() / "Skin/MirabelQV600_800/Album/Album.ini").string();
    frame->destroyButtons(false); // as a module's activation does first
    CreateButtonsEv create("Main", albumSettings, 0);
    send(create);
    ASSERT_EQ(create.buttons.size(), 13U);
    EXPECT_EQ(create.buttons.front()->buttonName(), "BUTTON_PGUP");
    EXPECT_EQ(create.buttons.back()->buttonName(), "BUTTON_TEMP2");
    const auto& all = frame->buttons();
    EXPECT_EQ(create.buttons.front(), all[static_cast<std::size_t>(frame->mainButtonCount())]);
}

TEST_F(GuiTargetTest, AButtonPressReachesTheFramesHandlerWithATraceLine) {
    closeLogs();
    openLogs(true);
    send(ButtonPressedEv("BUTTON_TILE"));
    closeLogs();
    EXPECT_NE(readText(install.path() / "myTraceFile.txt").find("GUI->ButtonPressedEv"), std::string::npos);
}

TEST_F(GuiTargetTest, TheErrorEventIsLoggedAndBoxed) {
    closeLogs();
    openLogs(false); // in the working folder
    send(ErrorEv("Disk full", "writing DEDU", 1));
    const auto boxes = boxesCaptioned("DEDu Error");
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].text, "Disk full");
    closeLogs();
    EXPECT_NE(readText(install.path() / "ErrorLog.txt").find("Disk full. Log Desc:writing DEDU"),
              std::string::npos);
}

TEST_F(GuiTargetTest, TheThroughServerQuestionStoresAYes) {
    {
        testsupport::MessageBoxAnswers no(platform::MessageBoxResult::No);
        send(DirectConnectFailedEv());
        EXPECT_EQ(profileValue("ConnectCommServerOnly"), "");
    }
    testsupport::MessageBoxAnswers yes(platform::MessageBoxResult::Yes);
    send(DirectConnectFailedEv());
    ASSERT_EQ(yes.asked().size(), 1U);
    EXPECT_EQ(yes.asked()[0].buttons, platform::MessageBoxButtons::YesNo);
    EXPECT_EQ(profileValue("ConnectCommServerOnly"), "1");
}

TEST_F(GuiTargetTest, TheMultiplayerStarterHelpShowsUntilSeen) {
    send(MpStarterHelpEv());
    ASSERT_EQ(openDialogs(HtmlDialog::Kind::mpStarterHelp).size(), 1U);
    EXPECT_EQ(pages.back()->requests()[0].address, "http://127.0.0.1:9//QV_Site\\MpStarterHelp.htm");
    root->writeProfileString("InstallUS", HtmlDialog::mpStarterHelpShownKey, "1");
    send(MpStarterHelpEv());
    EXPECT_EQ(openDialogs(HtmlDialog::Kind::mpStarterHelp).size(), 1U);
}

} // namespace
