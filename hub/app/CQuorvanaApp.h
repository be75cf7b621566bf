#pragma once
// The application object: runs the start-up sequence with the toolkit's windows, drives the idle
// pass from idle events and a 10 ms timer, shows the splash with its music, and shuts down.

#include "hub/app/AppStartup.h"
#include "hub/app/IdleLoop.h"
#include "hub/views/ViewerContext.h"

#include <wx/app.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <memory>

class CMainFrame;
class CSplashScreenEx;

namespace platform::audio {
class MediaPlayer;
}

class CQuorvanaApp : public wxApp {
public:
    // The idle pass also runs from a timer: toolkits stop sending idle events in some states
    // (a page window after a script call), timers keep firing.
    static constexpr int idleTimerMs = 10;
    // Extra time the splash music may take beyond its length before start-up stops waiting.
    static constexpr long splashMusicMarginMs = 2000;
    // Command ids of the application's own commands.
    static constexpr int commandAbout = 57664;
    static constexpr int commandExit = 32800;
    static constexpr int commandStartGame = 32802;
    // Seconds of game time a game in the frame plays before the start-up screenshot is taken.
    static constexpr double gameScreenshotTime = 2.0;

    using SchedulerMaker = std::function<std::unique_ptr<PopUpScheduler>(bool agentOnly)>;
    using LevelCacheMaker = std::function<std::shared_ptr<void>()>;
    // Opens an arena game at start-up when the environment asks for one; what it returns is kept
    // until shutdown. exitProgram ends the program through the normal shutdown.
    using ArenaLauncher =
        std::function<std::shared_ptr<void>(GlobalControl& root, std::function<void(int)> exitProgram)>;

    // What the program makes of the later subsystems, which the hub cannot name.
    struct Makers {
        // The main components made outside the hub (the online services' downloader).
        GlobalControlComponents components;
        // The online services' pop-up message scheduler.
        SchedulerMaker scheduler;
        // The arena's level cache.
        LevelCacheMaker levelCache;
        // The arena game opened straight away (scripts/run --arena).
        ArenaLauncher arena;
    };

    explicit CQuorvanaApp(Makers makers = {});
    ~CQuorvanaApp() override;

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    // An error that escapes a window's handler is logged and shown; the program goes on.
    bool OnExceptionInMainLoop() override;

    void showSplash(GlobalControl& root);
    void closeSplash();
    CMainFrame* mainFrame() const { return m_frame; }
    AppStartup* startup() const { return m_startup.get(); }
    // The idle pass; null before start-up has made it and after shutdown.
    IdleLoop* idleLoop() const { return m_idle.get(); }

private:
    // What the character viewers are handed: the root, the display set-up, the main frame.
    ViewerContext viewerContext(GlobalControl& root);
    // One frame of the active viewer, when the album is the module on show.
    void renderActiveView();
    bool createMainFrame(GlobalControl& root);
    void onIdle(wxIdleEvent& event);
    void onIdleTimer(wxTimerEvent& event);
    void endWith(int exitCode);
    void watchFirstPaint();
    // The frame's client area as a PNG file: from the frame itself, or as the screen shows it.
    void takeScreenshot(const std::string& path, bool fromScreen);
    void bindCommands();

    Makers m_makers;
    std::unique_ptr<AppStartup> m_startup;
    std::unique_ptr<IdleLoop> m_idle;
    std::shared_ptr<void> m_arena;
    wxTimer m_idleTimer;
    wxTimer m_screenshotWatch;
    CMainFrame* m_frame {nullptr};
    CSplashScreenEx* m_splash {nullptr};
    std::unique_ptr<platform::audio::MediaPlayer> m_splashMusic;
    int m_exitCode {0};
    std::chrono::steady_clock::time_point m_lastPass;
};
