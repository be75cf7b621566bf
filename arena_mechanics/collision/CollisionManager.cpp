/*
 * Runs a timed pass that pairs the arena's entities, tests each pair by footprint and by path
 * since the last pass, and lets both partners answer the contact. The pass gathers flags and
 * footprints, the collision test yields a contact and its edges, and the response backs a ship off
 * and reports its new velocity by event. Separately, two lists of inflated bodies grow as pods
 * arrive and when the run starts, and shrink when entities are removed. The start must come before
 * the first pass, since it reads the arena size and settings and sets the timer. Previous
 * positions link one pass to the next.
 */
#include "arena_mechanics/collision/CollisionManager.h"

#include "arena/game/VGGame.h"
#include "arena/level/CacheLevel.h"
#include "arena/parts/EntityGraphic.h"
#include "arena/parts/EntityMotion.h"
#include "arena/world/Entity.h"
#include "arena/world/OwnerHandler.h"
#include "arena/world/Player.h"
#include "arena/world/SpaceManager.h"
#include "arena_mechanics/motion/MMotion.h"
#include "core/catalogue/Wub.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/runtime/Clock.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"

#include <strings.h>

#include <optional>

#include <algorithm>
#include <cmath>

namespace {

// Steps of the back-off: 1/24 of a unit along the relative velocity, at most this many rounds.
constexpr double backOffStep = 1.0 / 24.0;
constexpr int backOffRounds = 100;
// However the edge lies, it leaves a body this size within so many steps.
constexpr int backOffStepsPerRound = 24 * 1000;
constexpr double bounceFactor = 1.5;
// Least speed taken off a ship's outward motion when it is sent back toward the centre, so that
// even a slow ship turns round.
constexpr double minimumPush = 25.0;
constexpr int collisionEffect = 17;
// The pass hands this over for the arena's edge, but the response recognises the edge by the
// absent partner, not by this value.
constexpr int boundaryMode = 1;
// Chosen inside the response itself when both partners are opponent ships, whatever mode the
// caller gave.
constexpr int computerShipsMode = 2;
constexpr int captureManeuver = 7;
constexpr int playerLocal = 1;
constexpr int playerOpponent = 2;

double now() {
    return theClock().time();
}

// A copy of an entity's body placed at its pose, inflated by the margin (made smaller for the
// trees, whose crowns stand wider than their trunks).
std::optional<ListedBody> inflatedCopy(Entity& owner, double margin) {
    EntityGraphic* graphic = owner.graphic();
    CollisionBody* body = graphic != nullptr ? graphic->collisionBody() : nullptr;
    if (body == nullptr) {
        return std::nullopt;
    }
    auto copy = std::make_unique<CollisionBody>(&owner, *body);
    // The search is case sensitive, and a name that begins with "tree" counts as no tree because
    // the position must be above zero. A name such as "oak_tree" changes its body by -0.4 * 4.75 =
    // -1.9 in the normal list and by -2.4 in the wide one.
    const std::size_t tree = owner.name().find("tree");
    copy->inflate(tree != std::string::npos && tree > 0 ? -0.4 * margin : margin);
    return ListedBody {std::move(copy), owner.name(), owner.lifeToken()};
}

} // namespace

// The margins must be set before any pod arrives, because a body is inflated once, when it is
// copied into a list.
CollisionManager::CollisionManager(VGGame& game) : EventTarget(&game, "CollisionManager"), _game(game) {
    traceLine("CollisionManager()");
    _bodiesWide.margin = bodiesWideMargin;
    _bodies.margin = bodiesMargin;
}

CollisionManager::~CollisionManager() = default;

// Gives nullptr also when the running game uses a collision manager of another class, since the
// cast then fails.
CollisionManager* CollisionManager::current() {
    VGGame* game = VGGame::current();
    return game != nullptr ? dynamic_cast<CollisionManager*>(game->collisionManager()) : nullptr;
}

std::optional<double> CollisionManager::runningArenaSize() {
    if (const CollisionManager* manager = current()) {
        return manager->arenaSize();
    }
    if (const CacheLevel* level = CacheLevel::current()) {
        return static_cast<double>(level->arenaSize());
    }
    return std::nullopt;
}

