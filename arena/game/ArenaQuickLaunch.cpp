/*
 * Opens an arena game straight from environment variables and, on request, saves one frame of it
 * as a PNG and ends the program. fromEnvironment checks the variables and builds the object, whose
 * constructor sets the level, picks the characters and starts the game through ArenaQuickStart.
 * With a screenshot path, a timer calls watch, which waits for enough game time and passes the
 * outcome of takeScreenshot to the exit callback. The object owns the game, so it has to be kept
 * for as long as the game should run.
 */
#include "arena/game/ArenaQuickLaunch.h"

#include "arena/game/ArenaQuickStart.h"
#include "arena/game/GameSurface.h"
#include "arena/game/GameWindowFactory.h"
#include "arena/game/VGGame.h"
#include "core/catalogue/Wubker.h"
#include "core/runtime/Clock.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Log.h"
#include "platform/gfx/Device3D.h"

#include <wx/image.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Walks the catalogue in order of series, type and character, and returns fewer than wanted when
// it runs out.
std::vector<Wub*> firstCharacters(const Wubker& catalogue, int wanted) {
    std::vector<Wub*> wubs;
    for (int i = 0; i < catalogue.getSeriesCount(); ++i) {
        for (int j = 0; j < catalogue.getTypeCount(i); ++j) {
            for (int k = 0; k < catalogue.getWubCount(i, j); ++k) {
                if (static_cast<int>(wubs.size()) == wanted) {
                    return wubs;
                }
                wubs.push_back(catalogue.getWub(i, j, k));
            }
        }
    }
    return wubs;
}

} // namespace

std::shared_ptr<void> ArenaQuickLaunch::fromEnvironment(GlobalControl& root,
                                                        std::function<void(int)> exitProgram,
                                                        const ArenaComponents& parts) {
    const char* level = std::getenv("DEDU_ARENA_LEVEL");
    if (level == nullptr) {
        return nullptr;
    }
    // atoi gives 0 for text without a leading number, so "abc" is refused below just like "0",
    // while "3x" counts as level 3.
    const int n = std::atoi(level);
    if (n < 1) {
        logError(std::string("DEDU_ARENA_LEVEL is not a level number: ") + level);
        return nullptr;
    }
    const char* screenshot = std::getenv("DEDU_SCREENSHOT");
    return std::make_shared<ArenaQuickLaunch>(root, n, screenshot != nullptr ? screenshot : "",
                                              std::move(exitProgram), parts);
}

ArenaQuickLaunch::ArenaQuickLaunch(GlobalControl& root, int level, std::string screenshot,
                                   std::function<void(int)> exitProgram, const ArenaComponents& parts)
    : m_screenshot(std::move(screenshot)), m_exitProgram(std::move(exitProgram)) {
    ArenaComponents components = parts;
    components.gameWindow = &makeGameWindow;
    m_owner = std::make_unique<ArenaQuickStart>(root, components.withStandIns());
    // For this game only: the progress kept in the tables stays as it is.
    root.setLevels(level, root.maxLevel());
    const Wubker* catalogue = root.wubker();
    std::vector<Wub*> wubs =
        catalogue != nullptr ? firstCharacters(*catalogue, charactersTaken) : std::vector<Wub*>();
    std::string gameFolder = root.installPath();
    // An empty install path stays empty, which makes the game folder a relative path.
    if (!gameFolder.empty() && gameFolder.back() != '/' && gameFolder.back() != '\\') {
        gameFolder += '/';
    }
    gameFolder += std::string(VGGame::gameFolderName) + "/";
    m_owner->start(gameFolder, std::move(wubs), root.getProfileString("InstallUS", "User_id", ""), "");
    if (!m_screenshot.empty()) {
        m_watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { watch(); });
        m_watch.Start(100);
    }
}

ArenaQuickLaunch::~ArenaQuickLaunch() {
    // The timer stops first because watch reads the game through m_owner.
    m_watch.Stop();
    m_owner.reset();
}

void ArenaQuickLaunch::watch() {
    ++m_watchedTicks;
    const VGGame* game = m_owner->game();
    if (game != nullptr && game->running() && theClock().time() >= screenshotTime) {
        m_watch.Stop();
        m_exitProgram(takeScreenshot() ? 0 : 1);
        return;
    }
    // The timer ticks every 100 ms, so 120 seconds are 1200 ticks and tick 1201 gives up. Ticks
    // are counted instead of game time, so a game whose clock stands still also ends the run.
    if (game == nullptr || m_watchedTicks > screenshotPatience * 10) {
        m_watch.Stop();
        logError("The arena game ended or never drew before its screenshot was taken");
        m_exitProgram(1);
    }
}

bool ArenaQuickLaunch::takeScreenshot() {
    const GameSurface* window = m_owner->game()->window();
    const platform::gfx::Device3D* device = window != nullptr ? window->device() : nullptr;
    if (device == nullptr) {
        logError("The arena game has no picture to take: it runs without a GL device");
        return false;
    }
    const platform::gfx::Image frame = device->readPixels();
    wxImage image(frame.width(), frame.height());
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            // A pixel of 0xFF102030 becomes red 0x10, green 0x20 and blue 0x30; alpha is dropped.
            const std::uint32_t argb = frame.argb(x, y);
            image.SetRGB(x, y, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
        }
    }
    const std::filesystem::path path(m_screenshot);
    std::error_code ignored;
    // An error here is not reported on its own: if the folder is missing, SaveFile fails and the
    // exit code becomes 1.
    std::filesystem::create_directories(path.parent_path(), ignored);
    return image.SaveFile(wxString::FromUTF8(m_screenshot), wxBITMAP_TYPE_PNG);
}
