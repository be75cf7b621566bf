/*
 * Sweeps the missile's path for hits instead of testing single positions. The base class moves the
 * missile; once OwnerSetEv has started the check timer, each check takes the segment from
 * _checkStart to the current position, offers the world's entities to testEntity and then moves
 * _checkStart up, so consecutive segments join without a gap. Hits are not applied here: they are
 * queued on the game as MissileHitEv, as is the timed removal that the constructor schedules. The
 * missile and its owner are known to these events and checks by name.
 */
#include "arena_mechanics/motion/MMissleMotion.h"

#include "arena/game/VGGame.h"
#include "arena/parts/EntityGraphic.h"
#include "arena/parts/EntityWeapon.h"
#include "arena/world/Entity.h"
#include "arena/world/SpaceManager.h"
#include "arena_mechanics/collision/CollisionManager.h"
#include "arena_mechanics/weapons/WeaponManager.h"
#include "core/events/GameEvents.h"
#include "core/runtime/Clock.h"
#include "core/settings/Log.h"
#include "engine/CollisionBody.h"

#include <strings.h>

namespace {

double now() {
    return theClock().time();
}

bool sameName(const std::string& a, const std::string& b) {
    return ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

} // namespace

MMissleMotion::MMissleMotion(const MotionType& motionType, std::string name, Entity& owner)
    : MMotion(motionType, owner), _name(std::move(name)) {
    if (VGGame* game = VGGame::current()) {
        // The constructor's parameter has been moved from by now, so the event must take _name. A
        // missile made at clock time 10.0 is due for removal at 12.0.
        _killTimerId = game->addTimer(std::make_unique<KillMissileEv>(_name), now() + lifetime, 0);
    }
}

MMissleMotion::~MMissleMotion() {
    traceLine("~MMissleMotion " + _name);
    // The id is still -1 when no OwnerSetEv arrived, and then there is no check to cancel.
    if (_checkTimerId != -1) {
        killTimer(_checkTimerId, true);
    }
    // The game's timer list owns the removal; it finds no missile of that name when it fires.
    _killTimerId = -1;
}

void MMissleMotion::execEvent(Event& event) {
    MMotion::execEvent(event);
    if (is<CheckMissleCollisionEv>(event)) {
        checkMissileCollision();
    } else if (is<OwnerSetEv>(event)) {
        onOwnerSetEv(static_cast<const OwnerSetEv&>(event));
    }
}

void MMissleMotion::setPose(double time, const Vec3d& position, const Vec3d& lookAt, const Vec3d& up) {
    MMotion::setPose(time, position, lookAt, up);
    // Both marks restart at the new place, otherwise the jump from the old position would be swept
    // as if the missile had flown it.
    _checkStart = _position;
    _positionPrev = _position;
}

void MMissleMotion::onOwnerSetEv(const OwnerSetEv& event) {
    _ownerPlayer = event.player;
    // Kept as a name for the later comparisons in testEntity; an event without an owner leaves it
    // empty.
    _ownerName = event.owner != nullptr ? event.owner->name() : std::string();
    _checkTimerId = addTimer(std::make_unique<CheckMissleCollisionEv>(), now(), checkPeriod);
}

void MMissleMotion::checkMissileCollision() {
    VGGame* game = VGGame::current();
    SpaceManager* world = game != nullptr ? game->world() : nullptr;
    // Returning before _checkStart moves means that the next pass with a world covers this stretch
    // too.
    if (world == nullptr) {
        return;
    }
    // The base class ignores the time and returns the position of the last pose update, so two
    // checks within one frame see the same point.
    const Vec3d p = position(now());
    const std::optional<double> arenaSize = CollisionManager::runningArenaSize();
    // The distance is measured from the origin in all three axes: with an arena size of 100, a
    // missile at (80, 0, 70) is about 106 away and counts as outside. Without a size there is no
    // such limit.
    if (arenaSize && p.length() > *arenaSize) {
        // The null entity, damage 0 and the name "-1" stand for a hit on no entity.
        game->addTimer(std::make_unique<MissileHitEv>(_name, _ownerPlayer, nullptr, 0, p, "-1", true, true),
                       0, 0);
    } else {
        if (traceEnabled()) {
            traceLine("Enter checkMissileCollision size=" + std::to_string(world->entities().size() - 1));
            traceLine("owner: " + _ownerName + " missile: " + _name);
        }
        // A missile that has not moved since the last check crosses nothing.
        if (p != _checkStart) {
            for (const std::unique_ptr<Entity>& entity : world->entities()) {
                // Empty slots are skipped, and the first entity in list order that reports a hit
                // ends the loop, so a pass queues at most one hit.
                if (entity && testEntity(*entity, p)) {
                    break;
                }
            }
        }
    }
    traceLine("checkMissileCollision end");
    _checkStart = p;
    _positionPrev = p;
}

bool MMissleMotion::testEntity(Entity& entity, const Vec3d& p) {
    switch (entity.category()) {
    case EntityCategory::MISSILE:
    case EntityCategory::TEXTENTITY:
    case EntityCategory::WEAPON:
    case EntityCategory::WEAPONDISPLAY:
        return false;
    default:
        break;
    }
    // Names are compared without regard to case, so the shooter is passed over even if the two
    // spellings differ in it.
    if (sameName(entity.name(), _ownerName) || entity.isMissileOrWeapon() || !entity.collidable()) {
        return false;
    }
    EntityGraphic* graphic = entity.graphic();
    CollisionBody* body = graphic != nullptr ? graphic->collisionBody() : nullptr;
    if (body == nullptr) {
        return false;
    }
    // A short step must come near the footprint's centre to be worth the exact test.
    const double r = graphic->radius();
    // Compares squares: with r = 2, steps up to 4 long qualify. With the centre at x = 0, a step
    // from -5 to -3 ends 3 away and has its middle 4 away, so it is dropped. A longer step, say -5
    // to 5, could jump right across the footprint and goes straight to the exact test.
    if (p.subtract(_checkStart).lengthSquared() <= 4 * r * r) {
        Vec3d centre = body->corner(0).add(body->corner(2)).scale(0.5);
        centre.y = p.y;
        const Vec3d middle = _checkStart.add(p).scale(0.5);
        if (p.distance(centre) > r && middle.distance(centre) > r) {
            return false;
        }
    }
    Vec3d first;
    Vec3d second;
    const int crossings = body->segmentHit(_checkStart, p, first, second);
    if (crossings == 0) {
        return false;
    }
    const WeaponManager* weapons = WeaponManager::current();
    // Without a weapon manager the hit is still reported, with damage 0.
    const int damage = weapons != nullptr ? weapons->weaponInfo(_owner->getWeaponId()).damage : 0;
    const EntityWeapon* weapon = entity.weapon();
    const EntityMotion* motion = entity.motion();
    const Vec3d entityPosition = motion != nullptr ? motion->position(now()) : entity.startPosition();
    Vec3d hitPoint;
    bool crossingHit = false;
    // A released pod, or an entity with shield power left, is hit where the missile is now and not
    // where its outline was crossed.
    if ((entity.is(EntityCategory::POD) && entity.released()) ||
        (weapon != nullptr && weapon->shieldPower() != 0 && first != entityPosition)) {
        hitPoint = p;
    } else if (entity.name().rfind("ETP_Mine", 0) == 0 && entity.type() == "WEAPON" &&
               entity.graphicTypeId() == "GT_Mine" && _owner->ownerKind() == 1) {
        // A reverse search from position 0 can match only at the start, so the mine's name is
        // tested as a prefix.
        hitPoint = p;
    } else {
        crossingHit = true;
        hitPoint = first;
        // With two crossings the one nearer the segment's start is where the missile entered: at
        // distances 6 and 4 the second is taken.
        if (crossings == 2 && second.distance(_checkStart) < first.distance(_checkStart)) {
            hitPoint = second;
        }
        traceLine("MissileHit start. ettId=" + entity.name());
    }
    // Needs no null test, because checkMissileCollision returns early when there is no game.
    VGGame* game = VGGame::current();
    auto hit = std::make_unique<MissileHitEv>(_name, _ownerPlayer, &entity, damage, hitPoint, entity.name(),
                                              true, true);
    // The tutorial hears at once of a hit on a pod that is not released, from a copy that goes no
    // further than the tutorial: the queued event alone reaches the receivers, and the world
    // removes this missile when it applies the hit.
    MissileHitEv copy = *hit;
    copy.setHopBudget(-1);
    // The move empties hit, so the copy has to be taken before this.
    game->addTimer(std::move(hit), 0, 0);
    EventTarget* tutorial = game->tutorialGamePart();
    if (crossingHit && tutorial != nullptr && entity.is(EntityCategory::POD) &&
        _ownerName.find("Server") == std::string::npos) {
        tutorial->execEvent(copy);
    }
    return true;
}
