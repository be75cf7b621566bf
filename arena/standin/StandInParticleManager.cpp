/*
 * Appends a record for each effect and removes none, so a slot is the record's index and stays
 * valid; the first is 0.
 */
#include "arena/standin/StandInParticleManager.h"

#include "arena/world/Entity.h"

int StandInParticleManager::spawn(int effect, const Vec3d& position, Entity* follow) {
    m_spawned.push_back({effect, position, follow != nullptr ? follow->name() : std::string(), true});
    return static_cast<int>(m_spawned.size()) - 1;
}

void StandInParticleManager::stopSystemsOf(const Entity& entity) {
    for (Spawned& system : m_spawned) {
        // Unattached effects have an empty name and must not match.
        if (system.running && !system.follows.empty() && system.follows == entity.name()) {
            system.running = false;
        }
    }
}
