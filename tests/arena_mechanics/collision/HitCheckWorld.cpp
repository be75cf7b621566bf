/*
 * Builds a game in which hit checkers run against box footprints, and records both ways a hit is
 * reported. Setup writes the weapon and level tables, caches the level and remakes the game with
 * one recorder in the collision manager's place and another below the weapon manager. A test then
 * places its targets and ammunition, calls fire to start the checks, and moves time on with frame
 * for the whole game or checksAt for one shot. Keeping these two apart lets a test see a hit
 * before the world acts on it.
 */
#include "HitCheckWorld.h"

#include "arena/parts/EntityGraphic.h"
#include "arena/parts/EntityMotion.h"
#include "arena/parts/ShockBeamAim.h"
#include "arena/parts/WeaponCatalogue.h"
#include "arena_mechanics/ArenaMechanics.h"
#include "arena_mechanics/BoxGraphic.h"
#include "arena_mechanics/ShieldWeapon.h"
#include "arena_mechanics/collision/MCollision.h"
#include "core/events/GameEvents.h"
#include "core/runtime/Clock.h"
#include "engine/CollisionBody.h"

namespace {

// The shock's beam: a box graphic that records where it is aimed.
class BeamGraphic : public BoxGraphic, public ShockBeamAim {
public:
    using BoxGraphic::BoxGraphic;

    // Both kinds of aim share the same fields, so kind has to be read first: second is a point for
    // Endpoints but a direction for Ray, and up is left empty for Endpoints.
    void setEndpoints(const Vec3d& from, const Vec3d& to) override {
        aims.push_back({BeamAim::Kind::Endpoints, from, to, {}});
    }
    void setFromRay(const Vec3d& origin, const Vec3d& direction, const Vec3d& up) override {
        aims.push_back({BeamAim::Kind::Ray, origin, direction, up});
    }

    std::vector<BeamAim> aims;
};

} // namespace

// Just the MissileHit part of either event is copied, with the clock's time of arrival. A weapon
// type of -1 marks a hit that came as a MissileHitEv.
void HitRecorder::execEvent(Event& event) {
    if (event.getId() == MissileHitEv::id) {
        hits.push_back({static_cast<const MissileHitEv&>(event), theClock().time(), -1});
    } else if (event.getId() == WeaponHitEv::id) {
        const auto& hit = static_cast<const WeaponHitEv&>(event);
        hits.push_back({hit, theClock().time(), hit.weaponType});
    }
    EventTarget::execEvent(event);
}

void HitCheckWorld::SetUp() {
    // shockDamage() and shockTtl() are virtual; calling them from SetUp rather than from a
    // constructor lets a derived fixture's values reach the table.
    const struct {
        const char* name;
        std::string damage;
        std::string ttl;
    } rows[] = {{"WPN_HOMING_MISSILE", std::to_string(homingDamage), "5.0"},
                {"WPN_LASER_BEAM", std::to_string(laserDamage), "5.0"},
                {"WPN_MACHINE_GUN", std::to_string(gunDamage), "5.0"},
                {"WPN_ELECTRIC_SHOCK", shockDamage(), shockTtl()},
                {"WPN_SENSOR_MINE", std::to_string(mineDamage), "30.0"}};
    for (const auto& row : rows) {
        // The level loads the models a weapon row names.
        levels.add("WEAPONTYPES", {{"WeaponID", row.name},
                                   {"DisplayGraphicTypeID", "GT_ROCK"},
                                   {"AmmoGraphicTypeID", "GT_ROCK"},
                                   {"DAMAGE_HP", row.damage},
                                   {"TTL", row.ttl}});
    }
    levels.addCommonTypes();
    levels.addPlayableLevel(1);
    cache.cacheCurrentLevel(1);
    ArenaWorldFixture::SetUp();

    // The fixture's game again, made with the parts the checkers read.
    ArenaComponents parts;
    // The return type is spelled out because the branches return different pointer types. The
    // radius is independent of the footprint: a radius of 3.0 still goes with a box of half side
    // 0.5.
    parts.graphic = [this](const GraphicRequest& request) -> std::unique_ptr<EntityGraphic> {
        const auto radius = radii.find(request.entity->name());
        const double r = radius != radii.end() ? radius->second : 1.0;
        if (request.kind == GraphicRequest::Kind::ShockBeam) {
            return std::make_unique<BeamGraphic>(request.entity, boxHalfSide, r);
        }
        return std::make_unique<BoxGraphic>(request.entity, boxHalfSide, r);
    };
    parts.weapon = [](EventTarget* parent, Entity& entity, int weaponId) {
        return std::make_unique<ShieldWeapon>(parent, entity, weaponId);
    };
    parts.collisionManager = [](VGGame& owner) {
        return std::make_unique<HitRecorder>(&owner, "CollisionManager");
    };
    remakeGame(parts);
    // The game owns this recorder; the cast holds because the maker above built the collision
    // manager.
    m_missileHits = static_cast<HitRecorder*>(game->collisionManager());
    // Below the weapon manager, which passes the events it receives to its children first.
    m_weaponHits = std::make_unique<HitRecorder>(game->weaponManager(), "weapon hits");
    game->weaponManager()->addEventTarget(m_weaponHits.get());
    addPodGraphics();
}

