#include "hub/app/CQuorvanaApp.h"

#include "hub/album/Album.h"
#include "hub/app/CSplashScreenEx.h"
#include "hub/app/GUIEventTarget.h"
#include "hub/app/OlderDatabaseDialogs.h"
#include "hub/dialogs/MessageBoxDialogs.h"
#include "hub/dialogs/OptionsDialog.h"
#include "hub/dialogs/ResourcePictures.h"
#include "hub/dialogs/SkinMessageBox.h"
#include "hub/frame/CMainFrame.h"
#include "hub/modules/ModuleRegistry.h"
#include "hub/views/CQuorvanaView.h"
#include "hub/views/CanvasGlContext.h"

#include "core/catalogue/WubGraphics.h"
#include "core/catalogue/Wubker.h"
#include "core/events/ErrorEv.h"
#include "core/runtime/Clock.h"
#include "core/runtime/GameRegistry.h"
#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "engine/EngineWubGraphics.h"
#include "platform/CodeSignature.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/PathJoin.h"
#include "platform/Process.h"
#include "platform/audio/MediaPlayer.h"
#include "platform/gfx/DeviceInfo.h"
#include "resources/ResourceIds.h"

#include <wx/aboutdlg.h>
#include <wx/accel.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/iconbndl.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <thread>

namespace {} // namespace

CQuorvanaApp::CQuorvanaApp(Makers makers) : m_makers(std::move(makers)), m_idleTimer(this) {}

CQuorvanaApp::~CQuorvanaApp() = default;

bool CQuorvanaApp::OnInit() {
    wxInitAllImageHandlers();
    // Boxes appear as dialogs only when a person can answer them; the tests' Xvfb runs set
    // DEDU_NO_DIALOGS and read the logs instead.
    if (std::getenv("DEDU_NO_DIALOGS") == nullptr) {
        platform::setMessageBoxHandler(showMessageBoxDialog);
    }

    // Characters load their models and pictures through the engine.
    WubGraphics::install(std::make_unique<EngineWubGraphics>());
    // Every 3D window draws with one GL context on the display's canvases.
    CanvasGlContext::install();
    // The frame's OPTIONS button and "&Preferences..." open the options dialog.
    CMainFrame::setOptionsDialogMaker([](wxWindow& parent, int templateId) -> std::unique_ptr<wxDialog> {
        return std::make_unique<OptionsDialog>(templateId, &parent);
    });

    AppStartup::Hooks hooks;
    hooks.displayDepth = [] { return wxDisplayDepth(); };
    hooks.raiseMainWindow = [this] {
        CallAfter([this] {
            if (m_frame != nullptr) {
                m_frame->Iconize(false);
                m_frame->Raise();
            }
        });
    };
    hooks.showSplash = [this](GlobalControl& root) { showSplash(root); };
    hooks.closeSplash = [this] { closeSplash(); };
    hooks.offerOlderDatabase = [](GlobalControl& root) {
        OlderDatabaseDialogs dialogs;
        OlderDatabaseOffer(root.profile(), root.dataPath(), dialogs.hooks()).offerOlderDatabase();
    };
    hooks.createMainFrame = [this](GlobalControl& root) { return createMainFrame(root); };
    hooks.showMainFrame = [this] {
        if (m_frame != nullptr) {
            m_frame->Show();
            m_frame->Raise();
        }
    };
    hooks.startVerifiedProgram = [](const std::string& path) {
        if (!platform::verifySignature(path)) {
            return false;
        }
        // Started with its own path as the only argument, never through a shell; not waited for.
        return platform::startProcess(path, {path}).has_value();
    };
    hooks.components.downloader = m_makers.components.downloader;
    hooks.makeScheduler = m_makers.scheduler;
    hooks.makeLevelCache = m_makers.levelCache;
    hooks.components.guiEventTarget = [this](GlobalControl& root) {
        auto target = std::make_unique<GUIEventTarget>(&root, viewerContext(root), [this] {
            return m_frame != nullptr ? m_frame->skinFileName() : std::string();
        });
        target->setScheduler([this] { return m_startup ? m_startup->scheduler() : nullptr; });
        return target;
    };
    hooks.destroyMainFrame = [this] {
        if (m_frame != nullptr) {
            m_frame->Destroy();
            m_frame = nullptr;
        }
    };

    m_startup = std::make_unique<AppStartup>(hooks);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i].utf8_string());
    }
    const AppStartup::Result result = m_startup->initInstance(args);
    if (!result.run) {
        // Nothing to run: leave through the main loop so that shutdown happens once.
        endWith(result.exitCode);
        return true;
    }

    IdleLoop::Hooks idleHooks;
    idleHooks.showSkinnedError = [](const std::string& text, const std::string& caption) {
        SkinMessageBox::show(text, caption);
    };
    idleHooks.exitProgram = [this](int code) { endWith(code); };
    idleHooks.frameworkIdle = [] {};
    idleHooks.renderActiveView = [this] { renderActiveView(); };
    m_idle = std::make_unique<IdleLoop>(m_startup->agentOnly(), idleHooks);
    Bind(wxEVT_IDLE, &CQuorvanaApp::onIdle, this);
    Bind(wxEVT_TIMER, &CQuorvanaApp::onIdleTimer, this);
    m_idleTimer.Start(idleTimerMs);
    watchFirstPaint();
    if (m_makers.arena) {
        // Once the main loop runs, so that the hub's frame is up before the game's window.
        CallAfter([this] {
            if (GlobalControl* root = GlobalControl::current()) {
                m_arena = m_makers.arena(*root, [this](int code) { endWith(code); });
            }
        });
    }
    return true;
}