// Before the start the level is asked on every call, so a level loaded meanwhile is seen; without
// a level the size is 0.
double CollisionManager::arenaSize() const {
    if (_started) {
        return _arenaSize;
    }
    const CacheLevel* level = CacheLevel::current();
    return level != nullptr ? static_cast<double>(level->arenaSize()) : 0.0;
}

void CollisionManager::execEvent(Event& event) {
    EventTarget::execEvent(event);
    switch (static_cast<EventId>(event.getId())) {
    case EventId::StartGameRunEv:
        start();
        break;
    case EventId::ExitGameEv:
        // Zero stands for no timer, so a second exit event finds nothing to stop.
        if (_updateTimerId != 0) {
            killTimer(_updateTimerId, false);
        }
        _updateTimerId = 0;
        break;
    case EventId::UpdateCollisionEv:
        pass();
        break;
    case EventId::MissileHitEv:
        if (traceEnabled()) {
            const auto& hit = static_cast<const MissileHitEv&>(event);
            traceLine("CollisionManager::onMissileHitEv start. ett: " + hit.hitEntityName);
            traceLine("onMissileHitEv");
        }
        break;
    case EventId::RemoveEntityEv: {
        const auto& removal = static_cast<const RemoveEntityEv&>(event);
        // The event may carry the entity or just its name; the lists are searched by name, so
        // either is enough.
        onRemoveEntityEv(removal.entity != nullptr ? removal.entity->name() : removal.name);
        break;
    }
    case EventId::AddPodToBBoxListEv:
        if (Entity* pod = static_cast<const AddPodToBBoxListEv&>(event).pod) {
            onAddPodToBBoxListEv(*pod);
        }
        break;
    default:
        break;
    }
}

// Meant to run once per run: a second call would overwrite the timer id, leaving the first timer
// with no id to stop it by, and would append the fixed entities' bodies again.
void CollisionManager::start() {
    _updateTimerId = addTimer(std::make_unique<UpdateCollisionEv>(), now(), checkPeriod);
    const IniFile settings(_game.gameFolder() + "WUBNovaWar.ini");
    const CacheLevel* level = CacheLevel::current();
    _arenaSize = level != nullptr ? static_cast<double>(level->arenaSize()) : 0.0;
    _noseOnTargetCollisionCos = settings.readFloat("BrainSettings", "noseOnTargetCollisionCos", 0.9962);
    _playerEntityCollisionDistance =
        settings.readFloat("BrainSettings", "playerEntityCollisionDistance", 2.0);
    _collisionDampFactor =
        static_cast<float>(settings.readFloat("Main Settings", "collisionDampFactor", 0.1));
    // Only a value of exactly 1 turns the overlap check on. The flag is false until here, so pods
    // that arrive earlier raise the count without starting a check.
    _throwOnOverlapping = settings.readFloat("Main Settings", "throwOnoverlapping", 1.0) == 1.0;
    _started = true;
    // Pods that arrived before the run keep their place in the lists and in the count.
    SpaceManager* world = _game.world();
    // Each list gets its own copy, because the same body is inflated by a different margin in
    // each. Entities that can move are left out, as a copy does not follow its owner.
    for (BodyList* list : {&_bodiesWide, &_bodies}) {
        if (world == nullptr) {
            continue;
        }
        for (const std::unique_ptr<Entity>& entity : world->entities()) {
            if (entity && entity->motion() != nullptr && entity->motion()->isStatic()) {
                if (auto copy = inflatedCopy(*entity, list->margin)) {
                    list->bodies.push_back(std::move(*copy));
                }
            }
        }
    }
}

const BodyList& CollisionManager::listFor(const Entity& entity) const {
    return entity.enemyType() == minerEnemyType ? _bodiesWide : _bodies;
}

// Must test the same enemy type as listFor, so that the margin told to a caller is the one its
// list was built with.
double CollisionManager::bodyMargin(const Entity& entity) {
    return entity.enemyType() == minerEnemyType ? bodiesWideMargin : bodiesMargin;
}

