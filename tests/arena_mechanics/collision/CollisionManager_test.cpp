// The collision manager's pass over a small world of squares: bounces, the arena's edge, the
// pair rules, the swept test, captures, the pod lists and the overlap check.

#include "CollisionWorldFixture.h"

#include "arena/world/Player.h"
#include "arena_mechanics/motion/MMotion.h"
#include "core/events/GameEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Puts square-walled ships, rocks, pods and a bonus into a small world, runs the collision manager
// over them and reads the outcome back from the entities. Walls and half sides are keyed by name
// and filled in before the entity of that name is added, and a run is started before a pass is
// made. Bounces are read as the velocities recorded by collisions(), while positions come from the
// entity's motion. Loops that reuse a spot remove their entities after a case, so that leftovers
// don't collide with the next ones.
class CollisionPass : public CollisionWorldFixture {};

TEST_F(CollisionPass, ShipsHeadOnBounceApartAndTheComputersShipsSoftly) {
    const struct {
        int kind;
        double speed;
    } cases[] = {{1, 3.0}, {2, 0.3}};
    // Both kinds get the same positions and velocities, so the tenfold difference between 3.0 and
    // 0.3 comes from the ship's kind alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string left = "left" + std::to_string(c.kind);
        const std::string right = "right" + std::to_string(c.kind);
        walls[left] = walls[right] = true;
        // Squares of two sizes, so that their walls cross rather than meet at the corners.
        halfSides[right] = 1.2;
        // The closing speed is 3 - (-1) = 4. The right square reaches back from 0.9 to -0.3, so
        // the two overlap from the start and one pass is enough.
        Entity& a = ship(left, c.kind, {-0.9, 0, 0}, {3, 0, 0});
        Entity& b = ship(right, c.kind, {0.9, 0, 0}, {-1, 0, 0});
        startRun();
        manager().pass();
        ASSERT_EQ(collisions(a).size(), 1U);
        ASSERT_EQ(collisions(b).size(), 1U);
        // 1.5 x (3 + 1) x 1 / (1 + 1), away from the other; the damping is single precision.
        EXPECT_NEAR(collisions(a)[0].x, -c.speed, 1e-6);
        EXPECT_NEAR(collisions(b)[0].x, c.speed, 1e-6);
        poses(0);
        EXPECT_NEAR(motionOf(a).velocity(0).x, -c.speed, 1e-6) << "the motion took it";
        // The centres began 1.8 apart, so a larger gap shows that the ships were also moved, not
        // just given new velocities.
        EXPECT_GT(motionOf(b).position(0).x - motionOf(a).position(0).x, 1.8) << "backed off";
        world().removeEntity(left);
        world().removeEntity(right);
    }
}

// The squares overlap, but the closing speed is 2 - 2 = 0. An overlap without approach must cause
// neither a bounce nor a shift in position, hence the exact comparison with -0.9.
TEST_F(CollisionPass, ShipsMovingAlikeAreNotMoved) {
    walls["a"] = walls["b"] = true;
    halfSides["b"] = 1.2;
    Entity& a = ship("a", 1, {-0.9, 0, 0}, {2, 0, 0});
    Entity& b = ship("b", 1, {0.9, 0, 0}, {2, 0, 0});
    startRun();
    manager().pass();
    EXPECT_TRUE(collisions(a).empty());
    EXPECT_TRUE(collisions(b).empty());
    EXPECT_DOUBLE_EQ(motionOf(a).position(0).x, -0.9);
}

// The ship sits outside on the x axis, so the push runs along -x and the z part of the velocity
// survives. At speed 10 the change is 25, from 10 to -15. At (40, 0, 3) it equals the speed, √1609
// ≈ 40.11, which leaves about -0.11 on x.
TEST_F(CollisionPass, BeyondTheArenaAShipIsPushedBackTowardTheCentre) {
    const struct {
        Vec3d velocity;
        bool pushed;
        Vec3d after;
    } cases[] = {
        {{10, 0, 0}, true, {-15, 0, 0}},
        // The push is the speed itself: nothing of the outward part is left, the rest stays.
        {{40, 0, 3}, true, {40 - std::sqrt(1609.0), 0, 3}},
        // Straight out at 40: no velocity left at all, so no collision is told.
        {{40, 0, 0}, false, {}},
    };
    startRun();
    int n = 0;
    for (const auto& c : cases) {
        // A fresh name per case keeps the recorded collisions of one ship apart from those of
        // another.
        const std::string name = "out" + std::to_string(n++);
        Entity& s = ship(name, 1, {arenaSize + 10, 0, 0}, c.velocity);
        manager().pass();
        // ASSERT rather than EXPECT, because the lines below index the first collision and would
        // read past an empty list.
        ASSERT_EQ(collisions(s).size(), c.pushed ? 1U : 0U) << name;
        if (c.pushed) {
            EXPECT_NEAR(collisions(s)[0].x, c.after.x, 1e-9) << name;
            EXPECT_NEAR(collisions(s)[0].z, c.after.z, 1e-9) << name;
        }
        world().removeEntity(name);
    }
}

