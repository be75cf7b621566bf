#pragma once
// The album as the program runs it: a root loaded from a copy of the demo installation (changed
// first where a test needs other rows), its GUI event target and the main frame that starts with
// the album; events the target is handed are noted.

#include "hub/album/Album.h"
#include "hub/album/SeriesWnd.h"
#include "hub/app/GUIEventTarget.h"
#include "hub/frame/CMainFrame.h"
#include "hub/modules/ModuleRegistry.h"

#include "core/runtime/GlobalControl.h"

#include "hub/dialogs/DialogFixture.h"
#include "support/FakePageWindow.h"
#include "support/MessageBoxAnswers.h"
#include "support/ScopedProfileFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ChildFrameHost;
class Series;
class Wub;
class Wubker;

namespace album_test {

// Sets one field of every row of a table file whose keyColumn holds key (quoted CSV rows).
void setTableField(const std::filesystem::path& table, const std::string& keyColumn, const std::string& key,
                   const std::string& column, const std::string& value);
// Keeps only the rows of a table file whose column holds one of the values.
void keepRows(const std::filesystem::path& table, const std::string& column,
              const std::vector<std::string>& values);
// Sets a key of a settings file (the section is made when missing).
void setIniValue(const std::filesystem::path& file, const std::string& section, const std::string& key,
                 const std::string& value);

// The target itself, noting the name of each event it is handed.
class NotingGui : public GUIEventTarget {
public:
    using GUIEventTarget::GUIEventTarget;
    void execEvent(Event& event) override;
    int count(const std::string& name) const;
    void forget() { seen.clear(); }

    std::vector<std::string> seen;
    std::vector<int> viewerCommands;
};

class AlbumTest : public ::testing::Test {
protected:
    using Prepare = std::function<void(const std::filesystem::path& install)>;
    static constexpr const char* skinFolder = "Skin/MirabelQV600_800";

    // demo: the demo installation's folder; prepare changes the copy before anything reads it.
    explicit AlbumTest(const std::filesystem::path& demo, const Prepare& prepare = {});
    ~AlbumTest() override;

    Album& album();
    SeriesWnd& page() { return *album().page(); }
    Wubker& catalogue();
    Series& series(int i);
    // The host of the viewers on the page, or null while none was opened.
    ChildFrameHost* host();
    // The characters shown in viewers, in the order their frames were opened.
    std::vector<Wub*> openCharacters();
    void press(const std::string& button);
    void show(Series& shown);
    // The root's timers (a fire time of 0 is due at once), then the pending window events.
    void tickAndPump();
    std::filesystem::path albumSettings() const;

    dialogtest::WorkingFolder install;
    const testsupport::ScopedProfileFolder profileFolder;
    testsupport::MessageBoxAnswers answers {platform::MessageBoxResult::Ok};
    std::string skinFile;
    std::unique_ptr<GlobalControl> root;
    NotingGui* gui {nullptr};
    ModuleRegistry modules;
    CMainFrame* frame {nullptr};

private:
};

} // namespace album_test
