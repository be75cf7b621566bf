#pragma once
// The GUI event target of a root loaded from a copy of the demo installation, under that
// installation's main frame with an album stand-in; its dialogs get page windows without a
// browser and its message boxes are answered.

#include "hub/app/GUIEventTarget.h"
#include "hub/frame/CMainFrame.h"
#include "hub/modules/Activity.h"
#include "hub/modules/ModuleRegistry.h"
#include "hub/tree/CTreeViewDedu.h"

#include "core/events/Events.h"
#include "core/runtime/GlobalControl.h"

#include "hub/dialogs/DialogFixture.h"
#include "support/FakePageWindow.h"
#include "support/MessageBoxAnswers.h"
#include "support/ScopedProfileFolder.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gui_target_test {

// The album as far as the target needs it: a window for the viewers, a picture behind them and
// the buttons of its settings file.
class AlbumStandIn : public Activity {
public:
    explicit AlbumStandIn(const ModuleContext& context);
    void createWindow(CMainFrame& frame) override;
    void createButtons(const std::string& prefix, const std::string& settingsFile, bool restore) override;
    const wxBitmap* getBackgroundBitmap() const override { return &m_picture; }

private:
    wxBitmap m_picture;
};

// The target itself, noting each event it is handed with the string that event carries.
class RecordingGui : public GUIEventTarget {
public:
    using GUIEventTarget::GUIEventTarget;
    void execEvent(Event& event) override;
    int count(const std::string& name) const;

    std::vector<std::pair<std::string, std::string>> seen;
};

// The HTML dialogs on the screen (not on their way out) of a kind.
std::vector<HtmlDialog*> openDialogs(HtmlDialog::Kind kind);
std::string readText(const std::filesystem::path& path);

class GuiTargetTest : public ::testing::Test {
protected:
    // demo: the demo installation's folder, which the test programs are told at build time.
    explicit GuiTargetTest(const std::filesystem::path& demo);
    ~GuiTargetTest() override;

    GUIEventTarget& gui() { return *log; }
    template <class Ev>
    void send(Ev&& event) {
        root->execEvent(event);
    }
    // The tree item of a character by id, or null.
    TreeItem* itemOf(const std::string& id);
    // The first item of the tree that stands for a character.
    TreeItem* firstCharacterItem();
    // The first character of the tree, picked as a click in the tree picks it.
    Wub& pickFirst();
    std::string profileValue(const std::string& key) const;
    std::vector<platform::MessageBoxRequest> boxesCaptioned(const std::string& caption) const;

    dialogtest::WorkingFolder install;
    const testsupport::ScopedProfileFolder profileFolder;
    testsupport::MessageBoxAnswers answers {platform::MessageBoxResult::Ok};
    std::string skinFile;
    std::vector<testsupport::FakePageWindow*> pages;
    std::unique_ptr<GlobalControl> root;
    RecordingGui* log {nullptr};
    ModuleRegistry modules;
    CMainFrame* frame {nullptr};

private:
};

} // namespace gui_target_test
