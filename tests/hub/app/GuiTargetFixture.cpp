/*
 * Builds a working hub for each test from a fresh copy of the demo installation and takes it down
 * afterwards. The constructor copies the files, makes a root whose GUI target is a recording one,
 * loads the catalogue through events and then puts up the main frame. Events sent to the root
 * reach that target, which handles them and notes their name and detail in its log. Page windows
 * are fakes whose requests the tests read back through pages. Teardown runs in the opposite order,
 * frame before root.
 */
#include "GuiTargetFixture.h"

#include "hub/views/DemoCopy.h"
#include "hub/views/TestDisplay.h"

#include "core/catalogue/Wub.h"
#include "core/tables/TableNames.h"
#include "support/WxWait.h"

#include <wx/panel.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace gui_target_test {

namespace fs = std::filesystem;
using testsupport::waitUntilPumping;

AlbumStandIn::AlbumStandIn(const ModuleContext& context) : Activity(context) {
    m_moduleType = album;
    m_moduleName = "Album";
    // The picture has the size of the window made in createWindow, 480 by 304, so it matches the
    // area behind the viewers.
    wxImage picture(480, 304);
    picture.SetRGB(wxRect(0, 0, 480, 304), 30, 120, 60);
    m_picture = wxBitmap(picture);
}

void AlbumStandIn::createWindow(CMainFrame& frame) {
    // The frame is the panel's parent, so wxWidgets deletes the panel along with it.
    m_moduleWindow = new wxPanel(&frame, wxID_ANY, wxPoint(280, 152), wxSize(480, 304));
}

void AlbumStandIn::createButtons(const std::string& prefix, const std::string& settingsFile, bool restore) {
    sendCreateButtons(prefix, settingsFile, restore);
}

// The package path is read before the event is handled, but the AllocWUBEv detail after it, so
// that its flag is the one the handler left. Without a row the id part is empty, as in "/1".
void RecordingGui::execEvent(Event& event) {
    std::string detail;
    if (const auto* open = dynamic_cast<const OpenWUBPackEv*>(&event)) {
        detail = open->packagePath;
    }
    GUIEventTarget::execEvent(event);
    if (const auto* alloc = dynamic_cast<const AllocWUBEv*>(&event)) {
        detail = (alloc->dedu ? alloc->dedu->getField(db::DEDU::ID) : "") + "/" + std::to_string(alloc->flag);
    }
    // Noted after handling, so events raised and handled inside the call stand in seen before the
    // event that caused them.
    seen.emplace_back(event.getName(), detail);
}

int RecordingGui::count(const std::string& name) const {
    return static_cast<int>(
        std::count_if(seen.begin(), seen.end(), [&](const auto& e) { return e.first == name; }));
}

std::vector<HtmlDialog*> openDialogs(HtmlDialog::Kind kind) {
    std::vector<HtmlDialog*> open;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<HtmlDialog*>(window);
        // Destroy() puts a top-level window on wxPendingDelete and deletes it later, so a closed
        // dialog can still be in the list and has to be left out here.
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
    // A file that cannot be opened gives an empty string, not an error.
    text << in.rdbuf();
    return text.str();
}

GuiTargetTest::GuiTargetTest(const fs::path& demo) {
    // Has to come first: the root and the frame below work from the copied files and the profile.
    skinFile = testsupport::copyDemoInstallation(demo, install.path(), profileFolder.profile());

    GlobalControlComponents components;
    components.guiEventTarget = [this](GlobalControl& made) {
        auto target = std::make_unique<RecordingGui>(&made, testsupport::testViewerContext(made, frame),
                                                     [this] { return skinFile; });
        // Ownership goes to the root with the returned pointer. log merely borrows the target and
        // is valid until the root is reset.
        log = target.get();
        target->setPageWindows(
            [this](wxWindow*, wxWindowID, const wxPoint&, const wxSize&, const std::string&) {
                // The dialog owns its page, and pages keeps a plain pointer for the tests, usable
                // while that dialog lives.
                auto page = std::make_unique<testsupport::FakePageWindow>();
                pages.push_back(page.get());
                return page;
            });
        target->setReadiness([] { return true; });
        target->setDisplay([] { return nullptr; });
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
    // Showing a window takes event processing, so events are pumped until it is really on the
    // screen.
    waitUntilPumping([this] { return frame->IsShownOnScreen(); });
    log->seen.clear(); // the catalogue's start-up announcements
}

GuiTargetTest::~GuiTargetTest() {
    // Dialogs a test left open go first. Destroy() defers the deletion, so the list can be walked
    // meanwhile.
    for (wxWindow* window : wxTopLevelWindows) {
        if (dynamic_cast<HtmlDialog*>(window) != nullptr) {
            window->Destroy();
        }
    }
    frame->Destroy();
    // Destroy() just queues the frame. It was built from the root's context, so it has to be gone
    // before the root is.
    waitUntilPumping([this] { return !wxPendingDelete.Member(frame); });
    root.reset();
}

// Looks two levels deep, through the series and their children, and skips children that stand for
// no character. The item stays owned by its series.
TreeItem* GuiTargetTest::itemOf(const std::string& id) {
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

TreeItem* GuiTargetTest::firstCharacterItem() {
    for (TreeItem* series : frame->treeView()->tree().topItems()) {
        for (const auto& child : series->children()) {
            if (CTreeViewDedu::wubOf(*child) != nullptr) {
                return child.get();
            }
        }
    }
    // An ASSERT macro cannot be used in a function that returns a value, so the failure is
    // recorded and null is returned.
    ADD_FAILURE() << "the tree shows no character";
    return nullptr;
}

Wub& GuiTargetTest::pickFirst() {
    TreeItem* item = firstCharacterItem();
    Wub* wub = CTreeViewDedu::wubOf(*item);
    send(PickedWubEv(wub, item));
    return *wub;
}

std::string GuiTargetTest::profileValue(const std::string& key) const {
    // A key that was never stored reads as an empty string, which tests use to check that nothing
    // was written.
    return root->getProfileString("InstallUS", key, "");
}

std::vector<platform::MessageBoxRequest> GuiTargetTest::boxesCaptioned(const std::string& caption) const {
    std::vector<platform::MessageBoxRequest> found;
    for (const auto& request : answers.asked()) {
        if (request.caption == caption) {
            found.push_back(request);
        }
    }
    return found;
}

} // namespace gui_target_test
