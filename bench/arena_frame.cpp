// A game of the demo's level 1 in its window, frame by frame through the application's idle pass,
// against a bare GL loop that draws the same meshes at the same poses with one trivial shader into
// the same canvas. Prints the resident memory the level's load took ("level memory: N KiB") and,
// last, "frame/bare ratio: X". Needs a display (run it under xvfb-run) and the demo installation.

// The bare loop uses buffer objects and shaders, entry points of GL 2 and 3.
#define GL_GLEXT_PROTOTYPES 1

#include "BenchRatio.h"

#include "arena/game/ArenaQuickStart.h"
#include "arena/game/GameWindowFactory.h"
#include "arena/game/GameWnd.h"
#include "arena/game/VGGame.h"
#include "arena/level/CacheLevel.h"
#include "arena/parts/EntityGraphic.h"
#include "arena/parts/EntityMotion.h"
#include "arena/parts/LevelGraphic.h"
#include "arena/parts/PoseMatrix.h"
#include "arena/world/Entity.h"
#include "arena/world/SpaceManager.h"
#include "arena_mechanics/ArenaMechanics.h"
#include "arena_presentation/ArenaPresentation.h"
#include "core/catalogue/Wubker.h"
#include "core/events/CatalogueEvents.h"
#include "core/runtime/Clock.h"
#include "core/runtime/GlobalControl.h"
#include "engine/GraphicObject.h"
#include "engine/SceneFrame.h"
#include "engine/SceneMesh.h"
#include "engine/TerrainDisplayer.h"
#include "hub/app/IdleLoop.h"
#include "hub/views/CanvasGlContext.h"
#include "platform/TemporaryFolder.h"
#include "platform/gfx/Device3D.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Fixed for both benchmarks, so each repetition times the same 600 frames and the library does not
// search for an iteration count of its own.
constexpr int framesPerRun = 600;

// The first two fields of statm are the total and the resident size, both in pages. With 4096-byte
// pages the factor is 4, so 1000 resident pages give 4000 KiB.
long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// One mesh of the bare loop: its buffers on the GPU and where it stands.
struct BareMesh {
    // Plain GL names without a destructor, so copying a BareMesh into the vector neither
    // duplicates nor frees anything on the GPU.
    GLuint vertexArray {0};
    GLuint buffers[2] {0, 0};
    GLsizei indexCount {0};
    platform::gfx::Matrix world;
};

// The shade runs from 0.4 on upright walls to 1.0 on level faces. abs gives a face the same shade
// whether its normal points up or down.
const char* const vertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 transform;
out float shade;
void main() {
    gl_Position = transform * vec4(position, 1.0);
    shade = 0.4 + 0.6 * abs(normal.y);
})";
const char* const fragmentShader = R"(#version 330 core
in float shade;
out vec4 colour;
void main() { colour = vec4(shade, shade, shade * 0.8, 1.0); })";

// The null length tells GL that the source ends at its terminating zero.
GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The one fixture both benchmarks share. The constructor sets up a private installation, starts
// the game and warms it up; takeScene later copies what the game shows into GL buffers, and
// bareFrame draws those buffers. takeScene relies on the checked screen the constructor leaves
// behind.
struct ArenaBench {
    ArenaBench() {
        if (!install.exists()) {
            std::abort();
        }
        // The demo is copied into a temporary folder so that the settings and profile written next
        // do not touch the installation itself.
        std::filesystem::copy(DEMO_DIR, install.path(), std::filesystem::copy_options::recursive);
        // overwrite_existing is needed when the demo brings its own settings file: without it
        // copy_file throws on an existing target.
        std::filesystem::copy_file(CONTENT_DIR "/WUBNovaWar/WUBNovaWar.ini",
                                   std::filesystem::path(install.path()) / "WUBNovaWar" / "WUBNovaWar.ini",
                                   std::filesystem::copy_options::overwrite_existing);
        ::setenv("DEDU_CONFIG_HOME", install.path().c_str(), 1);
        // The stream is a temporary, closed at the end of this statement, so the profile is
        // complete on disk before GlobalControl is built.
        std::ofstream(std::filesystem::path(install.path()) / "profile.ini")
            << "[InstallUS]\nQuorvanaPath=" << install.path() << "\nLocalServerDataPath=" << install.path()
            << "\nUser_id=bench\n";
        if (CanvasGlContext::install() == nullptr) {
            std::abort();
        }
        // 1/64 second is 0.015625, which a double holds exactly, so adding up steps gathers no
        // rounding error.
        theClock().setFixedStep(true, 1.0 / 64.0);
        root = std::make_unique<GlobalControl>(nullptr);
        LoadDbEv load;
        root->execEvent(load);
        cache = std::make_unique<CacheLevel>();
        ArenaComponents components;
        components.gameWindow = &makeGameWindow;
        owner = std::make_unique<ArenaQuickStart>(
            *root, withArenaPresentation(withArenaMechanics(components)).withStandIns());
        idle = std::make_unique<IdleLoop>(false, IdleLoop::Hooks {});
        std::vector<Wub*> wubs;
        for (const char* id : {"Bumble-1", "Clover-1", "Puddle-1"}) {
            // An id that is not found is left out, so the game may start with fewer than three
            // wubs.
            if (Wub* wub = root->wubker()->findWubById(id)) {
                wubs.push_back(wub);
            }
        }
        // Measured after the control, cache and owner exist, so the difference covers only the
        // start of the level and the four passes below.
        const long before = residentKiB();
        owner->start(std::string(install.path()) + "/WUBNovaWar/", wubs, "bench", "");
        // The first frames make the textures.
        for (int i = 0; i < 4; ++i) {
            idle->gameIdlePass();
            // Lets wx handle its waiting events between passes. With true, a call made while
            // another yield is running is ignored instead of reported as an error.
            wxTheApp->Yield(true);
        }
        levelKiB = residentKiB() - before;
        // The cast gives null both for a missing window and for one of another type. Stopping here
        // lets the later methods use screen and its device unchecked.
        screen = dynamic_cast<GameWnd*>(owner->game()->window());
        if (screen == nullptr || screen->device() == nullptr) {
            std::abort();
        }
    }

