/*
 * Pins down when ammunition counts as having hit something, and what is then reported to whom.
 * Shots are judged by the path between two checks, mines by one touch within reach, and shocks by
 * repeated portions of damage. A typical test places bodies, fires the ammunition to start its
 * check timer, moves the clock on by the check period of 0.07 and reads the recorded hits. The
 * weapon manager's report comes at once, the world's after a frame of the game. Tests that loop
 * over cases share one world, so they space the cases 10 seconds apart and clear up after each.
 */
#include "HitCheckWorld.h"

#include "arena/parts/EntityMotion.h"
#include "arena_mechanics/collision/MBurstCollision.h"
#include "arena_mechanics/collision/MRadiusCollision.h"
#include "arena_mechanics/collision/MSweepCollision.h"

#include "arena/level/LogCapture.h"

#include <algorithm>
#include <optional>
#include <typeindex>

namespace {

const Vec3d ahead {0, 0, 1};
const Vec3d upright {0, 1, 0};

// Moves a piece of ammunition to a point, as its motion would between two checks.
void moveTo(Entity& ammunition, double t, const Vec3d& position) {
    // Just the motion changes here. The checker notices at its next check, where the distance from
    // the position it saw before becomes the shot's step.
    ammunition.motion()->setPose(t, position, ahead, upright);
}

// Counts the aims at a target and leaves out the Ray aims, which the shock makes when a candidate
// is out of reach.
int endpointAims(const std::vector<BeamAim>& aims) {
    return static_cast<int>(std::count_if(
        aims.begin(), aims.end(), [](const BeamAim& aim) { return aim.kind == BeamAim::Kind::Endpoints; }));
}

class HitChecksTest : public HitCheckWorld {};

TEST_F(HitChecksTest, EachWeaponGetsItsChecker) {
    Entity& shooter = ship("shooter", {});
    struct Case {
        std::string type;
        std::optional<std::type_index> checker;
        double reach;
        double startDelay;
        double hitDelay;
        bool shooterHit;
        int damage;
        bool removeAmmo;
    };
    // The reach of the sweep rows is not compared, as the test reads a reach just from the burst
    // and radius checkers. The shield row has no checker, so its other values go unread.
    const std::vector<Case> cases {
        {"WPN_HOMING_MISSILE", typeid(MSweepCollision), 0, 0, 0, true, homingDamage, true},
        {"WPN_LASER_BEAM", typeid(MSweepCollision), 0, 0, 0, false, laserDamage, true},
        {"WPN_MACHINE_GUN", typeid(MSweepCollision), 0, 0, 0, false, gunDamage, true},
        // Each hit sets the shock's damage; the shock stays after a hit outside the arena.
        {"WPN_ELECTRIC_SHOCK", typeid(MBurstCollision), 10.0, 0, 0, false, 0, false},
        {"WPN_SENSOR_MINE", typeid(MRadiusCollision), 4.0, 2.0, 1.0, true, mineDamage, true},
        {"WPN_SHIELD", std::nullopt, 0, 0, 0, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The shot starts 5 units from its shooter at the origin, so the position checks below can
        // tell the shot's own place from the shooter's.
        Entity& shot = ammo(c.type, c.type + "1", {3, 0, 4}, &shooter);
        if (!c.checker) {
            EXPECT_EQ(shot.hitChecker(), nullptr);
            continue;
        }
        ASSERT_NE(shot.hitChecker(), nullptr);
        const MCollision& made = checker(shot);
        // typeid of a reference gives the object's real type, so a class derived from the expected
        // one would fail here, though a dynamic_cast would accept it.
        EXPECT_EQ(std::type_index(typeid(made)), *c.checker);
        EXPECT_EQ(made.name(), "MCollision");
        const auto& children = shot.children();
        EXPECT_NE(std::find(children.begin(), children.end(), &made), children.end());
        if (const auto* burst = dynamic_cast<const MBurstCollision*>(&made)) {
            EXPECT_EQ(burst->reach(), c.reach);
        } else if (const auto* radius = dynamic_cast<const MRadiusCollision*>(&made)) {
            EXPECT_EQ(radius->reach(), c.reach);
        }
        EXPECT_EQ(made.checkPeriod(), 0.07);
        EXPECT_EQ(made.startDelay(), c.startDelay);
        EXPECT_EQ(made.hitDelay(), c.hitDelay);
        EXPECT_EQ(made.shooterHit(), c.shooterHit);
        EXPECT_EQ(made.damage(), c.damage);
        EXPECT_EQ(made.removeAmmo(), c.removeAmmo);
        EXPECT_EQ(made.position(), Vec3d(3, 0, 4));
        EXPECT_EQ(made.prevPosition(), Vec3d(3, 0, 4));
        EXPECT_EQ(made.timerCount(), 0u) << "idle until it is told who shot it";
    }
}

// ---- The sweep checker ----

TEST_F(HitChecksTest, ASweepShotHitsWhereItsPathCrossesABody) {
    // The target's footprint is the square of half side 0.5 around (0, 0, 10); its radius is 1.
    struct Case {
        const char* what;
        Vec3d from;
        Vec3d to;
        bool hit;
    };
    // The body spans z 9.5 to 10.5, and two radii are 2 units. The step from 0 to 20 starts and
    // ends outside yet crosses it; the step from 9 to 10.2 is shorter than two radii and ends
    // inside; the one that stops at 9.4 is 0.1 short. At x = 3 the shot passes 2.5 units beside
    // the box.
    const std::vector<Case> cases {
        {"a shot that has not moved, though inside the body", {0, 0, 10}, {0, 0, 10}, false},
        {"a step longer than two radii straight through", {0, 0, 0}, {0, 0, 20}, true},
        {"a long step past the body", {3, 0, 0}, {3, 0, 20}, false},
        {"a short step into the body", {0, 0, 9}, {0, 0, 10.2}, true},
        {"a short step beside the body", {3, 0, 9.5}, {3, 0, 10.5}, false},
        {"a short step that stops short of it", {0, 0, 8}, {0, 0, 9.4}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        const std::string name = "target" + std::to_string(n);
        Entity& target = ship(name, {0, 0, 10});
        Entity& laser = ammo("WPN_LASER_BEAM", "WPN_LASER_BEAM" + std::to_string(n), c.from);
        // Case 1 runs at 10 s, case 2 at 20 s and so on, so the clock never runs backwards between
        // cases.
        const double t0 = n * 10.0;
        at(t0);
        fire(laser);
        // The first check is due as soon as the shot is fired and finds no step, since the shot is
        // still where it was made. The second, one period later, sees the whole step from c.from
        // to c.to.
        checksAt(laser, t0);
        moveTo(laser, t0 + 0.07, c.to);
        checksAt(laser, t0 + 0.07);
        const std::size_t reports = c.hit ? 1 : 0;
        ASSERT_EQ(weaponHits().size(), reports);
        if (c.hit) {
            const ReceivedHit& hit = weaponHits().front();
            EXPECT_EQ(hit.hit.hitEntity, &target);
            EXPECT_EQ(hit.hit.hitEntityName, name);
            EXPECT_EQ(hit.hit.damage, laserDamage);
            EXPECT_EQ(hit.hit.hitPoint, c.to) << "the shot's own position";
            EXPECT_EQ(hit.weaponType, 1);
            EXPECT_EQ(hit.time, t0 + 0.07) << "at once";
        }
        // Out of the way of the next case.
        world().removeEntity(laser.name());
        world().removeEntity(name);
        clearHits();
    }
}

TEST_F(HitChecksTest, ASweepShotIsReportedOnceThenStopsChecking) {
    Entity& first = ship("first", {0, 0, 10});
    Entity& second = ship("second", {0, 0, 30});
    Entity& laser = ammo("WPN_LASER_BEAM", "WPN_LASER_BEAM1", {0, 0, 0});
    fire(laser);
    double t = 0;
    // The step from 0 to 12 crosses the first ship's box at 9.5 to 10.5. The later step from 25 to
    // 32 would cross the second ship's at 29.5 to 30.5, so a checker that kept running would give
    // a second report.
    for (const double z : {0.0, 12.0, 14.0, 25.0, 32.0, 40.0}) {
        moveTo(laser, t, {0, 0, z});
        checksAt(laser, t);
        t += 0.07;
    }
    ASSERT_EQ(weaponHits().size(), 1u);
    EXPECT_EQ(weaponHits().front().hit.hitEntity, &first);
    EXPECT_EQ(checker(laser).timerCount(), 0u) << "no check after the hit";
    EXPECT_TRUE(missileHits().empty()) << "the report waits on the game's timers";

    // The first tick of the whole game in this test: it runs the timers that hold the report, and
    // the world then acts on it.
    frame(t);
    ASSERT_EQ(missileHits().size(), 1u);
    const MissileHit& hit = missileHits().front().hit;
    EXPECT_EQ(hit.missileName, "WPN_LASER_BEAM1");
    EXPECT_EQ(hit.hitEntity, &first);
    EXPECT_EQ(hit.hitEntityName, "first");
    EXPECT_EQ(hit.damage, laserDamage);
    // The point is where the shot stood at the check, 12, not where its path entered the box at
    // 9.5.
    EXPECT_EQ(hit.hitPoint, Vec3d(0, 0, 12));
    EXPECT_TRUE(hit.removeMissile);
    EXPECT_EQ(world().getEntityByName("WPN_LASER_BEAM1"), nullptr) << "the world removed the shot";
    EXPECT_NE(world().getEntityByName(second.name()), nullptr);
}

TEST_F(HitChecksTest, AShotBeyondTheArenaIsReportedWithoutATargetAtEveryCheck) {
    ship("bystander", {0, 0, 10});
    Entity& laser = ammo("WPN_LASER_BEAM", "WPN_LASER_BEAM1", {0, 0, 0});
    fire(laser);
    // 255.5 from the origin, beyond the arena's 250.5, within the limits of 230 on each axis.
    const Vec3d outside {220, 0, -130};
    // The ticks are about one period apart, so each finds one check due and the three give three
    // reports.
    for (const double t : {0.0, 0.071, 0.141}) {
        moveTo(laser, t, outside);
        checksAt(laser, t);
    }
    ASSERT_EQ(weaponHits().size(), 3u);
    for (const ReceivedHit& hit : weaponHits()) {
        EXPECT_EQ(hit.hit.missileName, "WPN_LASER_BEAM1");
        EXPECT_EQ(hit.hit.hitEntity, nullptr);
        EXPECT_EQ(hit.hit.hitEntityName, "");
        // A report without a target carries no damage, although the laser's own is 22.
        EXPECT_EQ(hit.hit.damage, 0);
        EXPECT_EQ(hit.hit.hitPoint, outside);
        EXPECT_EQ(hit.weaponType, 1);
    }
    EXPECT_EQ(checker(laser).timerCount(), 1u) << "the check timer keeps running";

    // One frame hands over all three waiting reports, so the removal of the same shot is requested
    // three times.
    frame(0.2);
    ASSERT_EQ(missileHits().size(), 3u);
    for (const ReceivedHit& hit : missileHits()) {
        EXPECT_EQ(hit.hit.hitEntity, nullptr);
        EXPECT_EQ(hit.hit.hitEntityName, "");
        EXPECT_EQ(hit.hit.damage, 0);
        EXPECT_EQ(hit.hit.hitPoint, outside);
        EXPECT_TRUE(hit.hit.removeMissile);
    }
    EXPECT_EQ(world().getEntityByName("WPN_LASER_BEAM1"), nullptr);
}

TEST_F(HitChecksTest, AShockBeyondTheArenaStaysAndIsReportedAtEveryFrame) {
    // 282.8 from the origin, inside the ships' own limits of 230 on each axis.
    Entity& shooter = ship("shooter", {200, 0, 200});
    Entity& shock = ammo("WPN_ELECTRIC_SHOCK", "WPN_ELECTRIC_SHOCK1", {200, 0, 200}, &shooter);
    fire(shock);
    // Whole frames are used here, so the game's timers run between the checks and the world gets
    // the chance to remove the shock.
    for (const double t : {0.0, 0.071, 0.141, 0.211}) {
        frame(t);
    }
    EXPECT_EQ(weaponHits().size(), 4u);
    // The report of each check reaches the world at the next frame; the world keeps the shock.
    ASSERT_EQ(missileHits().size(), 3u);
    for (const ReceivedHit& hit : missileHits()) {
        EXPECT_EQ(hit.hit.hitEntityName, "");
        // This is the shock's removeAmmo() of false carried into the report. A laser in the same
        // place asks to be removed.
        EXPECT_FALSE(hit.hit.removeMissile);
        EXPECT_NEAR(hit.hit.hitPoint.distance(Vec3d(200, 0, 200)), 0.0, 1e-6) << "the shooter's position";
    }
    EXPECT_NE(world().getEntityByName("WPN_ELECTRIC_SHOCK1"), nullptr);
}

// ---- The reach checker of the mine ----

TEST_F(HitChecksTest, AMineArmsAfterTwoSecondsAndItsReportReachesTheWorldASecondAfterTheTouch) {
    Entity& layer = ship("layer", {-30, 0, 0});
    Entity& enemy = ship("enemy", {20, 0, 3}, 2); // within its radius 1 + 4.0 of the mine
    // The clock is moved before the mine is made and fired, so its delays count from 0.5: armed at
    // 0.5 + 2.0 = 2.5, and the report due at 2.5 + 1.0 = 3.5.
    at(0.5);
    Entity& mine = ammo("WPN_SENSOR_MINE", "WPN_SENSOR_MINE1", {20, 0, 0}, &layer);
    fire(mine);
    // The enemy stands 3 units away, inside the reach of 5, during all of these frames, so the
    // start delay alone keeps the mine quiet.
    for (const double t : {0.5, 1.0, 2.0, 2.49}) {
        frame(t);
    }
    EXPECT_TRUE(weaponHits().empty()) << "not armed before 2.0 s";
    frame(2.5);
    ASSERT_EQ(weaponHits().size(), 1u) << "the weapon manager hears of the touch at once";
    const ReceivedHit& touch = weaponHits().front();
    EXPECT_EQ(touch.hit.hitEntity, &enemy);
    EXPECT_EQ(touch.hit.damage, mineDamage);
    EXPECT_EQ(touch.hit.hitPoint, Vec3d(20, 0, 0));
    EXPECT_EQ(touch.weaponType, 4);
    // The touch stops the check timer, so the enemy, still in reach during the next second, is not
    // reported again.
    EXPECT_EQ(checker(mine).timerCount(), 0u);

    frame(3.49);
    EXPECT_TRUE(missileHits().empty());
    frame(3.5);
    ASSERT_EQ(missileHits().size(), 1u);
    const MissileHit& hit = missileHits().front().hit;
    EXPECT_EQ(hit.missileName, "WPN_SENSOR_MINE1");
    EXPECT_EQ(hit.hitEntityName, "enemy");
    EXPECT_EQ(hit.damage, mineDamage);
    // The flag differs from the mine's removeAmmo(), which is true: this report does not ask the
    // world to remove the mine.
    EXPECT_FALSE(hit.removeMissile) << "the last flag of a mine's report";
    EXPECT_EQ(weaponHits().size(), 1u);
}

TEST_F(HitChecksTest, AMineReachesShipsPodsAndBonusesByTheirRadiusPlusFour) {
    struct Case {
        const char* what;
        std::string type;
        double distance;
        double radius;
        bool hit;
    };
    // The limit is strict: with radius 1.0 it is 5.0, so 4.99 hits and exactly 5.0 does not. The
    // wide ship's limit is 3.0 + 4 = 7, which takes in 6.5. The obstacle is well within reach and
    // shows that the kind of entity counts too.
    const std::vector<Case> cases {
        {"a ship just within", "SPACESHIP", 4.99, 1.0, true},
        {"a ship at exactly radius + 4", "SPACESHIP", 5.0, 1.0, false},
        {"a wide ship", "SPACESHIP", 6.5, 3.0, true},
        {"a pod", "POD", 4.5, 1.0, true},
        {"a bonus", "BONUS", 4.5, 1.0, true},
        {"an obstacle", "OBSTACLE", 1.0, 1.0, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        const std::string name = "candidate" + std::to_string(n);
        // This has to come before the entity is made, because its graphic takes the radius from
        // the map when it is built.
        radii[name] = c.radius;
        const Vec3d where {c.distance, 0, 0};
        if (c.type == "SPACESHIP") {
            ship(name, where);
        } else if (c.type == "POD") {
            pod(name, where);
        } else if (c.type == "BONUS") {
            bonus(name, where);
        } else {
            add({.name = name, .position = where});
        }
        Entity& mine = ammo("WPN_SENSOR_MINE", "WPN_SENSOR_MINE" + std::to_string(n), {});
        const double t0 = n * 10.0;
        at(t0);
        fire(mine);
        // One tick at the end of the start delay is enough: a mine fired at 10 s makes its first
        // check at 12 s. The mine lies at the origin, so the candidate's x is the distance.
        checksAt(mine, t0 + 2.0);
        ASSERT_EQ(weaponHits().size(), c.hit ? 1u : 0u);
        if (c.hit) {
            EXPECT_EQ(weaponHits().front().hit.hitEntityName, name);
        }
        world().removeEntity(mine.name());
        world().removeEntity(name);
        clearHits();
    }
}

// ---- Who can be hit ----

TEST_F(HitChecksTest, LaserGunAndShockNeverHitTheirShooterHomingAndMineDo) {
    struct Case {
        std::string type;
        bool shooterHit;
    };
    const std::vector<Case> cases {
        {"WPN_LASER_BEAM", false},
        {"WPN_MACHINE_GUN", false},
        {"WPN_HOMING_MISSILE", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ++n;
        const std::string name = "shooter" + std::to_string(n);
        Entity& shooter = ship(name, {0, 0, 0});
        // The shot starts 3 units behind the shooter and ends 3 units ahead, so its one step of 6
        // crosses the shooter's box from -0.5 to 0.5.
        Entity& shot = ammo(c.type, c.type + "1", {0, 0, -3}, &shooter);
        const double t0 = n * 10.0;
        at(t0);
        fire(shot);
        moveTo(shot, t0, {0, 0, -3});
        checksAt(shot, t0);
        moveTo(shot, t0 + 0.07, {0, 0, 3}); // straight through the shooter
        checksAt(shot, t0 + 0.07);
        ASSERT_EQ(weaponHits().size(), c.shooterHit ? 1u : 0u);
        if (c.shooterHit) {
            EXPECT_EQ(weaponHits().front().hit.hitEntity, &shooter);
        }
        world().removeEntity(shot.name());
        world().removeEntity(name);
        clearHits();
    }

    // The shock stands on its shooter, first in the list: the next ship in reach is hit.
    Entity& shooter = ship("shocker", {0, 0, 0});
    Entity& other = ship("other", {4, 0, 0});
    Entity& shock = ammo("WPN_ELECTRIC_SHOCK", "WPN_ELECTRIC_SHOCK1", {0, 0, 0}, &shooter);
    fire(shock);
    // The clock jumps here from about 30 s to 100 s, yet one tick yields one hit: the periods
    // missed in between are not made up. The other ship is 4 units away, within 1 + 10.
    checksAt(shock, 100.0);
    ASSERT_EQ(weaponHits().size(), 1u);
    EXPECT_EQ(weaponHits().front().hit.hitEntity, &other);

    // The mine's layer is a candidate like any other ship.
    clearHits();
    Entity& layer = ship("layer", {50, 0, 0});
    // The mine is 2 units from its layer and 48 or more from the two ships of the shock's part, so
    // the layer is the one ship in reach.
    Entity& mine = ammo("WPN_SENSOR_MINE", "WPN_SENSOR_MINE1", {52, 0, 0}, &layer);
    at(200.0);
    fire(mine);
    checksAt(mine, 202.0);
    ASSERT_EQ(weaponHits().size(), 1u);
    EXPECT_EQ(weaponHits().front().hit.hitEntity, &layer);
}

TEST_F(HitChecksTest, AShieldedShipOrReleasedPodEndsThePassWithoutAReport) {
    const std::vector<std::string> protections {"shield", "released pod"};
    int n = 0;
    for (const std::string& protection : protections) {
        SCOPED_TRACE(protection);
        ++n;
        const std::string name = "protected" + std::to_string(n);
        Entity& target = protection == "shield" ? ship(name, {2, 0, 0}) : pod(name, {2, 0, 0});
        const std::string behind = "behind" + std::to_string(n);
        // Made after the target, so it comes later in the pass, and as near to the mine. It would
        // be hit if the pass merely skipped the protected entity.
        ship(behind, {0, 0, 2});
        const auto protect = [&](bool on) {
            if (protection == "shield") {
                setShield(target, on ? 40 : 0);
            } else {
                target.setReleased(on);
            }
        };
        protect(true);
        const double t0 = n * 10.0;
        Entity& mine = ammo("WPN_SENSOR_MINE", "WPN_SENSOR_MINE" + std::to_string(n), {});
        at(t0);
        fire(mine);
        checksAt(mine, t0 + 2.0);
        EXPECT_TRUE(weaponHits().empty()) << "neither the protected entity nor the one after it";
        EXPECT_EQ(checker(mine).timerCount(), 0u) << "the reach test stopped the timer all the same";

        // The control run: with the protection off, the same target is hit from the same place, so
        // the silence before came from the protection. The first mine's timer has stopped, so it
        // adds no report.
        protect(false);
        Entity& next = ammo("WPN_SENSOR_MINE", "WPN_SENSOR_MINE" + std::to_string(n) + "b", {});
        at(t0 + 5.0);
        fire(next);
        checksAt(next, t0 + 7.0);
        ASSERT_EQ(weaponHits().size(), 1u);
        EXPECT_EQ(weaponHits().front().hit.hitEntityName, name);
        // The braced list copies the strings, so a name stays valid after the entity it came from
        // is removed.
        for (const std::string& gone : {mine.name(), next.name(), name, behind}) {
            world().removeEntity(gone);
        }
        clearHits();
    }
}

TEST_F(HitChecksTest, OnlyAHitPointExactlyAtTheProtectedTargetGetsThroughItsShield) {
    // A sweep shot's hit point stays at the origin: only a ship standing there is hit through its
    // shield. A shock's hit point is its shooter's position.
    struct Case {
        const char* what;
        std::string type;
        Vec3d target;
        bool hit;
    };
    // An offset of 1e-9 is far above a double's rounding error near 7, so it really makes a
    // different point. These rows show that the comparison is exact, with no tolerance.
    const std::vector<Case> cases {
        {"a laser through a shielded ship at the origin", "WPN_LASER_BEAM", {0, 0, 0}, true},
        {"a laser through a shielded ship just off it", "WPN_LASER_BEAM", {0, 0, 1e-9}, false},
        {"a shock at a shielded ship on the shooter's spot", "WPN_ELECTRIC_SHOCK", {7, 0, 7}, true},
        {"a shock at a shielded ship just off it", "WPN_ELECTRIC_SHOCK", {7, 0, 7 + 1e-9}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        const std::string name = "target" + std::to_string(n);
        // The shooter stands off the laser's path along x = 0, so it plays no part there. In the
        // shock rows it shares or nearly shares the target's spot and is passed over as the
        // shooter.
        Entity& shooter = ship("shooter" + std::to_string(n), {7, 0, 7});
        Entity& target = ship(name, c.target);
        setShield(target, 40);
        const bool shock = c.type == "WPN_ELECTRIC_SHOCK";
        Entity& shot =
            ammo(c.type, c.type + std::to_string(n), shock ? Vec3d(7, 0, 7) : Vec3d(0, 0, -3), &shooter);
        const double t0 = n * 10.0;
        at(t0);
        fire(shot);
        checksAt(shot, t0);
        // A shock can hit at its first check, but a laser needs a second one to have a step that
        // crosses the origin.
        if (!shock) {
            moveTo(shot, t0 + 0.07, {0, 0, 3});
            checksAt(shot, t0 + 0.07);
        }
        ASSERT_EQ(weaponHits().size(), c.hit ? 1u : 0u);
        if (shock) {
            EXPECT_EQ(dynamic_cast<const MBurstCollision&>(checker(shot)).dealtDamage(), 3)
                << "the portion counts as dealt either way";
        }
        world().removeEntity(shot.name());
        world().removeEntity(name);
        world().removeEntity(shooter.name());
        clearHits();
    }
}

// ---- The burst checker of the electric shock ----

TEST_F(HitChecksTest, AShipInReachTakesTheShockInPortionsUntilTheWholeIsDealt) {
    Entity& shooter = ship("shooter", {1, 0, 2});
    Entity& target = ship("target", {6, 0, 2});
    Entity& shock = ammo("WPN_ELECTRIC_SHOCK", "WPN_ELECTRIC_SHOCK1", {1, 0, 2}, &shooter);
    const auto& burst = dynamic_cast<const MBurstCollision&>(checker(shock));
    EXPECT_EQ(burst.totalDamage(), 100);
    // The fraction is dropped, so the portions do not add up to exactly 100.
    EXPECT_EQ(burst.damageQuantum(), 3) << "100 x 0.07 / 2.0 = 3.5";
    fire(shock);
    // The ticks are finer than the check period, so most of them find no check due. The 35 checks
    // are over well before 5 s, and the remaining ticks show that nothing more is dealt.
    for (int step = 0; step <= 500; ++step) {
        checksAt(shock, step * 0.01);
    }
    ASSERT_EQ(weaponHits().size(), 35u);
    int dealt = 0;
    for (const ReceivedHit& hit : weaponHits()) {
        EXPECT_EQ(hit.hit.hitEntity, &target);
        EXPECT_EQ(hit.hit.damage, 3);
        EXPECT_EQ(hit.hit.hitPoint, Vec3d(1, 0, 2)) << "the shock's own position";
        EXPECT_EQ(hit.weaponType, 3);
        dealt += hit.hit.damage;
    }
    // After 33 portions 99 is dealt, so check 34 still aims and brings it to 102. Check 35 finds
    // the 100 reached, deals one more portion and stops, which gives 105.
    EXPECT_EQ(dealt, 105);
    EXPECT_EQ(burst.dealtDamage(), 105);
    EXPECT_EQ(shock.hitChecker()->timerCount(), 0u) << "the check that found the whole dealt was the last";
    // The beam points at the target until the whole is dealt.
    const std::vector<BeamAim>& aims = beamAims(shock);
    // One fewer than the hits: the last check deals its portion without aiming the beam again.
    EXPECT_EQ(endpointAims(aims), 34);
    ASSERT_FALSE(aims.empty());
    EXPECT_EQ(aims.back().first, Vec3d(1, 0, 2));
    EXPECT_EQ(aims.back().second, Vec3d(6, 0, 2));
    // The world keeps the shock until its last portion: only that report ends it.
    frame(5.01);
    ASSERT_EQ(missileHits().size(), 35u);
    for (std::size_t i = 0; i < missileHits().size(); ++i) {
        EXPECT_EQ(missileHits()[i].hit.removeMissile, i == 34) << i;
    }
    EXPECT_EQ(world().getEntityByName("WPN_ELECTRIC_SHOCK1"), nullptr);
}

TEST_F(HitChecksTest, TheShockReachesOnlyShipsAndPodsWithinTheirRadiusPlusTen) {
    Entity& shooter = ship("shooter", {0, 0, 0});
    // The bonus is only 2 units away, so distance does not rule it out: a shock passes over
    // bonuses, which a mine does hit.
    bonus("bonus", {2, 0, 0});
    // Just out of reach: the limit for a radius of 1.0 is 1 + 10 = 11.
    ship("far", {0, 0, 11.5});
    Entity& shock = ammo("WPN_ELECTRIC_SHOCK", "WPN_ELECTRIC_SHOCK1", {}, &shooter);
    fire(shock);
    checksAt(shock, 0.0);
    EXPECT_TRUE(weaponHits().empty());
    // Each candidate out of reach re-aims the beam along its own look direction.
    const std::vector<BeamAim>& aims = beamAims(shock);
    ASSERT_EQ(aims.size(), 2u);
    for (const BeamAim& aim : aims) {
        EXPECT_EQ(aim.kind, BeamAim::Kind::Ray);
        EXPECT_EQ(aim.first, Vec3d(0, 0, 0));
        EXPECT_EQ(aim.up, Vec3d(1, 0, 0));
    }
    EXPECT_EQ(aims.back().second, ahead);

    // At 10.9 the pod is inside the limit of 11, and it lies behind the shooter, so the direction
    // in which the beam was pointed does not matter.
    Entity& near = pod("near", {0, 0, -10.9});
    checksAt(shock, 0.07);
    ASSERT_EQ(weaponHits().size(), 1u);
    EXPECT_EQ(weaponHits().front().hit.hitEntity, &near);
}

class HitChecksWeakShockTest : public HitCheckWorld {
protected:
    // A total of 10 gives 10 x 0.07 / 2.0 = 0.35 a check, which is cut to a portion of 0.
    std::string shockDamage() const override { return "10"; }
};

TEST_F(HitChecksWeakShockTest, AShockWhosePortionIsBelowOneNeverHitsButAimsItsBeam) {
    Entity& shooter = ship("shooter", {0, 0, 0});
    ship("target", {3, 0, 0});
    Entity& shock = ammo("WPN_ELECTRIC_SHOCK", "WPN_ELECTRIC_SHOCK1", {}, &shooter);
    EXPECT_EQ(dynamic_cast<const MBurstCollision&>(checker(shock)).damageQuantum(), 0) << "0.35";
    fire(shock);
    for (const double t : {0.0, 0.07, 0.14}) {
        checksAt(shock, t);
    }
    EXPECT_TRUE(weaponHits().empty());
    const std::vector<BeamAim>& aims = beamAims(shock);
    // The beam is aimed once at each of the three checks, so aiming does not depend on there being
    // damage to deal.
    EXPECT_EQ(endpointAims(aims), 3);
    ASSERT_FALSE(aims.empty());
    EXPECT_EQ(aims.back().second, Vec3d(3, 0, 0));
    // With portions of 0 the dealt sum stays at 0 and does not reach the total of 10, so the
    // checks go on.
    EXPECT_EQ(shock.hitChecker()->timerCount(), 1u);
}

class HitChecksTimelessShockTest : public HitCheckWorld {
protected:
    // The portion is worked out by dividing by the time to live, so a zero here needs a case of
    // its own; the test expects a portion of 0.
    std::string shockTtl() const override { return "0"; }
};

TEST_F(HitChecksTimelessShockTest, AShockWithoutATimeToLiveDealsNothingAndIsLoggedOnce) {
    Entity& shooter = ship("shooter", {0, 0, 0});
    ship("target", {3, 0, 0});
    // The capture starts before the shock is made, so a message logged while making it is counted
    // along with those from the checks.
    const leveltest::LogCapture logs;
    Entity& shock = ammo("WPN_ELECTRIC_SHOCK", "WPN_ELECTRIC_SHOCK1", {}, &shooter);
    EXPECT_EQ(dynamic_cast<const MBurstCollision&>(checker(shock)).damageQuantum(), 0);
    fire(shock);
    for (const double t : {0.0, 0.07, 0.14}) {
        checksAt(shock, t);
    }
    EXPECT_TRUE(weaponHits().empty());
    const std::string errors = leveltest::LogCapture::errors();
    // One line end in the whole log means one message, although the shock was made and then
    // checked three times.
    EXPECT_EQ(leveltest::LogCapture::count(errors, "\n"), 1) << errors;
    EXPECT_EQ(leveltest::LogCapture::count(errors, "WPN_ELECTRIC_SHOCK"), 1) << errors;
}

} // namespace
