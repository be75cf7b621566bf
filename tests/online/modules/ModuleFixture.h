#pragma once
// A site module's surroundings without the hub: a copy of the demo installation with as many
// series as a test asks, a root whose profile the test writes, a frame for the page, fake page
// windows, and a target that records what the module sends and answers the sign-up.

#include "core/runtime/GlobalControl.h"
#include "hub/dialogs/HtmlCtrl.h"
#include "hub/modules/ModuleContext.h"
#include "support/FakePageWindow.h"
#include "support/ScopedProfileFolder.h"
#include "support/TempDir.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class wxFrame;

namespace module_test {

inline constexpr char site[] = "http://127.0.0.1:8123";

// Records the events of the root's children's kind that the modules send.
class Recorder : public EventTarget {
public:
    explicit Recorder(EventTarget* parent) : EventTarget(parent, "GUIEventTarget") {}
    void execEvent(Event& event) override;

    std::vector<std::string> seen; // "<event>:<text>" in order
    // The sign-up: when set, it stores this account and answers true; else it answers false.
    std::string signUpUser;
    std::string signUpPassword;
    int signUps = 0;
};

class ModuleFixture {
public:
    // series: how many series the catalogue holds: 0 (an empty catalogue), or 3 (the demo's) and
    // more.
    explicit ModuleFixture(int series = 3, const std::map<std::string, std::string>& profile = {});
    ~ModuleFixture();

    HtmlCtrl::PageWindowFactory pages();
    testsupport::FakePageWindow& page() const { return *m_made.back(); }
    ModuleContext context() const { return ModuleContext::fromRoot(*root); }
    Recorder& recorder() const { return *dynamic_cast<Recorder*>(root->guiEventTarget()); }
    // The skin's settings file of a module, written with these lines.
    std::string settingsFile(const std::string& lines) const;
    std::string installPath() const { return install.path().string(); }
    void setProfile(const std::string& key, const std::string& value) const;
    int profileInt(const std::string& key) const;
    // Runs what the page posted (the sign-up and the re-navigations).
    void runPosted() const { page().runPosted(); }

    testsupport::TempDir install;
    testsupport::ScopedProfileFolder profileFolder;
    std::unique_ptr<GlobalControl> root;
    wxFrame* frame {nullptr};

private:
    std::vector<testsupport::FakePageWindow*> m_made;
};

} // namespace module_test