    // The meshes the game draws now, at the poses it draws them, ready for the bare loop.
    void takeScene() {
        // Buffers, shaders and the program are created in whichever context is current, so this
        // has to come before any GL call below.
        if (!screen->host().makeCurrent()) {
            std::abort();
        }
        for (const auto& entity : owner->game()->world()->entities()) {
            const EntityGraphic* graphic = entity->graphic();
            const LevelGraphic* holder = graphic != nullptr ? graphic->firstHolder() : nullptr;
            // Entities without a model or a motion have nothing to draw or no pose, and are passed
            // over.
            if (holder == nullptr || holder->model() == nullptr || entity->motion() == nullptr) {
                continue;
            }
            // One time is used for both orientation and position, so the pose belongs to a single
            // moment.
            const double now = theClock().time();
            Vec3d look;
            Vec3d up;
            entity->motion()->orientation(now, look, up);
            addModel(*holder->model(), poseMatrix(entity->motion()->position(now), look, up));
        }
        const std::string folder = std::string(install.path()) + "/WUBNovaWar/Arena/";
        ground = std::make_unique<TerrainDisplayer>(folder, "crater.x");
        // The ground is added without any entity, at the identity pose, so its vertices count as
        // world coordinates.
        addModel(ground->model(), platform::gfx::Matrix::identity());
        const platform::gfx::Device3D& device = *screen->device();
        // Vectors are rows here, so view stands left of projection. The product is taken once: the
        // bare loop keeps the camera of this moment while it runs.
        viewProjection = device.getTransform(platform::gfx::TransformState::View) *
                         device.getTransform(platform::gfx::TransformState::Projection);
        program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER, vertexShader));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragmentShader));
        glLinkProgram(program);
        // Uniform locations exist only after linking, so this must follow glLinkProgram.
        transform = glGetUniformLocation(program, "transform");
    }

    void addModel(const GraphicObject& model, const platform::gfx::Matrix& pose) {
        addNode(model.root(), pose);
    }

    // Frames multiply their local matrices into the pose; meshes become buffers.
    void addNode(const SceneNode* node, const platform::gfx::Matrix& parent) {
        // Siblings are walked by the loop and children by recursion; a null node ends both. Each
        // sibling starts again from parent, so one frame's matrix does not leak into the next.
        // With row vectors the local matrix goes on the left.
        for (; node != nullptr; node = node->nextSibling()) {
            platform::gfx::Matrix here = parent;
            if (const auto* frame = dynamic_cast<const SceneFrame*>(node)) {
                here = frame->localMatrix() * parent;
            }
            if (const auto* mesh = dynamic_cast<const SceneMesh*>(node)) {
                addMesh(*mesh, here);
            }
            addNode(node->firstChild(), here);
        }
    }

    void addMesh(const SceneMesh& mesh, const platform::gfx::Matrix& world) {
        std::vector<std::uint16_t> indices;
        // The indices of every material slot are joined into one list, so a mesh with slots of 36,
        // 12 and 6 indices becomes a single draw of 54.
        for (int i = 0; i < mesh.materialCount(); ++i) {
            const auto& slot = mesh.slot(i).indices;
            indices.insert(indices.end(), slot.begin(), slot.end());
        }
        if (indices.empty() || mesh.vertices().empty()) {
            return;
        }
        BareMesh bare;
        bare.world = world;
        bare.indexCount = static_cast<GLsizei>(indices.size());
        glGenVertexArrays(1, &bare.vertexArray);
        // The vertex array must be bound first: it records the index buffer binding and the
        // attribute layout made below, and bareFrame then needs to bind only this one object.
        glBindVertexArray(bare.vertexArray);
        glGenBuffers(2, bare.buffers);
        glBindBuffer(GL_ARRAY_BUFFER, bare.buffers[0]);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(platform::gfx::Vertex)),
                     mesh.vertices().data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, bare.buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                     indices.data(), GL_STATIC_DRAW);
        // Each pointer takes its data from the GL_ARRAY_BUFFER bound at this moment. The position
        // starts at byte 0 of a Vertex and the normal at byte 12, after three floats; the stride
        // skips whatever follows.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(platform::gfx::Vertex), nullptr);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(platform::gfx::Vertex),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(1);
        // Unbound so that later buffer bindings do not change this mesh's recorded state.
        glBindVertexArray(0);
        meshes.push_back(bare);
    }

    void bareFrame() {
        // The target, viewport and depth state are set every frame, so the loop does not depend on
        // what earlier drawing left behind.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 800, 600);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        // Both sides of each triangle are drawn, whatever its winding.
        glDisable(GL_CULL_FACE);
        glUseProgram(program);
        for (const BareMesh& mesh : meshes) {
            // Row-vector matrices read by GL as column-major are the column-vector transform.
            const platform::gfx::Matrix all = mesh.world * viewProjection;
            glUniformMatrix4fv(transform, 1, GL_FALSE, &all.m[0][0]);
            glBindVertexArray(mesh.vertexArray);
            glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr);
        }
        glBindVertexArray(0);
        // The swap lies inside the timed loop, so any wait it makes counts as part of the bare
        // frame.
        screen->host().swapBuffers();
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlasts the game
    // objects that were started from it.
    platform::fs::TemporaryFolder install {
        (std::filesystem::temp_directory_path() / "dedu-arena-bench-").string()};
    std::unique_ptr<GlobalControl> root;
    std::unique_ptr<CacheLevel> cache;
    std::unique_ptr<ArenaQuickStart> owner;
    std::unique_ptr<IdleLoop> idle;
    GameWnd* screen {nullptr};
    long levelKiB {0};
    std::unique_ptr<TerrainDisplayer> ground;
    std::vector<BareMesh> meshes;
    platform::gfx::Matrix viewProjection;
    GLuint program {0};
    GLint transform {-1};
};

