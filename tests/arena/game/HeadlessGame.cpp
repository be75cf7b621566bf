/*
 * Plays whole demo games inside a test process. The constructor lays out files, profile, logs,
 * seed and clock before it creates the root, loads the catalogue and makes the cache and the
 * owner. start() then hands characters to the owner, and pass() applies due script rows before it
 * moves the game one step; both runUntil() forms only repeat pass(). Clock, time seed, logs and
 * bonus counter are shared by the whole process, so one instance must be destroyed before the next
 * is made.
 */
#include "HeadlessGame.h"

#include "arena/game/VGGame.h"
#include "arena/standin/StandInCockpitViewer.h"
#include "arena_mechanics/ArenaMechanics.h"
#include "arena_mechanics/bonus/BonusManager.h"
#include "arena_presentation/ArenaPresentation.h"
#include "core/catalogue/Wubker.h"
#include "core/events/CatalogueEvents.h"
#include "core/runtime/Clock.h"
#include "core/settings/Log.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace arenatest {

HeadlessGame::HeadlessGame(const std::function<void(const std::filesystem::path&)>& prepare,
                           const GlobalControlComponents& rootParts) {
    std::filesystem::copy(DEDU_DEMO_DIR, install.path(), std::filesystem::copy_options::recursive);
    // A game played from scripts/run has counted its starts and music into the built installation.
    std::filesystem::copy_file(DEDU_CONTENT_DIR "/WUBNovaWar/WUBNovaWar.ini",
                               install.path() / "WUBNovaWar" / "WUBNovaWar.ini",
                               std::filesystem::copy_options::overwrite_existing);
    // Runs on the finished copy but before the root loads the catalogue, so changes to its files
    // are seen by that load.
    if (prepare) {
        prepare(install.path());
    }
    platform::Profile settings = profileFolder.profile();
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>> {{"QuorvanaPath", install.path().string()},
                                                           {"LocalServerDataPath", install.path().string()},
                                                           {"TraceEnable", "1"},
                                                           {"DebugCacheLevel", "1"},
                                                           {"allowEscape", "1"},
                                                           {"User_id", "tester"}}) {
        if (!settings.writeString(platform::Profile::installUS, key, value)) {
            ADD_FAILURE() << "cannot write the profile value " << key;
        }
    }
    // The logs are closed before their files are removed, so that openLogs() starts both afresh;
    // removing a file that does not exist is no error.
    closeLogs();
    std::filesystem::remove("ErrorLog.txt");
    std::filesystem::remove("myTraceFile.txt");
    openLogs(true);
    platform::fixTimeSeed(7);
    // A new program run: its bonus names count from 0 again.
    BonusManager::resetNameCounter();
    // 1/64 is exact in binary, so game times add up without rounding and tests can compare them
    // exactly.
    theClock().setFixedStep(true, step);
    theClock().reset(0);
    root = std::make_unique<GlobalControl>(nullptr, rootParts);
    LoadDbEv load;
    root->execEvent(load);
    cache = std::make_unique<CacheLevel>();
    owner = std::make_unique<ArenaQuickStart>(*root, withArenaPresentation(withArenaMechanics({})));
    idle = std::make_unique<IdleLoop>(false, IdleLoop::Hooks {});
}

HeadlessGame::~HeadlessGame() {
    // The owner was built on *root and must go before it. Resetting here also ends all three
    // before the clock, seed and logs are given back.
    owner.reset();
    cache.reset();
    root.reset();
    theClock().setFixedStep(false, 0);
    platform::clearTimeSeed();
    closeLogs();
}

void HeadlessGame::useComponents(const ArenaComponents& components) {
    // Assignment alone would construct the new owner while the old one still existed.
    owner.reset();
    owner = std::make_unique<ArenaQuickStart>(
        *root, withArenaPresentation(withArenaMechanics(components)).withStandIns());
}

void HeadlessGame::start(const std::vector<std::string>& wubIds, const std::string& opponents) {
    std::vector<Wub*> wubs;
    for (const std::string& id : wubIds) {
        Wub* wub = root->wubker()->findWubById(id);
        EXPECT_NE(wub, nullptr) << id;
        if (wub != nullptr) {
            wubs.push_back(wub);
        }
    }
    owner->start(gameFolder(), wubs, "tester", opponents);
    // Passes count from the start of the run, whose clock begins at 0.
    m_passes = 0;
}

double HeadlessGame::pass() {
    // Rows run before the clock moves: one due at 4.0 still sees game time 3.984375.
    input.applyUntil(harnessTime(), *this);
    ++m_passes;
    if (!idle->gameIdlePass()) {
        theClock().update();
        root->tick();
    }
    return theClock().time();
}

void HeadlessGame::runUntil(double t) {
    // Stops on the first pass at or past t. A paused clock never gets there unless a script row
    // resumes it, so tests that pause count harnessTime() instead.
    while (game() != nullptr && theClock().time() < t) {
        pass();
    }
}

bool HeadlessGame::runUntil(const std::function<bool()>& condition, double limit) {
    // Checked before the first pass, and once more after the game has ended, so a condition may
    // have to cope with a null game().
    while (!condition()) {
        if (game() == nullptr || theClock().time() >= limit) {
            return condition();
        }
        pass();
    }
    return true;
}

StandInCockpitViewer* HeadlessGame::cockpit() const {
    return game() != nullptr ? dynamic_cast<StandInCockpitViewer*>(game()->cockpitViewer()) : nullptr;
}

std::vector<std::string> HeadlessGame::traceLines() const {
    std::vector<std::string> lines;
    std::istringstream text(std::filesystem::exists("myTraceFile.txt")
                                ? testsupport::readFile("myTraceFile.txt")
                                : std::string());
    std::string line;
    while (std::getline(text, line)) {
        // Cuts at the first " -- ", four characters long; a line without it is kept whole.
        if (const auto mark = line.find(" -- "); mark != std::string::npos) {
            line = line.substr(mark + 4);
        }
        lines.push_back(line);
    }
    return lines;
}

std::string HeadlessGame::errors() const {
    return std::filesystem::exists("ErrorLog.txt") ? testsupport::readFile("ErrorLog.txt") : std::string();
}

} // namespace arenatest
