/*
 * Records each forgotten bonus by name, so the list outlives the entity.
 */
#include "arena/standin/StandInBonusManager.h"

#include "arena/world/Entity.h"

void StandInBonusManager::forgetBonus(const Entity& bonus) {
    m_forgotten.push_back(bonus.name());
}