// A pod without a body enters neither list but still counts. The overlap check runs on the pod
// that brings the count to exactly the level's threshold, not on later ones; removals do not lower
// the count.
void CollisionManager::onAddPodToBBoxListEv(Entity& pod) {
    for (BodyList* list : {&_bodies, &_bodiesWide}) {
        if (auto copy = inflatedCopy(pod, list->margin)) {
            list->bodies.push_back(std::move(*copy));
        }
    }
    ++_podsAdded;
    const CacheLevel* level = CacheLevel::current();
    if (_throwOnOverlapping && level != nullptr && _podsAdded == level->thresholdNumberOfWubs()) {
        checkOverlaps();
    }
}

// Takes out the first entry of that name in each list, ignoring case, and leaves a list without
// such an entry unchanged. Comparing the stored name works even after the owner is gone.
void CollisionManager::onRemoveEntityEv(const std::string& name) {
    for (BodyList* list : {&_bodies, &_bodiesWide}) {
        const auto found =
            std::find_if(list->bodies.begin(), list->bodies.end(), [&name](const ListedBody& listed) {
                return ::strcasecmp(listed.ownerName.c_str(), name.c_str()) == 0;
            });
        if (found != list->bodies.end()) {
            list->bodies.erase(found);
        }
    }
}

// Compares each pair of the wide list once and stops at the first overlap. Both bodies carry the
// wide margin, so a pair can be reported although the real bodies do not touch. Entries whose
// owner is gone or not collidable are passed over.
void CollisionManager::checkOverlaps() const {
    const auto& bodies = _bodiesWide.bodies;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const Entity* first = bodies[i].owner();
        if (first == nullptr || !first->collidable()) {
            continue;
        }
        for (std::size_t j = i + 1; j < bodies.size(); ++j) {
            const Entity* second = bodies[j].owner();
            if (second == nullptr || !second->collidable() ||
                !bodies[i].body->footprintOverlaps(*bodies[j].body)) {
                continue;
            }
            const std::string text = "Entities " + first->name() + " and " + second->name() +
                                     " collide. please re-arrange one of the following tables: "
                                     "LEVELENTITIES, LEVELWUBPOSITION or LEVELGATES";
            logError(text);
            traceLine(text);
            // The exception leaves through the event handler that added the last pod, so it
            // reaches whoever delivered that event.
            throw Exception(locatedError("CollisionManager", 1239, text));
        }
    }
}

CollisionManager::PairFlags CollisionManager::pairFlagsOf(const Entity& entity) {
    PairFlags flags;
    const EntityMotion* motion = entity.motion();
    flags.pairable = motion != nullptr && !entity.isMissileOrWeapon() && !entity.name().empty() &&
                     !entity.is(EntityCategory::WEAPONDISPLAY) && !entity.is(EntityCategory::TEXTENTITY) &&
                     entity.collidable();
    flags.isStatic = motion != nullptr && motion->isStatic();
    flags.ship = entity.is(EntityCategory::SPACESHIP);
    flags.bonus = entity.is(EntityCategory::BONUS);
    flags.computerShip = flags.ship && entity.ownerKind() == playerOpponent;
    // Searching backwards from position 0 matches only a name that begins with the prefix. A mine
    // must also have the weapon type.
    flags.gateOrMine = entity.name().rfind("ETP_Gate", 0) == 0 ||
                       (entity.type() == "WEAPON" && entity.name().rfind("ETP_Mine", 0) == 0);
    return flags;
}

// Reads pairable from the second entity only; the pass checks the first one itself before asking.
// Two fixed entities are never paired, and a bonus is paired with ships alone, so two bonuses
// ignore each other.
bool CollisionManager::paired(const PairFlags& a, const PairFlags& b) {
    // The computer's ships pass through the gates and through mines.
    return b.pairable && !(a.isStatic && b.isStatic) && !(a.bonus && !b.ship) && !(b.bonus && !a.ship) &&
           !(a.computerShip && b.gateOrMine) && !(b.computerShip && a.gateOrMine);
}

namespace {

// Gives nullptr both for an entity without motion and for one whose motion is of another class, so
// callers must check.
MMotion* motionOf(const Entity& entity) {
    return dynamic_cast<MMotion*>(entity.motion());
}

CollisionBody* bodyOf(const Entity& entity) {
    EntityGraphic* graphic = entity.graphic();
    return graphic != nullptr ? graphic->collisionBody() : nullptr;
}

Vec3d flat(Vec3d v) {
    v.y = 0;
    return v;
}

// Takes corners 0 and 2 as opposite ends of a diagonal: ground points (0, 0) and (4, 2) give the
// centre (2, 1).
Vec3d footprintCentre(const CollisionBody& body) {
    return flat(body.corner(0).add(body.corner(2)).scale(0.5));
}

} // namespace