void HitCheckWorld::TearDown() {
    // Its parent is the weapon manager, so it goes before the game does.
    m_weaponHits.reset();
    ArenaWorldFixture::TearDown();
}

void HitCheckWorld::clearHits() {
    m_missileHits->hits.clear();
    m_weaponHits->hits.clear();
}

Entity& HitCheckWorld::ship(const std::string& name, const Vec3d& position, int ownerKind) {
    Entity& made = add({.name = name,
                        .type = "SPACESHIP",
                        .graphic = "GT_Ship",
                        .motion = "MTP_DINAMIC",
                        .position = position});
    own(made, ownerKind);
    return made;
}

Entity& HitCheckWorld::pod(const std::string& name, const Vec3d& position) {
    Entity& made =
        add({.name = name, .type = "POD", .graphic = "", .motion = "MTP_POD", .position = position});
    own(made, 1);
    return made;
}

Entity& HitCheckWorld::bonus(const std::string& name, const Vec3d& position) {
    return add(
        {.name = name, .type = "BONUS", .graphic = "GT_Rock", .motion = "MTP_BONUS", .position = position});
}

Entity& HitCheckWorld::ammo(const std::string& type, const std::string& name, const Vec3d& position,
                            Entity* shooter) {
    return add({.name = name,
                .type = type,
                .graphic = type == "WPN_SENSOR_MINE" ? "GT_Mine" : "GT_Ammo",
                .motion = "MTP_MISSILE",
                .position = position,
                .parent = shooter});
}

void HitCheckWorld::fire(Entity& ammunition) {
    OwnerSetEv owner;
    owner.ownerKind = 1;
    ammunition.execEvent(owner);
}

// Call this just for ammunition that has a checker: the pointer is dereferenced before the cast
// can test the type.
MCollision& HitCheckWorld::checker(const Entity& ammunition) {
    return dynamic_cast<MCollision&>(*ammunition.hitChecker());
}

void HitCheckWorld::setShield(Entity& entity, int power) {
    dynamic_cast<ShieldWeapon&>(*entity.weapon()).power = power;
}

// The reference points into the shock's graphic, so it shows later aims too and ends with the
// shock.
const std::vector<BeamAim>& HitCheckWorld::beamAims(const Entity& shock) {
    return dynamic_cast<const BeamGraphic&>(*shock.graphic()).aims;
}

void HitCheckWorld::frame(double t) {
    at(t);
    game->fixFrameData();
    game->tick();
}

// The weapon manager's report shows up during this call, while the MissileHitEv stays queued until
// frame() runs the game's timers.
void HitCheckWorld::checksAt(Entity& ammunition, double t) {
    at(t);
    ammunition.tick();
}
