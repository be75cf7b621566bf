// The program's frame buttons and keys, pressed as a user presses them: through the X server,
// on a copy of the demo installation.

#include "hub/frame/SkinFile.h"

#include "core/settings/IniFile.h"
#include "support/ProgramProcess.h"
#include "support/ScreenPicture.h"
#include "support/TempDir.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

class ProgramButtons : public ::testing::Test {
protected:
    ProgramButtons() {
        fs::copy(DEDU_DEMO_DIR, install.path(), fs::copy_options::recursive);
        skinFile = (install.path() / "Skin/MirabelQV600_800/skin.ini").string();
        std::ofstream(profile.file("profile.ini")) << "[InstallUS]\nQuorvanaPath=" << install.path().string()
                                                   << "\nSkinFullFileName=" << skinFile << "\n";
    }
    ~ProgramButtons() override {
        if (pid > 0) {
            testsupport::stopProgram(pid, std::chrono::seconds(20));
        }
        // The pointer stays where the tests leave it: out of the way of later windows.
        wxUIActionSimulator().MouseMove(1200, 1000);
    }

    // Starts the program and waits until its frame shows the ALBUM button at its place.
    void start() {
        pid = testsupport::startProgram(DEDU_PROGRAM, work.path(), profile.path(), runtime.path());
        ASSERT_TRUE(testsupport::waitUntilPumping([this] { return showsButton("BUTTON_ALBUM", 3); },
                                                  std::chrono::seconds(60)))
            << "the frame never showed its ALBUM button";
    }

    // The button's rectangle on the screen (the frame stands at the screen's top-left corner).
    wxRect buttonRect(const std::string& name) const {
        for (const SkinButtonSpec& button : skin::readButtonList(IniFile(skinFile), "Main")) {
            if (button.name == name) {
                return wxRect(button.x, button.y, button.w, button.h);
            }
        }
        ADD_FAILURE() << name;
        return {};
    }
    // Whether the screen shows the button's state picture (1 normal, 3 selected) at its middle.
    bool showsButton(const std::string& name, int state) const {
        const std::string base = name.substr(name.find('_') + 1);
        return testsupport::showsPictureAt(buttonRect(name), skin::folderOf(skinFile) + base + "_" +
                                                                 std::to_string(state) + ".bmp");
    }
    void click(const wxPoint& at) {
        wxUIActionSimulator simulator;
        simulator.MouseMove(at);
        testsupport::waitUntilPumping([&] { return ::wxGetMousePosition() == at; });
        simulator.MouseClick();
    }
    void clickButton(const std::string& name) {
        const wxRect rect = buttonRect(name);
        click(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    }
    // The program's exit code once it has ended, or -1.
    int exitCode(std::chrono::seconds limit) {
        int status = -1;
        if (!testsupport::waitForExit(pid, limit, status)) {
            return -1;
        }
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    testsupport::TempDir install;
    testsupport::TempDir profile;
    testsupport::TempDir runtime;
    testsupport::TempDir work;
    std::string skinFile;
    pid_t pid {-1};
};

TEST_F(ProgramButtons, ExitEndsTheProgramWithCodeZero) {
    start();
    clickButton("BUTTON_EXIT");
    EXPECT_EQ(exitCode(std::chrono::seconds(30)), 0);
}

TEST_F(ProgramButtons, AltF4EndsTheProgram) {
    start();
    // A press on the frame's own surface gives it the keyboard.
    click(wxPoint(400, 590));
    wxUIActionSimulator simulator;
    simulator.KeyDown(WXK_F4, wxMOD_ALT);
    simulator.KeyUp(WXK_F4, wxMOD_ALT);
    EXPECT_EQ(exitCode(std::chrono::seconds(30)), 0);
}

TEST_F(ProgramButtons, APressedModuleButtonIsSelected) {
    start();
    ASSERT_TRUE(showsButton("BUTTON_SITE", 1));
    clickButton("BUTTON_SITE");
    // Moved away, the button shows its selected picture, not the hover one.
    click(wxPoint(400, 590));
    EXPECT_TRUE(testsupport::waitUntilPumping([this] { return showsButton("BUTTON_SITE", 3); },
                                              std::chrono::seconds(10)));
    // The album's button keeps its state: the site module's own page is not built yet, so the
    // album stays the module on show.
    EXPECT_TRUE(showsButton("BUTTON_ALBUM", 3));
}

} // namespace
