// The program started as a user starts it, its level-1 game with the test fountain on: the same
// picture as without it, brighter where the fountain stands ahead of the ship.

#include "core/settings/IniFile.h"
#include "support/ProgramProcess.h"
#include "support/TempDir.h"
#include "support/WxTestApp.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

namespace {

const auto* const app = testsupport::addWxTestApp("arena_presentation_guitests");

// Level 1's game in a copy of the demo installation, its picture taken after two seconds of game
// time; the installation's own settings, with ShowParticle as given.
std::optional<wxImage> gamePicture(bool showParticle, const std::filesystem::path& shot) {
    const testsupport::TempDir install;
    const testsupport::TempDir profile;
    const testsupport::TempDir runtime;
    const testsupport::TempDir work;
    std::filesystem::copy(DEDU_DEMO_DIR, install.path(), std::filesystem::copy_options::recursive);
    const std::filesystem::path settings = install.path() / "WUBNovaWar" / "WUBNovaWar.ini";
    std::filesystem::copy_file(DEDU_CONTENT_DIR "/WUBNovaWar/WUBNovaWar.ini", settings,
                               std::filesystem::copy_options::overwrite_existing);
    IniFile(settings.string()).writeString("Main Settings", "ShowParticle", showParticle ? "1" : "0");
    const std::string root = install.path().string();
    std::ofstream(profile.file("profile.ini"))
        << "[InstallUS]\nQuorvanaPath=" << root << "\nLocalServerDataPath=" << root
        << "\nSkinFullFileName=" << root
        << "/Skin/MirabelQV600_800/skin.ini\nstarterModule=Album\nUser_id=demo\n";
    ::setenv("DEDU_ARENA_LEVEL", "1", 1);
    ::setenv("DEDU_SCREENSHOT", shot.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    const pid_t program =
        testsupport::startProgram(DEDU_PROGRAM, work.path(), profile.path(), runtime.path());
    ::unsetenv("DEDU_ARENA_LEVEL");
    ::unsetenv("DEDU_SCREENSHOT");
    int status = -1;
    if (!testsupport::waitForExit(program, std::chrono::seconds(120), status)) {
        testsupport::stopProgram(program, std::chrono::seconds(10));
        return std::nullopt;
    }
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(shot.string()), wxBITMAP_TYPE_PNG)) {
        return std::nullopt;
    }
    return image;
}

int brightness(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
}

// How many pixels of the rectangle the second picture shows brighter than the first by at least
// the step, and how many darker by that much.
std::pair<int, int> changedPixels(const wxImage& first, const wxImage& second, const wxRect& area, int step) {
    int brighter = 0;
    int darker = 0;
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y) {
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x) {
            const int change = brightness(second, x, y) - brightness(first, x, y);
            brighter += change >= step ? 1 : 0;
            darker += change <= -step ? 1 : 0;
        }
    }
    return {brighter, darker};
}

TEST(ArenaParticles, TheTestFountainBrightensTheGroundAheadOfTheShip) {
    const testsupport::TempDir shots;
    const std::optional<wxImage> plain = gamePicture(false, shots.path() / "plain.png");
    ASSERT_TRUE(plain) << "the program never took its picture";
    const std::filesystem::path kept = std::filesystem::path(DEDU_SCREENSHOTS) / "particles.png";
    std::filesystem::create_directories(kept.parent_path());
    const std::optional<wxImage> fountain = gamePicture(true, kept);
    ASSERT_TRUE(fountain) << "the program never took its picture";
    ASSERT_EQ(fountain->GetWidth(), plain->GetWidth());

    // The fountain stands at (15, 0, 0), 60 ahead of the ship and a little to the right: on the
    // far ground, right of the middle. Its light is added to what lies behind it, so nothing of
    // the picture gets darker, and nothing changes far from it.
    const auto [there, darker] = changedPixels(*plain, *fountain, wxRect(440, 260, 200, 140), 30);
    EXPECT_GT(there, 1000);
    EXPECT_EQ(darker, 0);
    EXPECT_EQ(changedPixels(*plain, *fountain, wxRect(0, 420, 300, 180), 30).first, 0);
}

} // namespace
