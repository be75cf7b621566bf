#pragma once
// The start-up and shutdown sequence of the application: the choice between the hub and the
// agent alone, single instance, the colour check, logs, the root controller, the tables, the
// display set-up and the main window. Windows are made through hooks, so the sequence runs the
// same under the toolkit and in tests.

#include "core/runtime/GlobalControl.h"
#include "core/runtime/Profiler.h"
#include "hub/app/DisplaySetup.h"
#include "hub/app/PopUpScheduler.h"
#include "platform/SingleInstance.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AppStartup {
public:
    static constexpr const char* agentOnlyArgument = "/3rIdazu";
    static constexpr const char* colourTooLow = "Color setting is too low. It must be above 256.\n Change "
                                                "your display color settings and restart DEDu\n";
    static constexpr int lowestColourDepth = 8;
    static constexpr std::size_t maxFileErrorText = 255;

    struct Hooks {
        // Bits per pixel of the screen.
        std::function<int()> displayDepth;
        // Asked to come to the front when another start of the same kind is claimed by this copy
        // (runs on a background thread).
        std::function<void()> raiseMainWindow;
        std::function<void(GlobalControl&)> showSplash;
        std::function<void()> closeSplash;
        // Offers to move an older installation's collection, before the catalogue is loaded. A
        // failure is shown and logged, and start-up goes on.
        std::function<void(GlobalControl&)> offerOlderDatabase;
        // Creates and shows the main frame; false when its window could not be made.
        std::function<bool(GlobalControl&)> createMainFrame;
        // Shows the frame made by createMainFrame, once the splash has closed.
        std::function<void()> showMainFrame;
        std::function<void()> destroyMainFrame;
        // Starts a program that is allowed to run (verified); used for "Patcher.exe".
        std::function<bool(const std::string&)> startVerifiedProgram;
        // Makes the display set-up; the default is the GL one in the install folder.
        std::function<std::unique_ptr<DisplaySetup>(const std::string&)> makeDisplaySetup;
        // Makes the pop-up message scheduler of the hub's start (false) or the agent's (true);
        // none is made when empty.
        std::function<std::unique_ptr<PopUpScheduler>(bool agentOnly)> makeScheduler;
        // Makes the arena's level cache, right after the profiler; kept until shutdown, released
        // after the root. The hub cannot name the arena's types, hence the untyped holder.
        std::function<std::shared_ptr<void>()> makeLevelCache;
        // Makers of the root's main components (the built-in ones where empty).
        GlobalControlComponents components;
    };

    struct Result {
        bool run {false}; // false: the program ends at once
        int exitCode {0}; // meaningful when run is false
    };

    explicit AppStartup(Hooks hooks,
                        std::string singleInstanceFolder = platform::SingleInstance::defaultFolder());
    AppStartup(const AppStartup&) = delete;
    AppStartup& operator=(const AppStartup&) = delete;
    ~AppStartup();

    // The start-up; args are the command-line arguments after the program name.
    Result initInstance(const std::vector<std::string>& args);
    // The shutdown, in reverse: main window, root, display, logs.
    void exitInstance();

    bool agentOnly() const { return m_agentOnly; }
    bool clientFlag() const { return m_clientFlag; }
    bool started() const { return m_started; }
    bool ready() const { return m_ready; }
    GlobalControl* root() const { return m_root.get(); }
    DisplaySetup* display() const { return m_display.get(); }
    // Lives from start-up until shutdown, after the root has gone.
    PopUpScheduler* scheduler() const { return m_scheduler.get(); }

    static bool isAgentOnlyStart(const std::vector<std::string>& args);
    // A flag parameter ("-x" or "/x") whose first letter is S or s clears the client flag.
    static bool clientFlagFrom(const std::vector<std::string>& args);

    void startPatcher();

private:
    void runSteps();
    void reportStartError(const std::string& logText, const std::string& boxText);
    void offerOlderDatabase(GlobalControl& root);

    Hooks m_hooks;
    std::string m_instanceFolder;
    std::unique_ptr<platform::SingleInstance> m_instance;
    std::unique_ptr<GlobalControl> m_root;
    std::unique_ptr<Profiler> m_profiler;
    std::unique_ptr<DisplaySetup> m_display;
    std::unique_ptr<PopUpScheduler> m_scheduler;
    std::shared_ptr<void> m_levelCache;
    bool m_agentOnly {false};
    bool m_clientFlag {true};
    bool m_mainFrameCreated {false};
    bool m_started {false};
    bool m_ready {false};
};