// An entity without a body yields a footprint that is not known, which makes the collision test
// answer no.
CollisionManager::Footprint CollisionManager::footprintOf(const Entity& entity) {
    const CollisionBody* body = bodyOf(entity);
    if (body == nullptr) {
        return {};
    }
    return {footprintCentre(*body), entity.graphic()->radius(), true};
}

// Works the footprints out afresh. The back-off needs this form, because it moves the ship between
// tests and a stored footprint would be out of date.
bool CollisionManager::collisionTest(double t, Entity& a, Entity& b, Edge& edgeA, Edge& edgeB, Vec3d& point) {
    return collisionTest(t, a, b, footprintOf(a), footprintOf(b), edgeA, edgeB, point);
}

bool CollisionManager::collisionTest(double t, Entity& a, Entity& b, const Footprint& footprintA,
                                     const Footprint& footprintB, Edge& edgeA, Edge& edgeB, Vec3d& point) {
    const EntityMotion* motionA = a.motion();
    const EntityMotion* motionB = b.motion();
    // A known footprint implies a body, and the exact test below relies on that when it uses both
    // bodies unchecked.
    if (!footprintA.known || !footprintB.known || motionA == nullptr || motionB == nullptr) {
        return false;
    }
    const Vec3d pA = motionA->position(t);
    const Vec3d pB = motionB->position(t);
    const Vec3d& centreA = footprintA.centre;
    const Vec3d& centreB = footprintB.centre;
    const double rA = footprintA.radius;
    const double rB = footprintB.radius;
    const double r = rA + rB;
    const double d2 = centreA.subtract(centreB).lengthSquared();
    // Cheap circle test on squared lengths before the exact one: radii 2 and 3 with centres 4
    // apart give 16 < 25, so the bodies are then compared. A contact counts only if crossing
    // segments are found too.
    if (d2 < r * r) {
        CollisionBody* bodyA = bodyOf(a);
        CollisionBody* bodyB = bodyOf(b);
        if (bodyA->footprintOverlaps(*bodyB) &&
            bodyA->closestSegmentHit(*bodyB, point, edgeA.a, edgeA.b, edgeB.a, edgeB.b)) {
            return true;
        }
    }
    const Vec3d prevA = motionA->prevPosition();
    const Vec3d prevB = motionB->prevPosition();
    // The path is worth testing only when the entity went further than its own radius: with radius
    // 2, a move of 3 gives 9 > 4. A bonus is never treated as a mover.
    const auto moved = [](const Entity& e, const Vec3d& p, const Vec3d& prev, double radius) {
        return !e.is(EntityCategory::BONUS) && (p.x != prev.x || p.z != prev.z) &&
               p.subtract(prev).lengthSquared() > radius * radius;
    };
    const bool movedA = moved(a, pA, prevA, rA);
    const bool movedB = moved(b, pB, prevB, rB);
    if (!movedA && !movedB) {
        return false;
    }
    // The sum of the present and previous separations, held against twice the radii, is the
    // separation halfway, held against the radii. With r = 5, going from 6 to 8 on the same side
    // gives 14 >= 10 and ends here; going from -8 to 8 gives 0 and is examined further.
    if (d2 >= r * r && centreA.subtract(centreB).add(prevA.subtract(prevB)).lengthSquared() >= 4 * r * r) {
        return false;
    }
    // A mover that crossed the other's footprint since the last pass goes back to one radius
    // short of the crossing.
    const auto crossedBack = [t](Entity& mover, const Vec3d& p, const Vec3d& prev, double radius,
                                 const Entity& otherEntity) {
        const CollisionBody* other = bodyOf(otherEntity);
        MMotion* moving = motionOf(mover);
        const Vec3d prev0 = flat(prev);
        Vec3d first;
        Vec3d second;
        if (other == nullptr || moving == nullptr || other->rayHit(flat(p), prev0, first, second) == 0) {
            return false;
        }
        // Only a mover that came from outside crossed into the other: one leaving its footprint
        // after a bounce would be put back inside it.
        if (other->containsPoint(prev0)) {
            return false;
        }
        // A bonus, or a released pod met by a ship, is reported as touched without moving the
        // mover, since neither makes a ship bounce.
        if (otherEntity.is(EntityCategory::BONUS) ||
            (mover.is(EntityCategory::SPACESHIP) && otherEntity.is(EntityCategory::POD) &&
             otherEntity.released())) {
            return true;
        }
        MMotion& motion = *moving;
        const Vec3d back = first.add(prev0.subtract(p).normalized().scale(radius));
        motion.setPose(t, back, motion.lookAt(), Vec3d(0, 1, 0));
        // The previous position moves along with the pose; otherwise the next test would see the
        // jump back as a path and could find a crossing again.
        motion.setPrevPosition(motion.position(t));
        motion.SetVelocity(t, p.subtract(prev0));
        motion.updatePose(t);
        return true;
    };
    // If A is put back, B is not tried, so one test moves at most one of the two.
    if (movedA && crossedBack(a, pA, prevA, rA, b)) {
        return true;
    }
    return movedB && crossedBack(b, pB, prevB, rB, a);
}

