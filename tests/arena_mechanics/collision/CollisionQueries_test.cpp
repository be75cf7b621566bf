// The collision manager's queries against rocks and pods with square footprints: which paths are
// blocked and where, which points are inside, which pods lie close along a line.

#include "arena/level/CacheLevel.h"
#include "arena/level/LevelDatabase.h"
#include "arena/parts/EntityGraphic.h"
#include "arena/parts/EntityMotion.h"
#include "arena/world/ArenaWorldFixture.h"
#include "arena_mechanics/ArenaMechanics.h"
#include "arena_mechanics/BoxGraphic.h"
#include "arena_mechanics/collision/CollisionManager.h"
#include "core/events/GameEvents.h"
#include "core/runtime/Clock.h"
#include "engine/CollisionBody.h"
#include "support/ScopedProfileFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Every footprint is a square of this half side around the entity's position.
constexpr double halfSide = 2.0;

// Where a list's inflated square ends on each axis: inflation moves the corners outward along
// the diagonals.
double inflatedEdge(double margin) {
    // A corner moved by the margin along its diagonal moves by margin / √2 on each axis. A margin
    // of 4.75 puts the edge at 2 + 3.36 ≈ 5.36, and one of 6 puts it at 2 + 4.24 ≈ 6.24.
    return halfSide + margin / std::numbers::sqrt2;
}

// The edge met by ordinary askers; the wide one below is met by the miner.
const double edge = inflatedEdge(CollisionManager::bodiesMargin);
const double wideEdge = inflatedEdge(CollisionManager::bodiesWideMargin);

// Fixture whose game runs the real collision manager over entities with square bodies. Members are
// destroyed in reverse order, so the profile folder, declared first, outlives the levels and the
// cache.
class CollisionQueries : public ArenaWorldFixture {
protected:
    // The level has to be added and cached before the base set-up runs. The game made there is
    // then replaced by one with the square graphics and the real manager, so nothing taken from
    // the first game may be kept.
    void SetUp() override {
        // Pods take their graphic types from the cached level.
        levels.addCommonTypes();
        levels.addPlayableLevel(1);
        cache.cacheCurrentLevel(1);
        ArenaWorldFixture::SetUp();

        // The fixture's game again, with square bodies and the real collision manager.
        ArenaComponents parts;
        // The last argument is half the square's diagonal, 2 x √2 ≈ 2.83, the radius of the circle
        // through its corners.
        parts.graphic = [](const GraphicRequest& request) {
            return std::make_unique<BoxGraphic>(request.entity, halfSide, halfSide * std::numbers::sqrt2);
        };
        parts.collisionManager = [](VGGame& owner) { return std::make_unique<CollisionManager>(owner); };
        remakeGame(parts);
        addPodGraphics();
        at(1.0);
    }

    // The unchecked cast is valid because SetUp installs a factory that builds exactly this type;
    // it must not be used before that.
    CollisionManager& manager() { return static_cast<CollisionManager&>(*game->collisionManager()); }

    Entity& rock(const std::string& name, const Vec3d& position) {
        return add({.name = name, .position = position});
    }
    // A pod that stands still, so its body is listed like a rock's.
    Entity& fixedPod(const std::string& name, const Vec3d& position) {
        return add({.name = name, .type = "POD", .motion = "MTP_STATIC", .position = position});
    }
    // The name is made from the enemy type, so a test can hold one asker per type. It stands at
    // (100, 0, 100), away from the paths and points asked about.
    Entity& asker(int enemyType) {
        return add({.name = "asker" + std::to_string(enemyType),
                    .type = "SPACESHIP",
                    .graphic = "GT_Ship",
                    .motion = "MTP_DINAMIC",
                    .position = Vec3d(100, 0, 100),
                    .enemyType = enemyType});
    }
    // The name of the owner of the body the path a-b runs into, or "" when it is free.
    std::string blocker(const Entity& entity, const Vec3d& a, const Vec3d& b) {
        BodyHit hit;
        return manager().findBodyOnSegment(entity, a, b, hit) ? hit.ownerName : "";
    }

