#pragma once
// A game of the demo installation run without a display, pass by pass as the application runs it:
// a copy of the installation, a fresh profile and logs, the root with the catalogue loaded, the
// level cache, the game clock on a fixed step of 1/64 s, and the smallest owner of a game.

#include "arena/game/ArenaQuickStart.h"
#include "arena/level/CacheLevel.h"
#include "core/runtime/GlobalControl.h"
#include "hub/app/IdleLoop.h"

#include "ScriptedInput.h"
#include "support/ScopedProfileFolder.h"
#include "support/TempDir.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class StandInCockpitViewer;
class Wub;

namespace arenatest {

class HeadlessGame {
public:
    static constexpr double step = 1.0 / 64.0;

    // Extra profile values (section InstallUS), and a change to the installation copy before start.
    // rootParts: the root's components (a test's downloader); none by default.
    explicit HeadlessGame(const std::function<void(const std::filesystem::path&)>& prepare = {},
                          const GlobalControlComponents& rootParts = {});
    ~HeadlessGame();

    // The parts the next game is made with (stand-ins fill the rest); by default only stand-ins.
    void useComponents(const ArenaComponents& components);
    // Starts a game of the root's current level with these characters of the collection.
    void start(const std::vector<std::string>& wubIds, const std::string& opponents = {});
    // One pass of the application while a game exists, after the script's rows due by its harness
    // time; returns the game time after it.
    double pass();
    // The harness time of the next pass: pass index × step, running on while the game is paused.
    double harnessTime() const { return static_cast<double>(m_passes + 1) * step; }
    // Passes until the game time reaches t (or the game ends).
    void runUntil(double t);
    // Passes until the condition holds or the game time passes limit; false when it never held.
    bool runUntil(const std::function<bool()>& condition, double limit);

    VGGame* game() const { return owner->game(); }
    StandInCockpitViewer* cockpit() const;
    std::string installation() const { return install.path().string(); }
    std::string gameFolder() const { return install.path().string() + "/WUBNovaWar/"; }
    // The trace, each line without its time prefix.
    std::vector<std::string> traceLines() const;
    std::string errors() const;

    testsupport::TempDir install;
    testsupport::ScopedProfileFolder profileFolder;
    std::unique_ptr<GlobalControl> root;
    std::unique_ptr<CacheLevel> cache;
    std::unique_ptr<ArenaQuickStart> owner;
    // The application's pass, with its error handling and its guard against passes inside boxes.
    std::unique_ptr<IdleLoop> idle;
    ScriptedInput input;

private:
    long m_passes {0};
};

} // namespace arenatest
