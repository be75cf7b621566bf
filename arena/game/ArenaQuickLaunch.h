#pragma once
// A game opened at start-up, without the lobby: DEDU_ARENA_LEVEL=n starts a game of level n with
// the first three characters of the collection. With DEDU_SCREENSHOT as well (a run without a
// display) the game's own frame after two seconds of game time is written to that file and the
// program ends.

#include "arena/parts/ArenaComponents.h"

#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>

class ArenaQuickStart;
class GlobalControl;

class ArenaQuickLaunch {
public:
    static constexpr double screenshotTime = 2.0;
    static constexpr int charactersTaken = 3;
    // Real seconds a screenshot run waits for its game before it gives up.
    static constexpr int screenshotPatience = 120;

    // Null when the environment asks for no game.
    // parts: the arena's parts the game is made with (the window is added here).
    static std::shared_ptr<void> fromEnvironment(GlobalControl& root, std::function<void(int)> exitProgram,
                                                 const ArenaComponents& parts);

    ArenaQuickLaunch(GlobalControl& root, int level, std::string screenshot,
                     std::function<void(int)> exitProgram, const ArenaComponents& parts);
    ArenaQuickLaunch(const ArenaQuickLaunch&) = delete;
    ArenaQuickLaunch& operator=(const ArenaQuickLaunch&) = delete;
    ~ArenaQuickLaunch();

private:
    void watch();
    bool takeScreenshot();

    std::unique_ptr<ArenaQuickStart> m_owner;
    std::string m_screenshot;
    std::function<void(int)> m_exitProgram;
    wxTimer m_watch;
    int m_watchedTicks {0};
};
