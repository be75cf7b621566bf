#pragma once
// What the weapon part does through the running game: the clock, events for a target's next
// tick, sounds, particle effects started and stopped, game timers cancelled, entities by name.

#include "arena/game/VGGame.h"
#include "arena/parts/EntityMotion.h"
#include "arena/parts/ParticleEffects.h"
#include "arena/world/Entity.h"
#include "arena/world/SpaceManager.h"
#include "core/events/PresentationEvents.h"
#include "core/runtime/Clock.h"

#include <memory>
#include <string>

namespace weapon_actions {

inline double now() {
    return theClock().time();
}

inline void postNextTick(EventTarget* target, std::unique_ptr<Event> event) {
    if (target != nullptr) {
        target->addTimer(std::move(event), 0.0, 0.0);
    }
}

inline void postSound(int kind) {
    if (VGGame* game = VGGame::current()) {
        postNextTick(game->soundManager(), std::make_unique<SoundEv>(kind));
    }
}

inline Vec3d positionNow(const Entity& entity) {
    return entity.motion() != nullptr ? entity.motion()->position(now()) : entity.startPosition();
}

// The effect's slot, following the entity; -1 when none could start.
inline int startEffect(int effect, Entity& follow) {
    VGGame* game = VGGame::current();
    return game != nullptr ? game->spawnParticle(effect, positionNow(follow), &follow) : -1;
}

inline void stopEffect(int& slot) {
    if (slot >= 0) {
        if (ParticleEffects* effects = ParticleEffects::current()) {
            effects->stopSystem(slot);
        }
    }
    slot = -1;
}

inline void killGameTimer(int& id) {
    if (id >= 0) {
        if (VGGame* game = VGGame::current()) {
            game->killTimer(id, true);
        }
    }
    id = -1;
}

inline Entity* entityNamed(const std::string& name) {
    VGGame* game = VGGame::current();
    SpaceManager* world = game != nullptr ? game->world() : nullptr;
    return world != nullptr ? world->getEntityByName(name) : nullptr;
}

} // namespace weapon_actions