int CQuorvanaApp::OnRun() {
    const int code = wxApp::OnRun();
    return m_exitCode != 0 ? m_exitCode : code;
}

bool CQuorvanaApp::OnExceptionInMainLoop() {
    std::string text;
    try {
        throw;
    } catch (const Exception& e) {
        text = e.text();
    } catch (const ErrorEv& e) {
        text = e.text.empty() ? e.message : e.message + ". Log Desc:" + e.text;
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
        text = "Unknown error";
    }
    logError("Main loop exception:\n" + text);
    platform::messageBox(text, "DEDu Error", platform::MessageBoxButtons::Ok,
                         platform::MessageBoxIcon::Error);
    return true;
}

int CQuorvanaApp::OnExit() {
    m_idleTimer.Stop();
    // The game goes before the pass that runs it and the root it belongs to.
    m_arena.reset();
    m_idle.reset();
    if (m_startup) {
        m_startup->exitInstance();
        m_startup.reset();
    }
    platform::setMessageBoxHandler(nullptr);
    // The GL context goes while the toolkit still runs.
    platform::gfx::GlContext::install(nullptr);
    return wxApp::OnExit();
}

void CQuorvanaApp::endWith(int exitCode) {
    m_exitCode = exitCode;
    CallAfter([this] {
        for (wxWindow* window : wxTopLevelWindows) {
            window->Destroy();
        }
        m_frame = nullptr;
        ExitMainLoop();
    });
}

ViewerContext CQuorvanaApp::viewerContext(GlobalControl& root) {
    ViewerContext context;
    context.root = &root;
    context.catalogue = root.wubker();
    context.display = [this] {
        C3dIMView::Display display;
        const DisplaySetup* setup = m_startup ? m_startup->display() : nullptr;
        if (setup != nullptr) {
            display.hardwareDevice = setup->hardwareDevice();
            display.softwareDevice = setup->softwareDevice();
        }
        display.devices = [] {
            return platform::gfx::enumerateGlDevices().value_or(std::vector<platform::gfx::DeviceInfo>());
        };
        display.hasFrontBuffer = [this] {
            const DisplaySetup* current = m_startup ? m_startup->display() : nullptr;
            return current != nullptr && current->hasPrimarySurface();
        };
        display.bitsPerPixel = [] { return wxDisplayDepth(); };
        return display;
    };
    context.activeModule = [this] { return m_frame != nullptr ? m_frame->activeModule() : nullptr; };
    context.viewBackground = [this] { return m_frame != nullptr && m_frame->viewBackground(); };
    return context;
}

