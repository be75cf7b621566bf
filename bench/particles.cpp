// Sixteen effects of 256 live particles each, stepped once and drawn once a frame through the
// particle manager on an 800×600 off-screen device, against the same 4096 camera-facing quads
// prepared once and drawn in one call with the same additive states. Both sides wait for the GPU
// at the end of each frame. The last line is "particles/bare ratio: X".

#include "BenchRatio.h"

#include "arena_presentation/particles/ParticleClock.h"
#include "arena_presentation/particles/ParticleManager.h"
#include "platform/TemporaryFolder.h"
#include "platform/gfx/Device3D.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace gfx = platform::gfx;

constexpr int width = 800;
constexpr int height = 600;
constexpr int systemCount = 16;
constexpr int particlesPerSystem = 256;
// Effect 20 reads Test_FX.txt.
constexpr int effectId = 20;

// Counts microseconds; the bench moves it on by hand.
class ManualClock : public ParticleClock {
public:
    std::int64_t counter() const override { return m_now; }
    std::int64_t frequency() const override { return 1'000'000; }
    // One simulation step's worth of time, a hair more so that the backlog passes 1.0 each frame.
    void advanceStep() { m_now += static_cast<std::int64_t>(1'000'000.0 / 45.0 + 0.5) + 1; }

private:
    std::int64_t m_now {1'000'000};
};

// The burst gives MAX_PARTICLES − 1 = 255 at start; ADD_FREQ 1 adds the 256th at the first step and
// then finds the system full every step. Nothing moves or fades, so every frame draws all 256.
constexpr const char* effectFile = "INITIAL_PARTICLES = 1\n"
                                   "MAX_PARTICLES = 256\n"
                                   "ADD_FREQ = 1\n"
                                   "SYSTEM_LIFE = -1\n"
                                   "PARTICLE_LIFE = 2000000000\n"
                                   "POS_POS_MIN = -3 -3 -3\n"
                                   "POS_POS_MAX = 3 3 3\n"
                                   "COL_POS_MIN = 20 10 5\n"
                                   "COL_POS_MAX = 40 30 20\n"
                                   "SIZ_POS_MIN = 0.3\n"
                                   "SIZ_POS_MAX = 0.5\n";

// The camera at the origin looking along +z; the view transform stays the identity.
const ParticleCamera camera {Vec3d(0, 0, 0), Vec3d(0, 0, 1), Vec3d(0, 1, 0)};