// Entities are reached by index, since answers may add to the world's list while the loops run.
// Flags are gathered once at the beginning, so their count also marks which entities were present
// then.
void CollisionManager::pass() {
    SpaceManager* world = _game.world();
    if (world == nullptr) {
        return;
    }
    const double t = now();
    const auto& entities = world->entities();
    std::vector<Footprint> footprints(entities.size());
    std::vector<PairFlags> flags;
    flags.reserve(entities.size());
    for (const std::unique_ptr<Entity>& entity : entities) {
        flags.push_back(entity ? pairFlagsOf(*entity) : PairFlags {});
    }
    // Works a footprint out on first demand and again after it was marked unknown. Pair indexes
    // stay below the flags' count, which equals the initial size here, so the resize cannot
    // invalidate one reference while the other is being fetched.
    const auto footprintAt = [&](std::size_t k) -> const Footprint& {
        if (k >= footprints.size()) {
            footprints.resize(k + 1);
        }
        if (!footprints[k].known) {
            footprints[k] = footprintOf(*entities[k]);
        }
        return footprints[k];
    };
    for (std::size_t i = 0; i < entities.size(); ++i) {
        Entity* a = entities[i].get();
        if (a == nullptr || a->is(EntityCategory::WEAPONDISPLAY) || a->is(EntityCategory::TEXTENTITY) ||
            !a->collidable()) {
            continue;
        }
        // Entities that arrive during the pass are paired from the next one on.
        if (!a->isMissileOrWeapon() && i < flags.size()) {
            // Starting above i meets each pair once. The partner's previous position is still that
            // of the last pass, because it is renewed only in the partner's own turn.
            for (std::size_t j = entities.size() - 1; j > i; --j) {
                Entity* b = entities[j].get();
                if (b == nullptr || j >= flags.size() || !paired(flags[i], flags[j])) {
                    continue;
                }
                Edge edgeA;
                Edge edgeB;
                Vec3d point;
                if (!collisionTest(t, *a, *b, footprintAt(i), footprintAt(j), edgeA, edgeB, point)) {
                    continue;
                }
                // The answers may move both: their footprints are placed again when next asked for.
                footprints[i].known = false;
                footprints[j].known = false;
                // Levelling the segments keeps the back-off horizontal. A purely vertical segment
                // collapses to equal ends, which the response reads as having no edge.
                edgeA.a.y = edgeA.b.y;
                edgeB.a.y = edgeB.b.y;
                // Each side is given the other's edge and answers separately. A answers first, so
                // B's answer already sees A's new position.
                respond(t, *a, b, 0, edgeB);
                respond(t, *b, a, 0, edgeA);
                // A ship taking a bonus ends the pass for this tick.
                if ((a->is(EntityCategory::SPACESHIP) && b->is(EntityCategory::BONUS)) ||
                    (a->is(EntityCategory::BONUS) && b->is(EntityCategory::SPACESHIP))) {
                    // Returning here also skips the edge test and the renewal of previous
                    // positions for this entity and those after it, so their next path starts from
                    // an older point.
                    return;
                }
            }
        }
        MMotion* motion = motionOf(*a);
        if (motion == nullptr) {
            continue;
        }
        // The arena is a circle round the origin, so the distance from the origin alone decides.
        if (motion->isMoving() && motion->position(t).length() > _arenaSize) {
            respond(t, *a, nullptr, boundaryMode, Edge {});
        }
        // Comes after the pair tests, which need the old value to find crossings. Missiles and
        // weapons get here too, although they start no pairs.
        motion->setPrevPosition(motion->position(t));
    }
}