    testsupport::ScopedProfileFolder profile;
    leveltest::LevelDatabase levels;
    CacheLevel cache;
};

void expectNear(const Vec3d& actual, const Vec3d& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

// With both ends outside the inflated square, that square decides and the hit lies on its edge.
// With an end inside the margin, the owner's own outline decides, so an entity already close to a
// rock can still move along it.
TEST_F(CollisionQueries, APathIsBlockedWhereItEntersTheInflatedBodyOrTheOwnerItself) {
    rock("rock", Vec3d());
    Entity& ship = asker(0);
    manager().start();

    struct Case {
        const char* what;
        Vec3d a;
        Vec3d b;
        bool blocked;
        Vec3d point;
        int crossings;
    };
    // The rock spans ±2 and its inflated square about ±5.36. A path at z = 3 misses the rock yet
    // is blocked by the margin, and one at z = 6 clears both. An end inside the rock gives one
    // crossing, passing right through gives two.
    const Case cases[] = {
        // First: asking must leave the listed body as it was for the questions that follow.
        {"inside the margin", {-4, 0, -4}, {-4, 0, 4}, false, {}, 0},
        {"ends in the margin", {-10, 0, 0}, {-4, 0, 0}, false, {}, 0},
        {"ends in the rock", {-10, 0, 0}, {0, 0, 0}, true, {-halfSide, 0, 0}, 1},
        {"starts in the rock", {0, 0, 0}, {10, 0, 0}, true, {halfSide, 0, 0}, 1},
        {"through from the left", {-10, 0, 0}, {10, 0, 0}, true, {-edge, 0, 0}, 2},
        {"through from the right", {10, 0, 0}, {-10, 0, 0}, true, {edge, 0, 0}, 2},
        {"through the margin only", {-10, 0, 3}, {10, 0, 3}, true, {-edge, 0, 3}, 2},
        {"beside", {-10, 0, 6}, {10, 0, 6}, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BodyHit hit;
        // Filled with a value no case expects, so a free path passes only if the query resets the
        // point to zero.
        hit.point = Vec3d(7, 7, 7);
        EXPECT_EQ(manager().findBodyOnSegment(ship, c.a, c.b, hit), c.blocked);
        expectNear(hit.point, c.point);
        EXPECT_EQ(hit.crossings, c.crossings);
        EXPECT_EQ(hit.ownerName, c.blocked ? "rock" : "");
        EXPECT_EQ(hit.owner != nullptr, c.blocked);
    }
}

TEST_F(CollisionQueries, TheHitIsTheNearestCrossingWithTheInflatedBodysCorners) {
    // Listed far first: the order of the list must not decide.
    rock("far", Vec3d(20, 0, 0));
    Entity& nearRock = rock("near", Vec3d(0, 0, 0));
    Entity& ship = asker(0);
    manager().start();

    BodyHit hit;
    // The line passes through both inflated squares, but the count stays at 2: crossings belong to
    // the nearest body, not to the whole path.
    ASSERT_TRUE(manager().findBodyOnSegment(ship, Vec3d(-10, 0, 0), Vec3d(30, 0, 0), hit));
    EXPECT_EQ(hit.owner, &nearRock);
    EXPECT_EQ(hit.ownerName, "near");
    EXPECT_EQ(hit.crossings, 2);
    expectNear(hit.point, Vec3d(-edge, 0, 0));
    // Index 1, because the near rock was added second.
    const CollisionBody& listed = *manager().bodies().bodies.at(1).body;
    // The hit carries the corners of the inflated body as listed, not those of the rock itself.
    for (int i = 0; i < CollisionBody::cornerCount; ++i) {
        expectNear(hit.corners.at(static_cast<std::size_t>(i)), listed.corner(i));
    }
    // The absolute value keeps the check independent of which corner comes first.
    EXPECT_NEAR(std::abs(hit.corners[0].x), edge, 1e-9);

    // From the other end the far rock is first.
    ASSERT_TRUE(manager().findBodyOnSegment(ship, Vec3d(30, 0, 0), Vec3d(-10, 0, 0), hit));
    EXPECT_EQ(hit.ownerName, "far");
    expectNear(hit.point, Vec3d(20 + edge, 0, 0));
}

// Asks the same questions as the miner and as another entity, a little to either side of the
// expected edge. The entities lie 50 apart on z, so no path comes near a second body.
TEST_F(CollisionQueries, TheMinerSeesObstaclesWiderAndTreesAreShrunk) {
    rock("rock", Vec3d(0, 0, 0));
    rock("Palmtree", Vec3d(0, 0, 50));
    rock("treeStump", Vec3d(0, 0, 100));
    const Entity& other = asker(0);
    const Entity& miner = asker(CollisionManager::minerEnemyType);
    manager().start();

    // Paths along x passing the entity's position at a side distance.
    struct Case {
        const char* name;
        double z;
        double side;
        const Entity& asking;
        bool blocked;
    };
    // For ordinary bodies the sides lie 0.1 within and 0.1 beyond the edge, which pins its place.
    // At 0.5 from the palm the other asker is blocked and the miner is not, the reverse of what
    // happens at a rock.
    const Case cases[] = {
        {"rock", 0, edge - 0.1, other, true},
        {"rock", 0, edge + 0.1, other, false},
        {"rock", 0, wideEdge - 0.1, miner, true},
        {"rock", 0, wideEdge + 0.1, miner, false},
        // 2 − 0.4 × 4.75 / √2 ≈ 0.66 and 2 − 0.4 × 6 / √2 ≈ 0.30: the miner's trees are the smaller.
        {"Palmtree", 50, 0.5, other, true},
        {"Palmtree", 50, 1.0, other, false},
        {"Palmtree", 50, 0.2, miner, true},
        {"Palmtree", 50, 0.5, miner, false},
        // "tree" at the very start is no tree.
        {"treeStump", 100, edge - 0.1, other, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.side) + " asked by " + c.asking.name());
        const double z = c.z + c.side;
        // The path starts and ends at x = ±10, outside even the wide square, so the inflated
        // outline is the one judged.
        EXPECT_EQ(blocker(c.asking, Vec3d(-10, 0, z), Vec3d(10, 0, z)), c.blocked ? c.name : "");
        Entity* owner = nullptr;
        // The point on the path level with the entity must give the same answer as the path, so
        // both queries have to choose the same list for the asker.
        EXPECT_EQ(manager().findBodyAtPoint(c.asking, Vec3d(0, 0, z), owner), c.blocked);
        EXPECT_EQ(owner != nullptr ? owner->name() : "", c.blocked ? c.name : "");
    }
    EXPECT_EQ(CollisionManager::bodyMargin(miner), 6.0);
    EXPECT_EQ(CollisionManager::bodyMargin(other), 4.75);
}

// The pod lies in front of the rock on the same line. Others are stopped by the pod, while the
// hunter's query must skip it and go on to the rock instead of reporting a free path.
TEST_F(CollisionQueries, TheHunterIsNeverBlockedByPods) {
    fixedPod("pod", Vec3d(0, 0, 0));
    rock("rock", Vec3d(30, 0, 0));
    const Entity& hunter = asker(CollisionManager::hunterEnemyType);
    const Entity& other = asker(0);
    manager().start();

    const Vec3d a(-10, 0, 0);
    const Vec3d b(40, 0, 0);
    EXPECT_EQ(blocker(other, a, b), "pod");
    EXPECT_EQ(blocker(hunter, a, b), "rock");
    // Ends at x = 10, short of the rock's inflated edge at 30 - 5.36 = 24.64, so the pod is the
    // one body on the way.
    EXPECT_EQ(blocker(hunter, a, Vec3d(10, 0, 0)), "");
}

TEST_F(CollisionQueries, BodiesOfEntitiesThatCannotCollideAreIgnored) {
    Entity& ghost = rock("ghost", Vec3d(0, 0, 0));
    const Entity& ship = asker(0);
    manager().start();
    // Sent after start(), when the rock's body is already listed, so the queries have to check the
    // owner's state when asked.
    EntityCollidableEv off(false);
    ghost.execEvent(off);

    Entity* owner = nullptr;
    EXPECT_EQ(blocker(ship, Vec3d(-10, 0, 0), Vec3d(10, 0, 0)), "");
    EXPECT_FALSE(manager().findBodyAtPoint(ship, Vec3d(0, 0, 0), owner));
    EXPECT_EQ(owner, nullptr);
}

// Unlike the path query, which looks for the nearest hit, this one goes by list order.
TEST_F(CollisionQueries, APointIsInsideTheFirstListedBodyThatContainsIt) {
    Entity& first = rock("first", Vec3d(0, 0, 0));
    rock("second", Vec3d(3, 0, 0));
    Entity& pod = fixedPod("pod", Vec3d(0, 0, 30));
    const Entity& ship = asker(0);
    const Entity& hunter = asker(CollisionManager::hunterEnemyType);
    manager().start();

    Entity* owner = nullptr;
    // x = 1.5 is equally far from both centres and inside both inflated squares, so distance can't
    // decide and the first listed rock must win.
    EXPECT_TRUE(manager().findBodyAtPoint(ship, Vec3d(1.5, 0, 0), owner));
    EXPECT_EQ(owner, &first);
    // Cleared so that the null check below isn't misled by the previous answer.
    owner = nullptr;
    EXPECT_FALSE(manager().findBodyAtPoint(ship, Vec3d(-edge - 0.1, 0, 0), owner));
    EXPECT_EQ(owner, nullptr);
    // Only collidability counts here: the hunter is inside a pod's body as anyone is.
    EXPECT_TRUE(manager().findBodyAtPoint(hunter, Vec3d(0, 0, 30), owner));
    EXPECT_EQ(owner, &pod);
}

// Looks for a pod near the line through a along u, in either direction. The ship is itself on the
// pod list and stands on that line at distance 1, so the search must leave out the asker; the case
// with no other pods checks this.
TEST_F(CollisionQueries, APodCloseAlongTheLineIsFoundAheadOrBehind) {
    Entity& ship = add({.name = "ship", .type = "POD", .motion = "MTP_POD", .position = Vec3d(0, 0, 1)});
    world().addToPodList(ship);
    manager().start();
    const Vec3d a(0, 0, 0);
    const Vec3d u(0, 0, 1);
    const double tenDegrees = 10.0 * std::numbers::pi / 180.0;

    struct Case {
        const char* what;
        std::vector<Vec3d> pods;
        // Index into pods of the one expected, or -1 when none should be found.
        int found;
    };
    // Pods at 1.5 are in reach and one at 2.5 is not. The pod 10 degrees off is also 1.5 away, so
    // the angle alone rules it out. A pod exactly at the start point has no direction and must be
    // passed over without ending the search.
    const std::vector<Case> cases {
        {"straight behind", {{0, 0, -1.5}}, 0},
        {"straight ahead", {{0, 0, 1.5}}, 0},
        {"10 degrees off", {{1.5 * std::sin(tenDegrees), 0, -1.5 * std::cos(tenDegrees)}}, -1},
        {"too far", {{0, 0, 2.5}}, -1},
        {"at the start point, then behind", {{0, 0, 0}, {0, 0, -1.5}}, 1},
        {"only at the start point", {{0, 0, 0}}, -1},
        {"the ship alone", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Entity*> pods;
        for (std::size_t i = 0; i < c.pods.size(); ++i) {
            Entity& pod = add({.name = "pod" + std::to_string(i),
                               .type = "POD",
                               .motion = "MTP_POD",
                               .position = c.pods[i]});
            // Joins after start(), so the search has to work from the world's pod list as it is
            // when asked.
            world().addToPodList(pod);
            pods.push_back(&pod);
        }
        Entity* found = nullptr;
        EXPECT_EQ(manager().findPodAhead(ship, a, u, found), c.found >= 0);
        EXPECT_EQ(found, c.found >= 0 ? pods.at(static_cast<std::size_t>(c.found)) : nullptr);
        // The names pod0 and pod1 are used again by later cases, and a pod left behind could be
        // found in place of theirs.
        for (const Entity* pod : pods) {
            world().removeEntity(pod->name());
        }
    }
}

} // namespace
