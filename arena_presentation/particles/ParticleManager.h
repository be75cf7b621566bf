#pragma once
// The running game's particle effects: the 29 effect definitions read once per game from the
// particle folder, 32 system slots of which the setting maxParticleSystems are used, and the
// eight particle textures. Effects start by id at a point, optionally following an entity.

#include "arena/parts/ParticleEffects.h"
#include "arena_presentation/particles/ParticleClock.h"
#include "arena_presentation/particles/ParticleEffectDefinition.h"
#include "arena_presentation/particles/ParticleEffectFiles.h"
#include "arena_presentation/particles/ParticleShared.h"
#include "arena_presentation/particles/ParticleSystem.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class TextureManager;

class ParticleManager : public ParticleEffects {
public:
    static constexpr int slotCount = 32;
    static constexpr int defaultMaxParticleSystems = 16;
    static constexpr int textureCount = 8;

    // folder: the game folder + "FX\Particle"; settingsPath: the game's "WUBNovaWar.ini".
    // Without a clock the effects run on the machine's steady clock.
    ParticleManager(const std::string& folder, const std::string& settingsPath,
                    ParticleShared::LightSink addLight, const ParticleClock* clock = nullptr);
    ~ParticleManager() override;

    // The slot started, or -1 for an unknown id or when every used slot is busy. An effect whose
    // file was missing starts nothing but still answers the slot it would have had.
    int spawn(int effectId, const Vec3d& position, Entity* follow) override;
    void stopSystem(int slot) override;
    void stopSystemsOf(const Entity& entity) override;
    void update() override;
    void render(platform::gfx::Device3D& device, const ParticleCamera& camera,
                std::uint32_t renderFlags) override;
    void releaseTextures() override;

    int maxParticleSystems() const { return m_maxParticleSystems; }
    const ParticleEffectDefinition& definition(int effectId) const {
        return m_definitions[static_cast<std::size_t>(effectId)];
    }
    const ParticleSystem& system(int slot) const { return *m_systems[static_cast<std::size_t>(slot)]; }
    const ParticleShared& shared() const { return m_shared; }
    TextureManager* textures() const { return m_textures.get(); }

private:
    SteadyParticleClock m_steadyClock;
    ParticleShared m_shared;
    std::unique_ptr<TextureManager> m_textures;
    std::array<ParticleEffectDefinition, particleEffectCount> m_definitions {};
    std::vector<std::unique_ptr<ParticleSystem>> m_systems;
    int m_maxParticleSystems {defaultMaxParticleSystems};
};