// Answers for A alone, so a contact between two entities needs two calls with the roles exchanged.
void CollisionManager::respond(double t, Entity& a, Entity* b, int mode, Edge edge) {
    const auto isShipOf = [](const Entity* e, int kind) {
        return e != nullptr && e->is(EntityCategory::SPACESHIP) && e->ownerKind() == kind;
    };
    if (isShipOf(&a, playerOpponent) && isShipOf(b, playerOpponent)) {
        mode = computerShipsMode;
    }
    // A released pod of one side touched by a ship of the other is captured.
    const auto releasedPodOf = [](const Entity* e, int kind) {
        return e != nullptr && e->is(EntityCategory::POD) && e->released() && e->ownerKind() == kind;
    };
    Entity* pod = nullptr;
    Entity* ship = nullptr;
    // The two cases are deliberately uneven: the opponent's pod must be A, the local player's pod
    // must be B. As each contact is answered once from either side, exactly one of the two calls
    // matches and the capture is announced once.
    if (releasedPodOf(&a, playerOpponent) && isShipOf(b, playerLocal)) {
        pod = &a;
        ship = b;
    } else if (releasedPodOf(b, playerLocal) && isShipOf(&a, playerOpponent)) {
        pod = b;
        ship = &a;
    }
    if (pod != nullptr) {
        // In a demo the contact still ends here, but nothing is won and the ship's maneuver goes
        // on.
        if (!_game.isDemo()) {
            auto won = std::make_unique<WonWubOnGameEv>(pod->owner().wub(), ship->owner().player());
            won->setHopBudget(2);
            _game.addRootTimer(std::move(won), 0.0);
            traceLine("wonWubOnGameEv sent for " +
                      (pod->owner().wub() != nullptr ? pod->owner().wub()->getId() : std::string()) +
                      " ett: " + pod->name());
            ManeuverEndedEv ended(captureManeuver, ship, 0);
            ship->execEvent(ended);
            traceLine("wonWubOnGameEv over");
        }
        return;
    }
    // Pods, obstacles and bonuses do not react to being touched; only ships go on from here.
    if (!a.is(EntityCategory::SPACESHIP)) {
        return;
    }
    MMotion* motion = motionOf(a);
    if (motion == nullptr) {
        return;
    }
    const Vec3d vA = motion->velocity(t);
    if (b != nullptr && b->is(EntityCategory::BONUS)) {
        // The ship is told of the bonus with its own velocity unchanged, so it flies on without
        // back-off, effect or collision sound.
        EntityCollidedEv collided(t, &a, b, vA, Vec3d());
        a.execEvent(collided);
        return;
    }
    if (b != nullptr && b->is(EntityCategory::POD) && b->released()) {
        return;
    }
    const Vec3d vB = b != nullptr && b->motion() != nullptr ? b->motion()->velocity(t) : Vec3d();
    Vec3d velocity;
    Vec3d effectAt;
    // Contacts found by path, like the arena's edge, bring no segment and take the push toward the
    // centre below.
    const bool withEdge = b != nullptr && edge.a != edge.b;
    if (withEdge) {
        const Vec3d relative = vA.subtract(vB);
        // With equal velocities there is no direction to back off along, so the contact goes
        // unanswered.
        if (relative.length() == 0) {
            return;
        }
        const Vec3d step = relative.normalized().scale(backOffStep);
        Vec3d p = motion->position(t);
        CollisionBody* body = bodyOf(a);
        bool crossed = false;
        Vec3d lastCrossing;
        for (int round = 0; round <= backOffRounds; ++round) {
            // The ship's body stays put while the edge is shifted forward and the wanted position
            // backward by the same step, which tests the same relative move without a new pose
            // each time. After 48 steps the ship is 2 units back.
            for (int s = 0; s < backOffStepsPerRound && body != nullptr; ++s) {
                Vec3d first;
                Vec3d second;
                if (body->rayHit(edge.a, edge.b, first, second) == 0) {
                    break;
                }
                edge.a += step;
                edge.b += step;
                p.subtractInPlace(step);
            }
            motion->setPose(t, p, motion->lookAt(), Vec3d(0, 1, 0));
            // Makes the ship's own path zero for the test below, so the back-off is not itself
            // taken for a crossing.
            motion->setPrevPosition(motion->position(t));
            Edge edgeA;
            Edge edgeB;
            Vec3d point;
            // Another segment may still touch after the first is cleared, hence the repeated
            // rounds. The last round places the ship and leaves untested, which bounds the loop.
            if (round == backOffRounds || !collisionTest(t, a, *b, edgeA, edgeB, point)) {
                break;
            }
            // A contact reported without a segment keeps the earlier edge, so there is still one
            // to reflect from.
            if (edgeB.a != edgeB.b) {
                edge = edgeB;
                lastCrossing = point;
                crossed = true;
            }
        }
        if (b->is(EntityCategory::OBSTACLE)) {
            const Vec3d along = edge.a.subtract(edge.b);
            // Mirrors the velocity at the edge. An edge along x gives n = (0, 0, 1), and (3, 0,
            // -5) becomes (3, 0, 5); the sign of n makes no difference.
            const Vec3d n = Vec3d(-along.z, 0, along.x).normalized();
            velocity = vA.subtract(n.scale(2 * vA.dot(n)));
        } else {
            const double massA = a.motionType() != nullptr ? a.motionType()->mass : 1.0;
            const double massB = b->motionType() != nullptr ? b->motionType()->mass : 1.0;
            const Vec3d pB = b->motion() != nullptr ? b->motion()->position(t) : Vec3d();
            const Vec3d dir = flat(pB.subtract(motion->position(t))).normalized();
            // Sends the ship straight away from B, the heavier B the faster. Masses 1 and 3 with
            // speeds 10 and 0 give 1.5 * 10 * 3 / 4 = 11.25. A missing motion type counts as mass
            // 1.
            velocity = dir.scale(-bounceFactor * (vA.length() + vB.length()) * massB / (massA + massB));
            if (mode == computerShipsMode) {
                // Keeps opponent ships from flinging each other apart: a damp factor of 0.1 turns
                // 11.25 into 1.125.
                velocity = velocity.scale(_collisionDampFactor);
            }
        }
        effectAt = crossed ? lastCrossing : p;
    } else {
        // Back toward the centre; at the very centre there is no way back, and no push.
        const Vec3d outward = normalizedOr(flat(motion->position(t)), Vec3d());
        // Only the outward part changes: 10 outward and 4 sideways become 15 inward and 4
        // sideways.
        velocity = vA.subtract(outward.scale(std::max(vA.length(), minimumPush)));
        effectAt = motion->position(t);
    }
    // Without horizontal velocity there is no effect, event or sound, though a back-off already
    // made stays.
    if (velocity.x == 0 && velocity.z == 0) {
        return;
    }
    if (!withEdge || mode != computerShipsMode) {
        _game.spawnParticle(collisionEffect, effectAt, nullptr);
    }
    velocity.y = 0;
    // The new velocity travels in the event and is not set on the motion here; only the position
    // was changed directly.
    EntityCollidedEv collided(t, &a, b, velocity, vB);
    a.execEvent(collided);
    // Collision sounds belong to the local player's ships. A partner in none of the categories
    // below keeps kind 0.
    if (a.ownerKind() == playerLocal) {
        int kind = 0;
        if (b == nullptr) {
            kind = 3;
        } else if (b->is(EntityCategory::OBSTACLE)) {
            kind = 1;
        } else if (b->is(EntityCategory::POD) && b->released()) {
            kind = 4;
        } else if (b->is(EntityCategory::POD) || b->is(EntityCategory::SPACESHIP)) {
            kind = 2;
        }
        SoundEv sound(kind);
        _game.deliverTo(_game.soundManager(), sound);
    }
}
