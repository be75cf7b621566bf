/*
 * Keeps one global, non-owning pointer; its users test it for null.
 */
#include "arena/parts/ParticleEffects.h"

namespace {

ParticleEffects* g_current = nullptr;

} // namespace

ParticleEffects* ParticleEffects::current() {
    return g_current;
}

void ParticleEffects::setCurrent(ParticleEffects* effects) {
    g_current = effects;
}