void CQuorvanaApp::renderActiveView() {
    // Only the album's viewers turn, and only once start-up has finished with the frame on screen.
    if (m_frame == nullptr || !m_startup || !m_startup->started() || m_startup->root() == nullptr) {
        return;
    }
    const Activity* module = m_frame->activeModule();
    auto* gui = dynamic_cast<GUIEventTarget*>(m_startup->root()->guiEventTarget());
    if (module == nullptr || module->moduleType() != Activity::album || gui == nullptr) {
        return;
    }
    if (CQuorvanaView* view = gui->viewers().activeView()) {
        view->renderFrame();
    }
}

bool CQuorvanaApp::createMainFrame(GlobalControl& root) {
    // The album is the module the frame starts with.
    if (!ModuleRegistry::instance().has(Album::name)) {
        Album::registerIn(ModuleRegistry::instance());
    }
    // Owned by the toolkit's window list, destroyed on close; its modules get the same context.
    m_frame = new CMainFrame(ModuleContext::fromRoot(root));
    const wxBitmap icon = resourcePicture(resources::applicationIcon);
    wxIconBundle icons;
    for (const int size : {16, 32}) {
        wxIcon each;
        each.CopyFromBitmap(wxBitmap(icon.ConvertToImage().Scale(size, size, wxIMAGE_QUALITY_HIGH)));
        icons.AddIcon(each);
    }
    m_frame->SetIcons(icons);
    m_frame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == m_frame) {
            m_frame = nullptr;
            // The GL context's own window would keep the program alive: the main frame's end
            // is the program's.
            endWith(m_exitCode);
        }
        event.Skip();
    });
    m_frame->setCollectionCounter([] {
        const GlobalControl* root = GlobalControl::current();
        const Wubker* wubker = root != nullptr ? root->wubker() : nullptr;
        return wubker != nullptr ? wubker->allocatedCount() : 0;
    });
    m_frame->Move(0, 0);
    bindCommands();
    SetTopWindow(m_frame);
    return true;
}

void CQuorvanaApp::showSplash(GlobalControl& root) {
    const std::string folder = platform::fs::withSeparator(root.installPath(), '/');
    auto* splash = new CSplashScreenEx(); // destroys itself when hidden
    if (!splash->create(nullptr, "", 1200, 1000, 600, 15) ||
        !splash->setBitmap(platform::fs::resolvePath(folder + "Splash2.bmp"), 255, 0, 255)) {
        splash->Destroy();
        return;
    }
    m_splash = splash;
    m_splash->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == m_splash) {
            m_splash = nullptr;
        }
        event.Skip();
    });
    m_splash->show();
    wxYield();

    const std::string music = platform::fs::resolvePath(folder + "SPLASH.MP3");
    std::error_code error;
    if (std::filesystem::is_regular_file(music, error)) {
        m_splashMusic = std::make_unique<platform::audio::MediaPlayer>();
        if (m_splashMusic->open(music)) {
            m_splashMusic->stop();
            m_splashMusic->playFrom(0);
        } else {
            m_splashMusic.reset();
        }
    }
}

