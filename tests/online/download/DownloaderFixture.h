#pragma once
// A copy of the demo installation with a running root whose downloader shows its pages in the
// given page windows and whose package road is the hub's installer without its windows.

#include "online/download/Downloader.h"

#include "core/runtime/GlobalControl.h"
#include "support/ScopedProfileFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace download_test {

// The installation step of the hub's event target: takes the handed-over package into the
// catalogue and deletes its files, and remembers what it took.
class TestInstaller : public EventTarget {
public:
    explicit TestInstaller(EventTarget* parent) : EventTarget(parent, "GUIEventTarget") {}
    void execEvent(Event& event) override;

    std::vector<std::string> installed;
    std::vector<std::string> errors;
};

class DownloaderFixture {
public:
    // profile: [InstallUS] values beyond the installation's folders. prepare changes the copy of
    // the installation before the catalogue is read.
    DownloaderFixture(const std::map<std::string, std::string>& profile, HtmlCtrl::PageWindowFactory pages,
                      const std::function<void(const std::filesystem::path&)>& prepare = {});
    ~DownloaderFixture();

    Downloader& downloader() const { return *dynamic_cast<Downloader*>(root->downloader()); }
    TestInstaller& installer() const { return *dynamic_cast<TestInstaller*>(root->guiEventTarget()); }
    std::string path(const std::string& name) const { return (install.path() / name).string(); }

    // Sends the event through the root, as the senders do.
    void send(Event& event) const { root->execEvent(event); }
    // Runs the toolkit and the root's ticks until condition holds.
    bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);

    // The ids of the DEDU rows, in file order.
    std::vector<std::string> characterIds() const;
    std::vector<std::string> queueTypeIds() const;

    testsupport::TempDir install;
    testsupport::ScopedProfileFolder profileFolder;
    std::unique_ptr<GlobalControl> root;
};

} // namespace download_test