// Built on the first call, which main makes after wx is up, because the constructor uses wxTheApp.
// The benchmarks then find it ready and do not time the loading.
ArenaBench& arenaBench() {
    static ArenaBench instance;
    return instance;
}

void BM_GameFrame(benchmark::State& state) {
    ArenaBench& bench = arenaBench();
    for (auto _ : state) {
        if (!bench.idle->gameIdlePass()) {
            state.SkipWithError("the game ended");
            // The library requires leaving the timed loop once SkipWithError has been called in
            // it.
            return;
        }
    }
}

void BM_BareFrame(benchmark::State& state) {
    ArenaBench& bench = arenaBench();
    // The scene is taken only once, so the repetitions all draw the same meshes at the same poses.
    if (bench.meshes.empty()) {
        bench.takeScene();
    }
    if (!bench.screen->host().makeCurrent()) {
        state.SkipWithError("no context");
        return;
    }
    for (auto _ : state) {
        bench.bareFrame();
    }
    double triangles = 0;
    for (const BareMesh& mesh : bench.meshes) {
        // Three indices make a triangle: a mesh of 36 indices adds 12.
        triangles += mesh.indexCount / 3;
    }
    state.counters["meshes"] = static_cast<double>(bench.meshes.size());
    state.counters["triangles"] = triangles;
    state.counters["game polygons"] = bench.owner->game()->getPolygonCount();
}
// Registered first, so by default its scene is taken just after the warm-up passes, before the
// game benchmark moves the ships on. The ratio looks runs up by bare function name, without the
// iteration and repetition suffixes these settings add to the printed names.
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMillisecond)->Iterations(framesPerRun)->Repetitions(3);
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond)->Iterations(framesPerRun)->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    ::setenv("GDK_BACKEND", "x11", 1);
    // wx gets an argument list of its own, so the benchmark flags in argv reach runWithRatio
    // untouched.
    int wxArgc = 1;
    char name[] = "bench_arena_frame";
    char* wxArgv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
        return 1;
    }
    wxInitAllImageHandlers();
    // This call builds the whole game, so it must come after wx has started and its image handlers
    // are in place.
    std::printf("level memory: %ld KiB\n", arenaBench().levelKiB);
    // Flushed now so that the line is not lost if a later step aborts.
    std::fflush(stdout);
    const int result = bench::runWithRatio(argc, argv, "BM_GameFrame", "BM_BareFrame", "frame/bare");
    // The bench is a static object that would otherwise last until after main. The owner was built
    // on a reference to root, so it has to go first.
    arenaBench().owner.reset();
    arenaBench().root.reset();
    return result;
}
