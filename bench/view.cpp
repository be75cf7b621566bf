// One demo character's viewer of 800 × 600 drawing frames (clear, model, present), against a
// bare loop that only clears and swaps the same canvas. Needs a display (run it under xvfb-run)
// and the demo installation of the build.

// The bare loop binds the window's own framebuffer, an entry point of GL 3.
#define GL_GLEXT_PROTOTYPES 1

#include "BenchRatio.h"

#include "hub/app/GUIEventTarget.h"
#include "hub/modules/Activity.h"
#include "hub/views/CChildFrame.h"
#include "hub/views/CQuorvanaView.h"
#include "hub/views/CanvasGlContext.h"

#include "core/catalogue/Wub.h"
#include "core/catalogue/WubGraphics.h"
#include "core/catalogue/Wubker.h"
#include "core/events/CatalogueEvents.h"
#include "core/runtime/GlobalControl.h"
#include "engine/EngineWubGraphics.h"
#include "platform/TemporaryFolder.h"
#include "platform/gfx/DeviceInfo.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// BM_ViewFrame refuses to run at any other client size, and BM_BareFrame takes its viewport from
// the same numbers, so both loops cover the same 480,000 pixels.
constexpr int viewWidth = 800;
constexpr int viewHeight = 600;

// A minimal album for the viewer's context: it sets only the module type and the window. The
// window is borrowed by address and has to outlive this object.
class BenchAlbum : public Activity {
public:
    BenchAlbum(const ModuleContext& context, wxWindow& window) : Activity(context) {
        m_moduleType = album;
        m_moduleWindow = &window;
    }
};

// The program's pieces for one viewer: a root with the demo catalogue, an album window, the view.
struct ViewerBench {
    // Each step relies on those before it: profile.ini exists before the root is made, and the
    // graphics and the canvas context are installed before a view can be opened.
    ViewerBench() {
        if (!profile.exists()) {
            std::abort();
        }
        ::setenv("DEDU_CONFIG_HOME", profile.path().c_str(), 1);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before GlobalControl is constructed.
        std::ofstream(std::filesystem::path(profile.path()) / "profile.ini")
            << "[InstallUS]\nQuorvanaPath=" << DEMO_DIR << "\n";
        WubGraphics::install(std::make_unique<EngineWubGraphics>());
        if (CanvasGlContext::install() == nullptr) {
            std::abort();
        }
        frame = new wxFrame(nullptr, wxID_ANY, "view", wxPoint(0, 0), wxSize(1000, 800));
        area = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(1000, 800));
        frame->Show();
        GlobalControlComponents components;
        // Works from the GlobalControl it is handed and not from the member root, which stays
        // empty until make_unique has returned.
        components.guiEventTarget = [this](GlobalControl& made) {
            ViewerContext context;
            context.root = &made;
            context.catalogue = made.wubker();
            context.display = [] {
                C3dIMView::Display display;
                display.softwareDevice = platform::gfx::softwareDeviceGuid;
                display.devices = [] {
                    // A failed enumeration counts as an empty device list.
                    return platform::gfx::enumerateGlDevices().value_or(
                        std::vector<platform::gfx::DeviceInfo>());
                };
                display.hasFrontBuffer = [] { return true; };
                display.bitsPerPixel = [] { return 24; };
                return display;
            };
            // Reads album at each call, because the album is created after the root; until then
            // the answer is null.
            context.activeModule = [this] { return album.get(); };
            return std::make_unique<GUIEventTarget>(
                &made, context, [] { return std::string(DEMO_DIR) + "/Skin/MirabelQV600_800/skin.ini"; });
        };
        root = std::make_unique<GlobalControl>(nullptr, components);
        album = std::make_unique<BenchAlbum>(ModuleContext {}, *area);
        LoadDbEv load;
        root->execEvent(load);
        // The first character of the first type of the first series, which exists only once
        // LoadDbEv has filled the catalogue.
        Wub* wub = root->wubker()->getWub(0, 0, 0);
        if (wub == nullptr) {
            std::abort();
        }
        // Delivery is synchronous, so the viewer can be looked up as soon as execEvent returns.
        OpenWubEv open(wub);
        root->execEvent(open);
        view = static_cast<GUIEventTarget&>(*root->guiEventTarget()).viewers().viewOf(*wub);
        if (view == nullptr) {
            std::abort();
        }
        // The frame grows by what its view lacks of 800 × 600.
        const wxSize missing = wxSize(viewWidth, viewHeight) - view->GetClientSize();
        // A client area of 784 × 561 gives a difference of 16 × 39 to add; a view that is too
        // large gives negative differences and the frame shrinks.
        view->frame().SetSize(view->frame().GetSize() + missing);
        // No main loop is running, so the pending resize and show events are dispatched by hand.
        // The passes are a fixed number and promise nothing, which is why BM_ViewFrame checks the
        // size again.
        for (int i = 0; i < 20; ++i) {
            wxTheApp->Yield(true);
        }
    }

    // Declared first and therefore destroyed last, so the folder outlasts the root and the album.
    platform::fs::TemporaryFolder profile {(std::filesystem::temp_directory_path() / "dedu-bench-").string()};
    wxFrame* frame {nullptr};
    wxPanel* area {nullptr};
    std::unique_ptr<GlobalControl> root;
    std::unique_ptr<BenchAlbum> album;
    CQuorvanaView* view {nullptr};
};

// Built at first use and not during static initialization, because the constructor creates windows
// and needs main to have started wx. Both benchmarks then share one view.
ViewerBench& viewerBench() {
    static ViewerBench instance;
    return instance;
}

void BM_ViewFrame(benchmark::State& state) {
    CQuorvanaView& view = *viewerBench().view;
    if (view.GetClientSize() != wxSize(viewWidth, viewHeight)) {
        state.SkipWithError("the view is not 800 x 600");
        return;
    }
    for (auto _ : state) {
        view.renderFrame();
    }
}
BENCHMARK(BM_ViewFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BareFrame(benchmark::State& state) {
    CQuorvanaView& view = *viewerBench().view;
    for (auto _ : state) {
        // Repeated in every pass, so the bare loop includes the cost of making the context
        // current.
        if (!CanvasGlContext::instance()->makeCurrentOn(view)) {
            state.SkipWithError("no context");
            return;
        }
        // Framebuffer 0 is the canvas itself. With a framebuffer object still bound, the clear
        // would go there and the swap would present a canvas that was not cleared.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, viewWidth, viewHeight);
        glClearColor(0.2f, 0.2f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        view.SwapBuffers();
    }
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    ::setenv("GDK_BACKEND", "x11", 1);
    // wx gets an argument list of its own holding just a program name, so the benchmark switches
    // in argv never reach its parser.
    int wxArgc = 1;
    char name[] = "bench_view";
    char* wxArgv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
        return 1;
    }
    wxInitAllImageHandlers();
    const int result = bench::runWithRatio(argc, argv, "BM_ViewFrame", "BM_BareFrame", "frame/bare");
    // The static viewer would otherwise live until after main. Dropping the root here ends it
    // while wx is still up and the album its context refers to still exists.
    viewerBench().root.reset();
    return result;
}