// respond() is called directly, with no other entity and a zero direction. At the centre there is
// no way to point, so the velocity must come back as it was, without a division by zero length
// spoiling it. The collision is still told, because the resulting velocity (0, 0, 4) is not zero.
TEST_F(CollisionPass, WithoutADirectionThePushIsNothing) {
    Entity& s = ship("centre", 1, {0, 0, 0}, {0, 0, 4});
    startRun();
    manager().respond(0, s, nullptr, 1, {});
    ASSERT_EQ(collisions(s).size(), 1U);
    EXPECT_EQ(collisions(s)[0], Vec3d(0, 0, 4));
}

// The same gate and mine are tried with both kinds of ship, so the ship's kind decides the
// outcome. The plain rock shows that kind 2 is not exempt from obstacles in general.
TEST_F(CollisionPass, TheComputersShipsPassThroughGatesAndMinesTheLocalShipDoesNot) {
    const struct {
        const char* name;
        const char* type;
        int shipKind;
        bool collides;
    } cases[] = {
        {"ETP_Gate1", "OBSTACLE", 2, false},  {"ETP_Gate1", "OBSTACLE", 1, true},
        {"ETP_Mine : 0", "WEAPON", 2, false}, {"ETP_Mine : 0", "WEAPON", 1, true},
        {"rock", "OBSTACLE", 2, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string shipName = "ship" + std::to_string(n++);
        walls[c.name] = walls[shipName] = true;
        halfSides[c.name] = 1.2;
        // The square spans x from 0.3 to 2.7 and the ship stands at the origin moving toward it at
        // 3, so a missing bounce means the pair was skipped, not that the two were out of reach.
        add({.name = c.name,
             .type = c.type,
             .graphic = "GT_Rock",
             .motion = "MTP_STATIC",
             .position = {1.5, 0, 0}});
        Entity& s = ship(shipName, c.shipKind, {0, 0, 0}, {3, 0, 0});
        startRun();
        manager().pass();
        EXPECT_EQ(!collisions(s).empty(), c.collides) << c.name << " / kind " << c.shipKind;
        world().removeEntity(shipName);
        // Obstacle names repeat between cases, so the old one has to go before the next is added
        // under the same name.
        world().removeEntity(c.name);
    }
}

// Calls the static pair rule on flags taken from the entities, with no pass and no run, so the
// distances between them don't matter. Several pairs are asked in both orders, such as bubble with
// local and computer with gate, to show that the order makes no difference there.
TEST_F(CollisionPass, PairsAreFormedByTheirKindsAndNames) {
    Entity& local = ship("local", 1, {0, 0, 0}, {});
    Entity& computer = ship("computer", 2, {10, 0, 0}, {});
    Entity& rock = add({.name = "rock", .position = {20, 0, 0}});
    Entity& otherRock = add({.name = "otherRock", .position = {30, 0, 0}});
    Entity& gate = add({.name = "ETP_Gate1", .position = {40, 0, 0}});
    Entity& mine = add({.name = "ETP_Mine : 0", .type = "WEAPON", .position = {50, 0, 0}});
    Entity& bubble = add({.name = "bubble", .type = "BONUS", .graphic = "GT_Rock", .motion = "MTP_BONUS"});
    Entity& missile =
        add({.name = "MISSILE1", .type = "MISSILE", .graphic = "GT_Missile", .motion = "MTP_MISSILE"});
    const struct {
        const Entity& a;
        const Entity& b;
        bool paired;
    } cases[] = {
        {local, computer, true}, {local, rock, true},     {rock, otherRock, false}, {bubble, rock, false},
        {bubble, local, true},   {local, bubble, true},   {computer, gate, false},  {gate, computer, false},
        {local, gate, true},     {computer, mine, false}, {local, mine, true},      {computer, rock, true},
        {local, missile, false},
    };
    for (const auto& c : cases) {
        // Flags are worked out per entity first and then compared as a pair; the rule itself sees
        // no entity.
        EXPECT_EQ(
            CollisionManager::paired(CollisionManager::pairFlagsOf(c.a), CollisionManager::pairFlagsOf(c.b)),
            c.paired)
            << c.a.name() << " / " << c.b.name();
    }
}

TEST_F(CollisionPass, AShipThatCrossedAThinRockIsPutBackOneRadiusShort) {
    // The wall spans x from -0.25 to 0.25, thin enough for a fast ship to be on one side at one
    // pass and on the other at the next.
    halfSides["wall"] = 0.25;
    add({.name = "wall", .type = "OBSTACLE", .graphic = "GT_Rock", .motion = "MTP_STATIC"});
    Entity& s = ship("fast", 1, {10, 0, 0}, {60, 0, 0});
    startRun();
    // The step runs from -10 to 10, and neither end touches the wall, so testing the current
    // position alone would find nothing. The previous position is set after the run has started,
    // right before the pass that uses it.
    motionOf(s).setPrevPosition({-10, 0, 0});
    manager().pass();
    // The half diagonal of a square with half side 1. The ship ends at -0.25 - 1.414 ≈ -1.664, on
    // the side it came from.
    const double radius = std::sqrt(2.0);
    EXPECT_NEAR(motionOf(s).position(0).x, -0.25 - radius, 1e-9);
    EXPECT_EQ(collisions(s).size(), 1U);
}

// After a bounce a ship can still stand inside a rock's footprint, outside its walls; flying out
// of the footprint is no crossing into the rock.
TEST_F(CollisionPass, AShipLeavingARocksFootprintIsNotPutBackInside) {
    // The boulder's footprint spans z from -3 to 3. The ship was at -2.5, inside it, and is now at
    // -5, outside.
    halfSides["boulder"] = 3.0;
    add({.name = "boulder", .type = "OBSTACLE", .graphic = "GT_Rock", .motion = "MTP_STATIC"});
    Entity& s = ship("leaving", 1, {0, 0, -5}, {0, 0, -40});
    startRun();
    motionOf(s).setPrevPosition({0, 0, -2.5});
    manager().pass();
    // The path does cross the edge at z = -3, but outward. Treating that as an entry would move
    // the ship back, so its position must be exactly the one it had.
    EXPECT_DOUBLE_EQ(motionOf(s).position(0).z, -5);
    EXPECT_TRUE(collisions(s).empty());
}

TEST_F(CollisionPass, AReleasedPodOfTheComputerTouchedByThePlayerIsCapturedOutsideTheDemo) {
    // Lives outside the loop because the owner event holds a pointer to it, and both ships are
    // given that pointer.
    Player local("tester", 1, {});
    for (const bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "demo" : "game");
        const std::string podName = demo ? "demoPod" : "pod";
        const std::string shipName = demo ? "PLAYER:demo" : "PLAYER:tester";
        walls[podName] = walls[shipName] = true;
        halfSides[podName] = 1.2;
        Entity& pod = add({.name = podName, .type = "POD", .graphic = "", .motion = "MTP_POD", .health = 5});
        own(pod, 2, nullptr, wub(podName + "-wub", podName));
        // Released and owned with kind 2, while the ship below is owned with kind 1: the
        // combination that allows a capture.
        pod.setReleased(true);
        Entity& s = ship(shipName, 1, {0.5, 0, 0}, {2, 0, 0});
        OwnerSetEv owner;
        owner.player = &local;
        owner.ownerKind = 1;
        s.execEvent(owner);
        game->setDemo(demo);
        startRun();
        // Counted after the run has started, so that the difference below comes from the pass
        // itself.
        const std::size_t before = root->timerCount();
        manager().pass();
        EXPECT_EQ(root->timerCount(), before + (demo ? 0 : 1)) << "WonWubOnGameEv on the root's list";
        const std::vector<std::string> events = heard(s);
        EXPECT_EQ(std::count(events.begin(), events.end(), "ManeuverEndedEv"), demo ? 0 : 1);
        // Holds in the demo too, where nothing is captured: touching this pod never bounces the
        // ship.
        EXPECT_TRUE(collisions(s).empty()) << "no bounce";
        world().removeEntity(shipName);
        world().removeEntity(podName);
    }
}

