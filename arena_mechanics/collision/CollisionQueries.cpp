// The steering's geometric questions to the collision manager: is a path blocked by a fixed
// entity or pod, is a point inside one, is a pod close along a line. None changes the game.

#include "arena/game/VGGame.h"
#include "arena/parts/EntityGraphic.h"
#include "arena/parts/EntityMotion.h"
#include "arena/world/Entity.h"
#include "arena/world/SpaceManager.h"
#include "arena_mechanics/collision/CollisionManager.h"
#include "core/runtime/Clock.h"

#include <cmath>
#include <limits>

namespace {

// The crossings of a-b with the owner's own body at its current pose, or 0 without one.
int ownBodyHit(const Entity& owner, const Vec3d& a, const Vec3d& b, Vec3d& first, Vec3d& second) {
    EntityGraphic* graphic = owner.graphic();
    CollisionBody* body = graphic != nullptr ? graphic->collisionBody() : nullptr;
    return body != nullptr ? body->segmentHit(a, b, first, second) : 0;
}

} // namespace

bool CollisionManager::findBodyOnSegment(const Entity& entity, const Vec3d& a, const Vec3d& b,
                                         BodyHit& hit) const {
    hit = BodyHit {};
    bool found = false;
    double best = std::numeric_limits<double>::max();
    const auto take = [&](const ListedBody& listed, const Vec3d& point, int crossings) {
        const double distance = point.distance(a);
        if (distance >= best) {
            return;
        }
        best = distance;
        for (int i = 0; i < CollisionBody::cornerCount; ++i) {
            hit.corners[static_cast<std::size_t>(i)] = listed.body->corner(i);
        }
        hit.point = point;
        hit.owner = listed.owner();
        hit.ownerName = listed.ownerName;
        hit.crossings = crossings;
    };
    for (const ListedBody& listed : listFor(entity).bodies) {
        const Entity* owner = listed.owner();
        if (owner == nullptr || !owner->canCollideWith(entity)) {
            continue;
        }
        Vec3d first;
        Vec3d second;
        // The footprint edges only: the inflated copy's walls stand where the owner's do, and the
        // wall test would also build an outline into the listed copy.
        int crossings = listed.body->rayHit(a, b, first, second);
        // A path that only ends inside the margin is blocked only when it reaches the owner itself.
        if (crossings == 1) {
            crossings = ownBodyHit(*owner, a, b, first, second);
        }
        if (crossings == 0) {
            continue;
        }
        found = true;
        take(listed, first, crossings);
        if (crossings == 2) {
            take(listed, second, 2);
        }
    }
    return found;
}

bool CollisionManager::findBodyAtPoint(const Entity& entity, const Vec3d& p, Entity*& owner) const {
    for (const ListedBody& listed : listFor(entity).bodies) {
        Entity* bodyOwner = listed.owner();
        if (bodyOwner != nullptr && bodyOwner->collidable() && listed.body->containsPoint(p)) {
            owner = bodyOwner;
            return true;
        }
    }
    return false;
}

bool CollisionManager::findPodAhead(const Entity& ship, const Vec3d& a, const Vec3d& u, Entity*& pod) const {
    const SpaceManager* world = _game.world();
    if (world == nullptr) {
        return false;
    }
    const double t = theClock().time();
    for (Entity* candidate : world->pods()) {
        if (candidate == nullptr || candidate == &ship || candidate->motion() == nullptr) {
            continue;
        }
        const Vec3d d = candidate->motion()->position(t).subtract(a);
        const double dist = d.length();
        // A pod exactly at the start point has no direction from it.
        if (dist == 0.0) {
            continue;
        }
        const double c = d.divideBy(dist).dot(u);
        if (std::abs(c) > _noseOnTargetCollisionCos && dist < _playerEntityCollisionDistance) {
            pod = candidate;
            return true;
        }
    }
    return false;
}
