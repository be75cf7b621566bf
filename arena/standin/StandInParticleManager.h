#pragma once
// Stands in for the presentation's ParticleManager: keeps the effects asked for and stops those
// that follow a removed entity.

#include "arena/parts/ParticleEffects.h"

#include <string>
#include <vector>

class StandInParticleManager : public ParticleEffects {
public:
    struct Spawned {
        int effect {0};
        Vec3d position;
        // The followed entity's name; empty when unattached. Cleared when it is stopped.
        std::string follows;
        bool running {true};
    };

    int spawn(int effect, const Vec3d& position, Entity* follow) override;
    void stopSystemsOf(const Entity& entity) override;

    const std::vector<Spawned>& spawned() const { return m_spawned; }

private:
    std::vector<Spawned> m_spawned;
};
