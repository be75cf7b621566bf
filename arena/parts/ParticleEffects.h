#pragma once
// What the arena core asks of the particle manager: effects started at a position, following an
// entity or none, and stopped with the entity they follow. One exists while a game runs.

#include "core/math/Vec3d.h"

#include <cstdint>

class Entity;
namespace platform::gfx {
class Device3D;
}

// Where the effects are seen from.
struct ParticleCamera {
    Vec3d position;
    Vec3d direction;
    Vec3d up {0, 1, 0};
};

class ParticleEffects {
public:
    ParticleEffects() = default;
    ParticleEffects(const ParticleEffects&) = delete;
    ParticleEffects& operator=(const ParticleEffects&) = delete;
    virtual ~ParticleEffects() = default;

    // The system's slot, or -1 when none is free.
    virtual int spawn(int effect, const Vec3d& position, Entity* follow) = 0;
    virtual int spawnUnattached(int effect, const Vec3d& position) {
        return spawn(effect, position, nullptr);
    }
    virtual void stopSystemsOf(const Entity& entity) = 0;
    // Ends the effect in a slot: it emits no more and goes when its particles have died.
    virtual void stopSystem(int /*slot*/) {}
    virtual void update() {}
    // Draws the running effects after the entities; render flag 4 adds their footprints.
    virtual void render(platform::gfx::Device3D& /*device*/, const ParticleCamera& /*camera*/,
                        std::uint32_t /*renderFlags*/) {}
    virtual void releaseTextures() {}

    // The one of the running game, or nullptr; set by the game that makes it.
    static ParticleEffects* current();
    static void setCurrent(ParticleEffects* effects);
};
