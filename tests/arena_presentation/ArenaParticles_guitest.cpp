// The program started as a user starts it, its level-1 game with the test fountain on: the same
// picture as without it, brighter where the fountain stands ahead of the ship.

#include "arena/game/ArenaProgramRun.h"
#include "core/settings/IniFile.h"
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

// Level 1's game of the program, with the test fountain on or off.
std::optional<wxImage> gamePicture(bool showParticle, const std::filesystem::path& shot) {
    const arenatest::ArenaProgramRun run =
        arenatest::runArenaProgram(shot, [showParticle](const auto& settings) {
            IniFile(settings.string()).writeString("Main Settings", "ShowParticle", showParticle ? "1" : "0");
        });
    wxImage image;
    if (!run.succeeded() || !image.LoadFile(wxString::FromUTF8(shot.string()), wxBITMAP_TYPE_PNG)) {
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
