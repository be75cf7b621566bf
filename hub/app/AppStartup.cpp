/*
 * Runs the program's start and end as one ordered sequence. initInstance picks the role, claims
 * the single instance and calls runSteps, which builds the root and lets the later steps work
 * through it. A step that fails throws; initInstance reports the error and then decides from
 * m_mainFrameCreated, m_agentOnly and m_ready whether the program may still run. exitInstance
 * takes the members down in an order that respects who still uses whom. Most hooks may be empty,
 * and their step is then skipped or given a default.
 */
#include "hub/app/AppStartup.h"

#include "core/events/AgentEvents.h"
#include "core/events/CatalogueEvents.h"
#include "core/events/ErrorEv.h"
#include "core/events/HubEvents.h"
#include "core/runtime/Clock.h"
#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/PathJoin.h"

#include <filesystem>
#include <system_error>

AppStartup::AppStartup(Hooks hooks, std::string singleInstanceFolder)
    : m_hooks(std::move(hooks)), m_instanceFolder(std::move(singleInstanceFolder)) {}

// An explicit exitInstance leaves m_root null, so the shutdown is not run a second time from here.
AppStartup::~AppStartup() {
    if (m_root) {
        exitInstance();
    }
}

// Only the first argument counts, compared without regard to case; the same word further along
// leaves a hub start.
bool AppStartup::isAgentOnlyStart(const std::vector<std::string>& args) {
    return !args.empty() && platform::fs::equalsIgnoringCase(args.front(), agentOnlyArgument);
}

bool AppStartup::clientFlagFrom(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        // Only the first two characters are looked at, so "-s" and "/Setup" both clear the flag,
        // while "s" or "-x" leave it set. The size test comes first because arg[1] is read after
        // it.
        if (arg.size() >= 2 && (arg[0] == '-' || arg[0] == '/') && (arg[1] == 'S' || arg[1] == 's')) {
            return false;
        }
    }
    return true;
}

AppStartup::Result AppStartup::initInstance(const std::vector<std::string>& args) {
    m_agentOnly = isAgentOnlyStart(args);

    using Role = platform::SingleInstance::Role;
    m_instance = std::make_unique<platform::SingleInstance>(m_agentOnly ? Role::AgentOnly : Role::Hub,
                                                            m_instanceFolder);
    if (!m_instance->start(m_hooks.raiseMainWindow)) {
        m_instance.reset();
        return {false, 0}; // the running copy comes to the front; this start opens no log
    }

    // Must be set before runSteps, which hands the flag to the root in SetClientEv.
    m_clientFlag = clientFlagFrom(args);
    try {
        runSteps();
    } catch (const Exception& error) {
        reportStartError(error.text(), error.text() + "\nYou might want to restart your computer");
    } catch (const ErrorEv& error) {
        reportStartError(error.message, error.message + "\nyou might want to restart your computer");
    } catch (const std::filesystem::filesystem_error& error) {
        // Text beyond 255 bytes is cut off; a shorter one stays whole.
        const std::string text = std::string(error.what()).substr(0, maxFileErrorText);
        reportStartError(text, text);
    }
    theClock().start();
    // A start that failed before its main window existed would leave a process nobody can see
    // holding the instance: it ends, with a code that says so.
    if (!m_mainFrameCreated && !m_agentOnly) {
        // An error thrown after m_mainFrameCreated was set, for example while the frame is being
        // shown, does not end up here: it has been reported and the program runs on.
        return {false, 1};
    }
    if (m_agentOnly && !m_ready) {
        return {false, 1};
    }
    return {true, 0};
}