// A 4 × 4 grid of effects 60 ahead, well inside the view.
Vec3d systemPosition(int i) {
    return {(i % 4) * 10.0 - 15.0, (i / 4) * 8.0 - 12.0, 60.0};
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::unique_ptr<gfx::Device3D> makeDevice(benchmark::State& state) {
    auto device = gfx::Device3D::create(width, height);
    if (!device) {
        state.SkipWithError(("no device: " + gfx::Device3D::lastCreateError()).c_str());
        return nullptr;
    }
    device->setTransform(gfx::TransformState::Projection,
                         gfx::Matrix::perspective(0.7853982f, float(height) / float(width), 0.5f, 900.0f));
    device->clear(gfx::clearTarget | gfx::clearZBuffer, 0xFF000000U, 1.0f);
    return device;
}

// The sixteen running effects on a clock of their own, stepped until every system holds 256.
struct ParticleScene {
    ParticleScene() : folder((std::filesystem::temp_directory_path() / "bench_particles_").string()) {
        const std::filesystem::path base(folder.path());
        writeText(base / "Test_FX.txt", effectFile);
        writeText(base / "WUBNovaWar.ini", "[Main settings]\r\nmaxParticleSystems=16\r\n");
        manager.emplace(folder.path(), (base / "WUBNovaWar.ini").string(), nullptr, &clock);
        for (int i = 0; i < systemCount; ++i) {
            manager->spawn(effectId, systemPosition(i), nullptr);
        }
        clock.advanceStep();
        manager->update();
    }

    // Whether every used slot runs the effect with all its particles.
    bool full() const {
        if (manager->maxParticleSystems() != systemCount) {
            return false;
        }
        for (int slot = 0; slot < systemCount; ++slot) {
            if (manager->system(slot).free() || manager->system(slot).count() != particlesPerSystem) {
                return false;
            }
        }
        return true;
    }

    platform::fs::TemporaryFolder folder;
    ManualClock clock;
    std::optional<ParticleManager> manager;
};

// The manager's quad for a particle: its half sides as the viewer sees them, two triangles.
void appendQuad(std::vector<gfx::LVertex>& vertices, const Particle& p) {
    const Vec3d v = p.position.subtract(camera.position).normalized();
    const Vec3d up = camera.up.scale(p.size);
    const Vec3d right = camera.up.cross(v).normalized().scale(p.size);
    const auto byte = [](double c) {
        return static_cast<std::uint32_t>(std::clamp(static_cast<int>(c), 0, 255));
    };
    const gfx::Argb colour =
        0xFF000000U | (byte(p.colour.x) << 16) | (byte(p.colour.y) << 8) | byte(p.colour.z);
    const auto corner = [&](const Vec3d& at, float u, float t) {
        return gfx::LVertex {static_cast<float>(at.x),
                             static_cast<float>(at.y),
                             static_cast<float>(at.z),
                             0,
                             colour,
                             0xFF000000U,
                             u,
                             t};
    };
    const gfx::LVertex q0 = corner(p.position.add(up).subtract(right), 0, 0);
    const gfx::LVertex q1 = corner(p.position.add(up).add(right), 1, 0);
    const gfx::LVertex q2 = corner(p.position.subtract(up).subtract(right), 0, 1);
    const gfx::LVertex q3 = corner(p.position.subtract(up).add(right), 1, 1);
    vertices.insert(vertices.end(), {q0, q1, q2, q1, q3, q2});
}

void BM_Particles(benchmark::State& state) {
    auto device = makeDevice(state);
    if (!device) {
        return;
    }
    ParticleScene scene;
    if (!scene.full()) {
        state.SkipWithError("the effects did not reach 256 particles each");
        return;
    }
    ParticleManager& manager = *scene.manager;
    for (auto _ : state) {
        scene.clock.advanceStep();
        manager.update();
        if (!device->beginScene()) {
            state.SkipWithError("beginScene failed");
            break;
        }
        manager.render(*device, camera, 0);
        device->endScene();
        glFinish();
    }
    int drawn = 0;
    for (int slot = 0; slot < systemCount; ++slot) {
        drawn +=
            manager.system(slot).lastDrawn() && manager.system(slot).count() == particlesPerSystem ? 1 : 0;
    }
    if (drawn != systemCount) {
        state.SkipWithError("not every effect drew all its particles");
    }
    state.counters["quads"] = drawn * particlesPerSystem;
}

void BM_Bare(benchmark::State& state) {
    auto device = makeDevice(state);
    if (!device) {
        return;
    }
    std::vector<gfx::LVertex> vertices;
    {
        const ParticleScene scene;
        if (!scene.full()) {
            state.SkipWithError("the effects did not reach 256 particles each");
            return;
        }
        vertices.reserve(std::size_t {systemCount} * particlesPerSystem * 6);
        for (int slot = 0; slot < systemCount; ++slot) {
            const ParticleSystem& system = scene.manager->system(slot);
            for (int i = 0; i < system.count(); ++i) {
                appendQuad(vertices, system.particle(i));
            }
        }
    }
    // The states the manager draws with: world space, additive, no depth writes, no culling, no texture.
    device->setTransform(gfx::TransformState::World, gfx::Matrix::identity());
    device->setRenderState(gfx::RenderState::ZWriteEnable, 0);
    device->setRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    device->setRenderState(gfx::RenderState::SrcBlend, gfx::Blend::One);
    device->setRenderState(gfx::RenderState::DestBlend, gfx::Blend::One);
    device->setRenderState(gfx::RenderState::CullMode, gfx::Cull::None);
    device->setTexture(0, nullptr);
    for (auto _ : state) {
        if (!device->beginScene()) {
            state.SkipWithError("beginScene failed");
            break;
        }
        device->drawPrimitive(gfx::PrimitiveType::TriangleList, vertices.data(),
                              static_cast<int>(vertices.size()));
        device->endScene();
        glFinish();
    }
    state.counters["quads"] = static_cast<double>(vertices.size() / 6);
}

BENCHMARK(BM_Particles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bare)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatio(argc, argv, "BM_Particles", "BM_Bare", "particles/bare");
}