TEST_F(CollisionPass, PodsThatOverlapStopTheLoadUnlessTheSettingsAllowIt) {
    const struct {
        const char* setting;
        bool throws;
    } cases[] = {{"1", true}, {"1.0", true}, {"0", false}, {"2", false}};
    // "1.0" stops the load just as "1" does, so the value is compared as a number, and "2" shows
    // that being nonzero is not enough.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        settings = std::string("[Main Settings]\nthrowOnoverlapping=") + c.setting + "\n";
        // A manager of its own: the count of pods starts from none.
        CollisionManager collisions(*game);
        startRun(collisions);
        Entity& first = add({.name = "W1", .type = "POD", .graphic = "", .motion = "MTP_POD", .health = 5});
        Entity& second =
            add({.name = "W2", .type = "POD", .graphic = "", .motion = "MTP_POD", .position = {0.5, 0, 0}});
        // Outside the try block on purpose: the first pod has nothing to overlap, so an exception
        // here should fail the test.
        AddPodToBBoxListEv one(&first);
        collisions.execEvent(one);
        AddPodToBBoxListEv two(&second);
        std::string error;
        try {
            collisions.execEvent(two);
        } catch (const Exception& e) {
            error = e.text();
        }
        if (c.throws) {
            EXPECT_EQ(error,
                      "Error at CollisionManager/1239:Entities W1 and W2 collide. please re-arrange one "
                      "of the following tables: LEVELENTITIES, LEVELWUBPOSITION or LEVELGATES");
        } else {
            EXPECT_EQ(error, "");
        }
        // Both pods are removed even when adding W2 threw, and the lists must still end up empty,
        // so a refused pod may leave no body behind after its removal.
        for (const char* name : {"W1", "W2"}) {
            RemoveEntityEv gone(nullptr, name);
            collisions.execEvent(gone);
            world().removeEntity(name);
        }
        EXPECT_TRUE(collisions.bodies().bodies.empty()) << "the removals took the pods' bodies";
        EXPECT_TRUE(collisions.bodiesWide().bodies.empty());
    }
}