void AppStartup::runSteps() {
    // The limit itself is refused: 8 bits per pixel throws, 16 passes. Without the hook the check
    // is skipped. No root exists yet, so the error box has an empty caption.
    if (m_hooks.displayDepth && m_hooks.displayDepth() <= lowestColourDepth) {
        throw Exception(colourTooLow);
    }

    {
        // The profile is read before the root exists: it decides whether tracing is on.
        const platform::Profile profile;
        openLogs(profile);
    }
    m_root = std::make_unique<GlobalControl>(nullptr, m_hooks.components,
                                             m_agentOnly ? GlobalControl::StartMode::AgentOnly
                                                         : GlobalControl::StartMode::Hub);
    GlobalControl& root = *m_root;
    const char* section = platform::Profile::installUS;
    root.setCdInstallation(root.getProfileInt(section, "CD", 0) != 0);
    root.readCurrentLevel();
    root.resetCurrentLevel();
    if (root.cdInstallation()) {
        root.decryptFiles(false, true);
    }
    traceLine("after decript\n");
    root.setLanguage(root.getProfileString(section, "Language", "English"));
    startPatcher();
    m_profiler = std::make_unique<Profiler>(root.getProfileInt(section, "StartProfiler", 0) != 0,
                                            Profiler::defaultSummaryPath());
    if (m_hooks.makeLevelCache) {
        m_levelCache = m_hooks.makeLevelCache();
    }

    std::error_code ignored;
    // Relative paths resolve against the install folder from here on. The error_code overload
    // keeps a folder that cannot be entered from throwing, and start-up then goes on in the old
    // one.
    std::filesystem::current_path(platform::fs::resolvePath(root.installPath()), ignored);

    SetClientEv setClient(m_clientFlag);
    root.execEvent(setClient);
    traceLine("after set client\n");

    if (!m_agentOnly && m_hooks.showSplash) {
        m_hooks.showSplash(root);
    }
    // Both starts offer: the offer comes before the hub's and the agent's roads part.
    offerOlderDatabase(root);

    LoadDbEv loadDb;
    root.execEvent(loadDb);
    UpdateSeriesEv updateSeries;
    root.execEvent(updateSeries);

    m_display = m_hooks.makeDisplaySetup ? m_hooks.makeDisplaySetup(root.installPath())
                                         : std::make_unique<DisplaySetup>(root.installPath());
    m_display->enumerateDevices();
    m_display->createDirectDraw(DisplaySetup::levelAllowReboot);
    m_display->createPrimarySurface();

    // Both starts have the scheduler: the hub asks it for pop-up texts, the agent alone also
    // downloads and says the users' messages with it.
    if (m_hooks.makeScheduler) {
        m_scheduler = m_hooks.makeScheduler(m_agentOnly);
        if (m_scheduler) {
            m_scheduler->create();
        }
    }
    if (m_agentOnly) {
        AgentSayTextEv hello("Hello there , my friend", "");
        root.execEvent(hello);
    } else {
        // A missing hook counts as success, so a start without windows still becomes ready. A hook
        // that answers false throws before m_mainFrameCreated is set, which makes initInstance
        // return exit code 1.
        if (m_hooks.createMainFrame && !m_hooks.createMainFrame(root)) {
            throw Exception("The main window could not be created");
        }
        m_mainFrameCreated = true;
        m_started = true;
        if (m_hooks.closeSplash) {
            m_hooks.closeSplash();
        }
        if (m_hooks.showMainFrame) {
            m_hooks.showMainFrame();
        }
    }
    // Reached only when no step threw; for the agent, which has no frame, this is what
    // initInstance judges the start by.
    m_ready = true;
}

void AppStartup::reportStartError(const std::string& logText, const std::string& boxText) {
    logError(logText);
    const std::string caption = m_root ? m_root->getText("WUBSNAME") : std::string();
    // This can run after runSteps has already closed the splash, or before one was shown, so the
    // hook must tolerate both.
    if (m_hooks.closeSplash) {
        m_hooks.closeSplash();
    }
    platform::messageBox(boxText, caption, platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Error);
}

void AppStartup::offerOlderDatabase(GlobalControl& root) {
    if (!m_hooks.offerOlderDatabase) {
        return;
    }
    // The older collection is an extra: whatever stops its move, the hub still starts.
    std::string text;
    // Caught here and not in initInstance, so that runSteps carries on with loading the catalogue
    // after the box is answered.
    try {
        m_hooks.offerOlderDatabase(root);
        return;
    } catch (const Exception& error) {
        text = error.text();
    } catch (const ErrorEv& error) {
        text = error.message;
    } catch (const std::exception& error) {
        text = error.what();
    }
    logError(text);
    platform::messageBox(text + "\nYou might want to restart your computer", root.getText("WUBSNAME"),
                         platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Error);
}

void AppStartup::startPatcher() {
    if (!m_root) {
        return;
    }
    const std::string path =
        platform::fs::resolvePath(platform::fs::withSeparator(m_root->installPath(), '/') + "Patcher.exe");
    std::error_code error;
    // A missing patcher is a normal case and is passed over without a log line; a path that cannot
    // be examined is treated the same way.
    if (!std::filesystem::is_regular_file(path, error)) {
        return;
    }
    // An empty hook counts as a refusal: nothing is started unverified, and start-up continues
    // either way.
    if (!m_hooks.startVerifiedProgram || !m_hooks.startVerifiedProgram(path)) {
        logError("Patcher.exe was not started: its signature could not be verified");
    }
}

void AppStartup::exitInstance() {
    if (m_hooks.destroyMainFrame) {
        m_hooks.destroyMainFrame();
    }
    // Goes after the main window, which was created with a reference to this root.
    m_root.reset();
    // After the root, whose game reads the level cache until it goes.
    m_levelCache.reset();
    // After the root: its targets may ask the scheduler until they go.
    m_scheduler.reset();
    if (m_display) {
        m_display->releaseDirectDraw();
        m_display.reset();
    }
    m_profiler.reset();
    closeLogs();
    // Held until everything else is down, so the claim on the single instance covers the whole
    // shutdown.
    m_instance.reset();
}
