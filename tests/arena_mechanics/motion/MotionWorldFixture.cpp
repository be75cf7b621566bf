/*
 * Builds a game world in which missile hits can be staged and then read back. SetUp fills the
 * level tables and caches level 1 before the base fixture runs, then makes the game again with its
 * own factories for graphics, weapons and the collision manager. The accessors cast to the types
 * those factories produce, so they depend on SetUp having finished.
 */
#include "MotionWorldFixture.h"

#include "arena_mechanics/BoxGraphic.h"
#include "arena_mechanics/ShieldWeapon.h"

#include "arena/parts/EntityGraphic.h"
#include "arena/parts/EntityMotion.h"
#include "arena_mechanics/ArenaMechanics.h"
#include "core/runtime/Clock.h"
#include "engine/CollisionBody.h"

#include <cmath>

void HitLog::execEvent(Event& event) {
    // The id check is what makes the downcast valid. The hit is stored by value, so the log
    // outlasts the event.
    if (event.getId() == MissileHitEv::id) {
        hits.push_back(static_cast<const MissileHitEv&>(event));
    }
    RecordingStandIn::execEvent(event);
}

void MotionWorldFixture::SetUp() {
    // The level loads the models a weapon row names.
    levels.add("WEAPONTYPES", {{"WeaponID", "WPN_DEFAULT_MISSILE"},
                               {"DisplayGraphicTypeID", "GT_ROCK"},
                               {"AmmoGraphicTypeID", "GT_ROCK"},
                               {"DAMAGE_HP", std::to_string(missileDamage)}});
    levels.addCommonTypes();
    levels.addPlayableLevel(1);
    cache.cacheCurrentLevel(1);
    ArenaWorldFixture::SetUp();

    // The fixture's game again, made with the parts the hit test reads.
    ArenaComponents parts;
    parts.graphic = [this](const GraphicRequest& request) {
        // The lookup runs when the graphic is made, so a test must fill radii before it adds the
        // entity. Without an entry, half side 2 gives 2 * sqrt(2), about 2.83.
        const auto radius = radii.find(request.entity->name());
        return std::make_unique<BoxGraphic>(request.entity, boxHalfSide,
                                            radius != radii.end() ? radius->second
                                                                  : boxHalfSide * std::sqrt(2.0));
    };
    parts.weapon = [](EventTarget* parent, Entity& entity, int weaponId) {
        return std::make_unique<ShieldWeapon>(parent, entity, weaponId);
    };
    parts.collisionManager = [](VGGame& owner) {
        return std::make_unique<HitLog>(&owner, "CollisionManager");
    };
    remakeGame(parts);
    addPodGraphics();
}

const std::vector<MissileHit>& MotionWorldFixture::hits() const {
    return static_cast<const HitLog&>(*game->collisionManager()).hits;
}

int MotionWorldFixture::bodyRequests(const Entity& entity) {
    const auto* graphic = dynamic_cast<const BoxGraphic*>(entity.graphic());
    // -1 tells a graphic of another type, or none, from a box that was asked zero times.
    return graphic != nullptr ? graphic->requests : -1;
}

void MotionWorldFixture::setShield(Entity& entity, int power) {
    // The cast to a reference throws std::bad_cast if the weapon is not a ShieldWeapon.
    dynamic_cast<ShieldWeapon&>(*entity.weapon()).power = power;
}

void MotionWorldFixture::frame(double t) {
    at(t);
    game->fixFrameData();
    game->tick();
}