// The lists keep copies of bodies whose owners may leave the world without telling the manager.
TEST_F(CollisionPass, ABodyWhoseOwnerHasGoneIsIgnoredAndRemovedByName) {
    halfSides["rock"] = 2.0;
    add({.name = "rock"});
    Entity& s = ship("asker", 1, {20, 0, 0}, {});
    startRun();
    // One body for two entities: the rock is listed, the ship is not.
    ASSERT_EQ(manager().bodies().bodies.size(), 1U);
    Entity* owner = nullptr;
    EXPECT_TRUE(manager().findBodyAtPoint(s, {0, 0, 0}, owner));
    // Taken out of the world without an event to the manager, so the queries have to notice by
    // themselves that the owner is gone.
    world().removeEntity("rock");
    EXPECT_FALSE(manager().findBodyAtPoint(s, {0, 0, 0}, owner));
    BodyHit hit;
    EXPECT_FALSE(manager().findBodyOnSegment(s, {-20, 0, 0}, {20, 0, 0}, hit));
    // The name is given in capitals although the rock was added in lower case; removal must match
    // regardless of case.
    RemoveEntityEv gone(nullptr, "ROCK");
    manager().execEvent(gone);
    EXPECT_TRUE(manager().bodies().bodies.empty());
    EXPECT_TRUE(manager().bodiesWide().bodies.empty());
}

// Pinned: a ship taking a bonus ends the pass, so the entities after it keep the position they
// had at the previous pass.
TEST_F(CollisionPass, ATakenBonusEndsThePass) {
    walls["taker"] = walls["bubble"] = true;
    halfSides["bubble"] = 1.2;
    Entity& s = ship("taker", 1, {0, 0, 0}, {1, 0, 0});
    add({.name = "bubble",
         .type = "BONUS",
         .graphic = "GT_Rock",
         .motion = "MTP_BONUS",
         .position = {0.5, 0, 0}});
    // Added last, so that it comes after the taker and the bubble in the pass.
    Entity& later = ship("later", 1, {50, 0, 0}, {1, 0, 0});
    startRun();
    // A marker: the ship stands at 50, so a pass that reached it would replace 40.
    motionOf(later).setPrevPosition({40, 0, 0});
    poses(0);
    manager().pass();
    EXPECT_EQ(collisions(s).size(), 1U);
    EXPECT_EQ(motionOf(later).prevPosition(), Vec3d(40, 0, 0));
}

} // namespace
