/*
 * Loads the effect definitions, textures and system slots in the constructor, then starts, steps,
 * draws and stops effects by slot number. The systems reach the clock, the textures, the lights
 * and the random numbers through one ParticleShared, which has to stay in place while they exist.
 * spawn, update and render look only at the first m_maxParticleSystems slots.
 */
#include "arena_presentation/particles/ParticleManager.h"

#include "core/settings/IniFile.h"
#include "engine/TextureManager.h"
#include "platform/gfx/Device3D.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t debugDrawingFlag = 4;

} // namespace

ParticleManager::ParticleManager(const std::string& folder, const std::string& settingsPath,
                                 ParticleShared::LightSink addLight, const ParticleClock* clock) {
    // A clock passed in is kept by pointer and must outlive its use here; the fallback is a member
    // and lives as long as the manager.
    m_shared.clock = clock != nullptr ? clock : &m_steadyClock;
    m_shared.addLight = std::move(addLight);
    m_systems.reserve(slotCount);
    for (int i = 0; i < slotCount; ++i) {
        m_systems.push_back(std::make_unique<ParticleSystem>(m_shared));
    }
    std::string base = folder;
    // File names are appended directly, so the separator must be there; an empty folder stays
    // empty.
    if (!base.empty() && base.back() != '\\' && base.back() != '/') {
        base += '\\';
    }
    m_textures = std::make_unique<TextureManager>(base);
    for (int i = 0; i < textureCount; ++i) {
        m_textures->addTexture("particle" + std::to_string(i) + ".bmp");
    }
    m_shared.textures = m_textures.get();
    for (int id = 0; id < particleEffectCount; ++id) {
        m_definitions[static_cast<std::size_t>(id)] =
            readParticleEffect(base + std::string(particleEffectFiles[static_cast<std::size_t>(id)]));
    }
    // A setting of 40 gives 32, 20.9 gives 20, and -3 gives 0, with which spawn starts nothing. A
    // value that is not finite gives 16; it is tested first because converting NaN to int is
    // undefined.
    const double setting =
        IniFile(settingsPath).readFloat("Main settings", "maxParticleSystems", defaultMaxParticleSystems);
    // Only the 32 slots exist, whatever the setting asks for.
    m_maxParticleSystems = std::isfinite(setting)
                               ? static_cast<int>(std::clamp(std::trunc(setting), 0.0, double(slotCount)))
                               : defaultMaxParticleSystems;
}

ParticleManager::~ParticleManager() = default;

int ParticleManager::spawn(int effectId, const Vec3d& position, Entity* follow) {
    if (effectId < 0 || effectId >= particleEffectCount) {
        return -1;
    }
    // The lowest free slot is taken, so numbers are reused: a slot number kept after its effect
    // ended may name another effect.
    for (int slot = 0; slot < m_maxParticleSystems; ++slot) {
        ParticleSystem& system = *m_systems[static_cast<std::size_t>(slot)];
        if (system.free()) {
            system.start(effectId, position, follow, m_definitions[static_cast<std::size_t>(effectId)]);
            return slot;
        }
    }
    return -1;
}

void ParticleManager::stopSystem(int slot) {
    if (slot >= 0 && slot < m_maxParticleSystems) {
        // The dying effect goes on following its entity; the slot is freed once its last particle
        // is gone.
        m_systems[static_cast<std::size_t>(slot)]->stop(false);
    }
}

void ParticleManager::stopSystemsOf(const Entity& entity) {
    for (int slot = 0; slot < m_maxParticleSystems; ++slot) {
        ParticleSystem& system = *m_systems[static_cast<std::size_t>(slot)];
        if (!system.free() && system.follows(entity)) {
            system.stop(true);
        }
    }
}

void ParticleManager::update() {
    for (int slot = 0; slot < m_maxParticleSystems; ++slot) {
        m_systems[static_cast<std::size_t>(slot)]->step();
    }
}

void ParticleManager::render(platform::gfx::Device3D& device, const ParticleCamera& camera,
                             std::uint32_t renderFlags) {
    using platform::gfx::RenderState;
    namespace gfx = platform::gfx;
    // The particles are given in world space.
    const gfx::Matrix world = device.getTransform(gfx::TransformState::World);
    device.setTransform(gfx::TransformState::World, gfx::Matrix::identity());
    // Additive blending gives the same sum in any order, so depth writes are off: a near particle
    // must not hide one drawn after it.
    device.setRenderState(RenderState::ZWriteEnable, 0);
    device.setRenderState(RenderState::AlphaBlendEnable, 1);
    device.setRenderState(RenderState::SrcBlend, gfx::Blend::One);
    device.setRenderState(RenderState::DestBlend, gfx::Blend::One);
    device.setRenderState(RenderState::CullMode, gfx::Cull::None);
    for (int slot = 0; slot < m_maxParticleSystems; ++slot) {
        m_systems[static_cast<std::size_t>(slot)]->render(device, camera);
    }
    // These are fixed values, not the states found on entry; of the state changed here, only the
    // world matrix is saved and put back.
    device.setTexture(0, nullptr);
    device.setRenderState(RenderState::CullMode, gfx::Cull::CounterClockwise);
    device.setRenderState(RenderState::AlphaBlendEnable, 0);
    device.setRenderState(RenderState::SrcBlend, gfx::Blend::One);
    device.setRenderState(RenderState::DestBlend, gfx::Blend::Zero);
    device.setRenderState(RenderState::ZWriteEnable, 1);
    // Drawn after the blending is reset, because black lines would add nothing, and before the old
    // world matrix returns, because the corners are in world space.
    if ((renderFlags & debugDrawingFlag) != 0) {
        for (int slot = 0; slot < m_maxParticleSystems; ++slot) {
            m_systems[static_cast<std::size_t>(slot)]->drawFootprint(device);
        }
    }
    device.setTransform(gfx::TransformState::World, world);
}

void ParticleManager::releaseTextures() {
    // Cleared first, so that systems, which test this pointer for null, do not reach the destroyed
    // textures.
    m_shared.textures = nullptr;
    m_textures.reset();
}
