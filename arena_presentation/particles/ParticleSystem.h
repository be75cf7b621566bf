#pragma once
// One running particle effect in one of the manager's slots: a copy of the effect's definition,
// up to 256 particles stepped 45 times a second on real time, drawn as camera-facing quads, and
// optionally one of the six particle lights following the particles' colour.

#include "arena/parts/ParticleEffects.h"
#include "arena_presentation/particles/ParticleEffectDefinition.h"
#include "core/math/Vec3d.h"
#include "platform/gfx/GfxTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class Entity;
class TextureHolder;
struct ParticleShared;
namespace platform::gfx {
class Device3D;
}

struct Particle {
    Vec3d position;
    Vec3d velocity;
    Vec3d acceleration;
    Vec3d colour;
    Vec3d colourVelocity;
    Vec3d colourAcceleration;
    float size {0};
    float sizeVelocity {0};
    float sizeAcceleration {0};
    int life {0};
    float angle {0};
};

class ParticleSystem {
public:
    static constexpr double stepsPerSecond = 45.0;
    // A long stall runs at most this many steps' worth at once.
    static constexpr double maxBacklog = 20.0;
    // The view test: a footprint corner within about 45 degrees of the view, seen from above.
    static constexpr float viewCosine = 0.707f;

    explicit ParticleSystem(ParticleShared& shared);

    // Starts the effect when its definition is loaded; otherwise the slot stays free.
    void start(int effectId, const Vec3d& startPosition, Entity* follow,
               const ParticleEffectDefinition& definition);
    void emit();
    // Runs the simulation steps owed since the last call.
    void step();
    void moveTo(const Vec3d& point);
    void render(platform::gfx::Device3D& device, const ParticleCamera& camera);
    void drawFootprint(platform::gfx::Device3D& device) const;
    // Emits no more; ends when its particles have died. Drops the entity it followed.
    void stop(bool dropFollow);

    bool free() const { return m_free; }
    bool follows(const Entity& entity) const;
    int count() const { return m_count; }
    const Particle& particle(int i) const { return m_particles[static_cast<std::size_t>(i)]; }
    const ParticleEffectDefinition& definition() const { return m_definition; }
    int systemLife() const { return m_systemLife; }
    int lightSlot() const { return m_definition.lightSlot; }
    double backlog() const { return m_backlog; }
    const Vec3d& centre() const { return m_centre; }
    const std::array<Vec3d, 4>& footprint() const { return m_footprint; }
    // Whether the last render found the effect in view.
    bool lastDrawn() const { return m_lastDrawn; }

private:
    void simulate();
    void end();
    void rebuildFootprint();
    bool inView(const ParticleCamera& camera) const;
    void drawParticles(platform::gfx::Device3D& device, const ParticleCamera& camera);
    void updateLight();
    // The followed entity's position now, when it still exists.
    bool followedPosition(Vec3d& position);

    ParticleShared& m_shared;
    bool m_free {true};
    std::array<Particle, ParticleEffectDefinition::maxParticles> m_particles {};
    ParticleEffectDefinition m_definition;
    int m_count {0};
    int m_maxParticles {0};
    int m_systemLife {0};
    Vec3d m_centre;
    Vec3d m_boxMin;
    Vec3d m_boxMax;
    float m_emitAccumulator {0};
    double m_backlog {0};
    std::int64_t m_lastCounter {0};
    std::shared_ptr<TextureHolder> m_texture;
    Entity* m_follow {nullptr};
    std::weak_ptr<const void> m_followAlive;
    std::array<Vec3d, 4> m_footprint {};
    int m_renderCount {0};
    bool m_lastDrawn {false};
    // Two triangles a particle, filled at each draw; sized once so drawing never allocates.
    std::vector<platform::gfx::LVertex> m_vertices;
};
