#pragma once
// Keeps the effects asked for, in order, and which of them were stopped with the entity they
// followed: the world's tests check what the game starts, not how it looks.

#include "arena/parts/ParticleEffects.h"
#include "arena/world/Entity.h"

#include <string>
#include <vector>

class RecordingParticleEffects : public ParticleEffects {
public:
    struct Spawned {
        int effect {0};
        Vec3d position;
        // The followed entity's name; empty when unattached.
        std::string follows;
        bool running {true};
    };

    int spawn(int effect, const Vec3d& position, Entity* follow) override {
        m_spawned.push_back({effect, position, follow != nullptr ? follow->name() : std::string(), true});
        return static_cast<int>(m_spawned.size()) - 1;
    }
    void stopSystemsOf(const Entity& entity) override {
        for (Spawned& system : m_spawned) {
            if (system.running && !system.follows.empty() && system.follows == entity.name()) {
                system.running = false;
            }
        }
    }

    const std::vector<Spawned>& spawned() const { return m_spawned; }

private:
    std::vector<Spawned> m_spawned;
};