void CQuorvanaApp::closeSplash() {
    if (m_splashMusic) {
        // Start-up waits for the music, but never longer than the music could take.
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(m_splashMusic->length() + splashMusicMarginMs);
        while (m_splashMusic->isPlaying() && m_splashMusic->position() < m_splashMusic->length() &&
               std::chrono::steady_clock::now() < deadline) {
            wxYield();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        m_splashMusic->stop();
        m_splashMusic->close();
        m_splashMusic.reset();
    }
    if (m_splash != nullptr) {
        m_splash->Destroy();
        m_splash = nullptr;
    }
}

// The loop refuses a pass inside a running one (a message box's nested loop fires both).
void CQuorvanaApp::onIdle(wxIdleEvent& event) {
    if (!m_idle || m_idle->inPass()) {
        return;
    }
    event.RequestMore(m_idle->onIdle());
    m_lastPass = std::chrono::steady_clock::now();
}

void CQuorvanaApp::onIdleTimer(wxTimerEvent&) {
    // Only when idle events have stopped coming.
    if (!m_idle || m_idle->inPass() ||
        std::chrono::steady_clock::now() - m_lastPass < std::chrono::milliseconds(idleTimerMs)) {
        return;
    }
    m_idle->onIdle(false);
    m_lastPass = std::chrono::steady_clock::now();
}

void CQuorvanaApp::watchFirstPaint() {
    // Used by scripts/run and the start-up benchmark: report or photograph the first paint of
    // the main frame, then leave.
    const char* screenshot = std::getenv("DEDU_SCREENSHOT");
    const bool reportPaint = std::getenv("DEDU_REPORT_FIRST_PAINT") != nullptr;
    // An arena game opened at start-up takes its own picture.
    if (std::getenv("DEDU_ARENA_LEVEL") != nullptr) {
        screenshot = nullptr;
    }
    if (m_frame == nullptr || (screenshot == nullptr && !reportPaint)) {
        return;
    }
    const std::string path = screenshot != nullptr ? screenshot : "";
    m_frame->Bind(wxEVT_PAINT, [this, path, reportPaint](wxPaintEvent& event) {
        event.Skip();
        static bool done = false;
        if (done) {
            return;
        }
        done = true;
        if (reportPaint) {
            std::printf("first paint\n");
            std::fflush(stdout);
        }
        CallAfter([this, path] {
            if (path.empty() || m_frame == nullptr) {
                endWith(0);
                return;
            }
            // A game in the frame (the demo's, which starts once the frame is up) is photographed
            // after it has played a while; a hub without one after a second's wait.
            m_screenshotWatch.Bind(wxEVT_TIMER, [this, path, ticks = 0](wxTimerEvent&) mutable {
                ++ticks;
                const bool game = runningGame() != nullptr;
                if ((game && theClock().time() < gameScreenshotTime && ticks < 600) ||
                    (!game && ticks < 10)) {
                    return;
                }
                m_screenshotWatch.Stop();
                takeScreenshot(path, game);
                endWith(0);
            });
            m_screenshotWatch.Start(100);
        });
    });
    // The frame has painted already when start-up waited for the splash music: paint it again.
    m_frame->Refresh();
}

void CQuorvanaApp::takeScreenshot(const std::string& path, bool fromScreen) {
    if (m_frame == nullptr) {
        return;
    }
    wxMilliSleep(300);
    wxYield();
    const wxSize size = m_frame->GetClientSize();
    wxBitmap shot(size);
    wxMemoryDC memory(shot);
    if (fromScreen) {
        // GL child windows show on the screen only: their pixels never reach the frame's DC.
        wxScreenDC screen;
        const wxPoint origin = m_frame->GetScreenPosition();
        memory.Blit(0, 0, size.GetWidth(), size.GetHeight(), &screen, origin.x, origin.y);
    } else {
        wxClientDC client(m_frame);
        memory.Blit(0, 0, size.GetWidth(), size.GetHeight(), &client, 0, 0);
    }
    memory.SelectObject(wxNullBitmap);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    shot.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

void CQuorvanaApp::bindCommands() {
    // The frame carries its own accelerator table; Alt+F4 and Ctrl+G are the application's.
    m_frame->setExitProgram([this](int code) { endWith(code); });
    m_frame->setClientFlag(m_startup != nullptr && m_startup->clientFlag());
    m_frame->Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { endWith(0); }, commandExit);
    m_frame->Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            // The arena lobby starts a game exactly as its start button does.
            if (m_frame != nullptr && m_frame->activeModule() != nullptr) {
                m_frame->activeModule()->onButton("BUTTON_STARTGAME");
            }
        },
        commandStartGame);
    m_frame->Bind(
        wxEVT_MENU,
        [](wxCommandEvent&) {
            wxAboutDialogInfo about;
            about.SetName("The Dedu");
            about.SetDescription("A home for your Dedu collection");
            wxAboutBox(about);
        },
        commandAbout);
}
