/*
 * Hands out particle lights by one flag each: takeLight claims the lowest free one, and freeLight
 * ignores the -1 of a failed claim.
 */
#include "arena_presentation/particles/ParticleShared.h"

int ParticleShared::takeLight() {
    for (int k = 0; k < lightCount; ++k) {
        if (!lightInUse[static_cast<std::size_t>(k)]) {
            lightInUse[static_cast<std::size_t>(k)] = true;
            return k;
        }
    }
    return -1;
}

void ParticleShared::freeLight(int slot) {
    if (slot >= 0 && slot < lightCount) {
        lightInUse[static_cast<std::size_t>(slot)] = false;
    }
}
