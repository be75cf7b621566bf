/*
 * Constructing a missile hit can show its particle effect at once, before delivery, while a
 * control loop event acts when executed.
 */
#include "core/events/MechanicsEvents.h"

#include "core/events/Maneuver.h"
#include "core/runtime/Clock.h"
#include "core/runtime/GameRegistry.h"

MissileHitEv::MissileHitEv(std::string aMissileName, Player* aPlayer, Entity* aHitEntity, int aDamage,
                           const Vec3d& aHitPoint, std::string aHitEntityName, bool hitEffect,
                           bool aRemoveMissile)
    : MissileHit {std::move(aMissileName),   aPlayer,        aHitEntity, aDamage, aHitPoint,
                  std::move(aHitEntityName), aRemoveMissile, false} {
    if (!hitEffect) {
        return;
    }
    // The slot index is of no use here; a busy particle system simply shows no effect.
    if (GameRegistry* game = runningGame()) {
        // A hit at (3, 7, 5) shows its effect at (3, 1, 5); the event keeps height 7.
        game->spawnParticle(hitParticleEffect, Vec3d(aHitPoint.x, hitParticleHeight, aHitPoint.z), nullptr);
    }
}

void ControlLoopEv::execute() {
    if (maneuver != nullptr) {
        // The time is read at execution, so a delayed event steps with the current time.
        maneuver->controlStep(theClock().time());
    }
}
