/*
 * Checks which motion class each kind of entity is given and how the classes other than the plain
 * ship motion behave. The tests place entities through the world fixture, set the clock with at()
 * or run a whole frame with frame(), and compare poses with figures worked out by hand. The
 * missile tests go further: an owner event starts the collision checks, each check tests the
 * stretch flown since the one before, and a hit is queued and reaches the receivers a frame later.
 * So the clock, the pose, the owner and the velocity must be set in that order.
 */
#include "MotionWorldFixture.h"

#include "arena/parts/EntityMotion.h"
#include "arena/world/Player.h"
#include "arena/world/PlayerManager.h"
#include "arena_mechanics/motion/MAttachedMotion.h"
#include "arena_mechanics/motion/MBonusMotion.h"
#include "arena_mechanics/motion/MMissleMotion.h"
#include "arena_mechanics/motion/MObstacleMotion.h"
#include "arena_mechanics/motion/MSpinMotion.h"
#include "arena_mechanics/motion/MVelocityMotion.h"
#include "arena_mechanics/motion/MotionFactory.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <typeindex>

namespace {

// The look-at the tests expect of an entity that was added without one.
const Vec3d ahead {0, 0, 1};
const Vec3d upright {0, 1, 0};

// Compares component by component, so the tolerance is not a distance. A NaN in the actual vector
// fails, because each comparison with it is false. The result carries both vectors for the failure
// message.
testing::AssertionResult near(const Vec3d& actual, const Vec3d& expected, double tolerance = 1e-9) {
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance &&
        std::abs(actual.z - expected.z) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

// ---- Which motion each entity gets, and the motions that are not missiles ----

class MotionVariantsTest : public MotionWorldFixture {
protected:
    Entity& ship(const std::string& name, const Vec3d& position) {
        return add({.name = name,
                    .type = "SPACESHIP",
                    .graphic = "GT_Ship",
                    .motion = "MTP_DINAMIC",
                    .position = position});
    }
    // Without a shooter the ammunition has no parent, which is enough for the tests that set the
    // target by hand.
    Entity& homing(const std::string& name, const Vec3d& position, Entity* shooter = nullptr) {
        return add({.name = name,
                    .type = "WPN_HOMING_MISSILE",
                    .graphic = "GT_Ammo",
                    .motion = "MTP_MISSILE",
                    .position = position,
                    .parent = shooter});
    }
};

TEST_F(MotionVariantsTest, EachKindOfEntityGetsItsMotion) {
    Entity& shooter = ship("PLAYER:tester", {});
    struct Case {
        std::string type;
        std::string graphic;
        std::string motion;
        // Empty for an entity that gets no motion at all. A type_index is used because type_info
        // itself cannot be copied into a table.
        std::optional<std::type_index> expected;
        bool isStatic;
    };
    // The entity's type decides the class, not its motion type: the WPN_ rows share MTP_MISSILE
    // and yet get four different classes. Being static is a separate matter: the sensor mine has
    // the obstacle's motion but is not static, while the rows with the same class and MTP_STATIC
    // are.
    const std::vector<Case> cases {
        {"MISSILE", "GT_Missile", "MTP_MISSILE", typeid(MMissleMotion), false},
        {"OBSTACLE", "GT_Rock", "MTP_STATIC", typeid(MObstacleMotion), true},
        {"Gate", "GT_Rock", "MTP_STATIC", typeid(MObstacleMotion), true},
        {"WEAPON", "GT_Mine", "MTP_STATIC", typeid(MObstacleMotion), true},
        {"POD", "", "MTP_POD", typeid(MMotion), false},
        {"SPACESHIP", "GT_Ship", "MTP_DINAMIC", typeid(MMotion), false},
        {"BONUS", "GT_Rock", "MTP_BONUS", typeid(MBonusMotion), false},
        // Made static whatever its motion type says.
        {"WEAPONDISPLAY", "GT_WpnDisplay", "MTP_ROTATE", typeid(MSpinMotion), true},
        {"WPN_HOMING_MISSILE", "GT_Ammo", "MTP_MISSILE", typeid(MAmmoMotion), false},
        {"WPN_LASER_BEAM", "GT_Ammo", "MTP_MISSILE", typeid(MMotion), false},
        {"WPN_MACHINE_GUN", "GT_Ammo", "MTP_MISSILE", typeid(MMotion), false},
        {"WPN_ELECTRIC_SHOCK", "GT_Ammo", "MTP_MISSILE", typeid(MAttachedMotion), false},
        {"WPN_SENSOR_MINE", "GT_Mine", "MTP_MISSILE", typeid(MObstacleMotion), false},
        {"TEXTENTITY", "GT_Rock", "MTP_STATIC", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // With a start position of 0, rfind looks only at the beginning, so this is a prefix test.
        // Ammunition gets the shooter as its parent, which the attached motion of the shock needs.
        const bool ammunition = c.type.rfind("WPN_", 0) == 0;
        const auto entity = make({.name = c.type + "1",
                                  .type = c.type,
                                  .graphic = c.graphic,
                                  .motion = c.motion,
                                  .parent = ammunition ? &shooter : nullptr});
        if (!c.expected) {
            EXPECT_EQ(entity->motion(), nullptr);
            continue;
        }
        ASSERT_NE(entity->motion(), nullptr);
        // Compares the exact dynamic type. A dynamic_cast would also accept a derived class where
        // the base is expected, and MMotion is expected in several rows.
        EXPECT_EQ(std::type_index(typeid(*entity->motion())), *c.expected);
        EXPECT_EQ(entity->motion()->isStatic(), c.isStatic);
        const auto& children = entity->children();
        // The motion is reachable in two ways, through motion() and as one of the entity's
        // children, and both must give the same object.
        EXPECT_NE(std::find(children.begin(), children.end(), entity->motion()), children.end());
    }
}

TEST_F(MotionVariantsTest, TheShockStandsWhereItsShooterIsAndTakesNoEvents) {
    Entity& shooter = ship("PLAYER:tester", {5, 0, 5});
    at(1.0);
    Entity& shock = add({.name = "WPN_ELECTRIC_SHOCK1",
                         .type = "WPN_ELECTRIC_SHOCK",
                         .graphic = "GT_Ammo",
                         .motion = "MTP_MISSILE",
                         .position = {5, 0, 5},
                         .parent = &shooter});
    auto& motion = dynamic_cast<MAttachedMotion&>(*shock.motion());
    // The owner is the shooter and not the shock it was made for, so the position can follow the
    // ship.
    EXPECT_EQ(&motion.owner(), &shooter);

    shooter.motion()->SetVelocity(1.0, {4, 0, -2});
    frame(1.5);
    EXPECT_TRUE(near(motion.position(1.5), shooter.motion()->position(1.5)));
    // Half a second at (4, 0, -2) takes the ship from (5, 0, 5) to (7, 0, 4). The line above would
    // also hold if both had stayed put, so the place is checked as well.
    EXPECT_TRUE(near(motion.position(1.5), {7, 0, 4}, 1e-5));

    // On a plain ship these two events would store the forces and start the acceleration updates.
    // Here both forces stay 0 and the timer id stays -1, the value for no updates started.
    UpdateForceEv push(1.5, 1.0);
    StartGameRunEv start;
    motion.execEvent(push);
    motion.execEvent(start);
    EXPECT_EQ(motion.sideForce(), 0.0);
    EXPECT_EQ(motion.forwardForce(), 0.0);
    EXPECT_EQ(motion.accelTimerId(), -1);
}

TEST_F(MotionVariantsTest, AMineGivenAVelocityReportsMovingButNeverMoves) {
    at(2.0);
    Entity& mine = add({.name = "WPN_SENSOR_MINE1",
                        .type = "WPN_SENSOR_MINE",
                        .graphic = "GT_Mine",
                        .motion = "MTP_MISSILE",
                        .position = {10, 0, -4}});
    auto& motion = dynamic_cast<MObstacleMotion&>(*mine.motion());
    EXPECT_FALSE(motion.isMoving());
    // The world gives every new piece of ammunition its release velocity.
    motion.SetVelocity(2.0, {30, 0, 40});
    EXPECT_TRUE(motion.isMoving());
    // No motion event reaches it: no acceleration updates, no steering.
    StartGameRunEv start;
    UpdateForceEv push(1.0, 1.0);
    motion.execEvent(start);
    motion.execEvent(push);
    EXPECT_EQ(motion.accelTimerId(), -1);
    EXPECT_EQ(motion.forwardForce(), 0.0);
    // The times run from the moment of release to 7 s later, well past the 2.5 s for which a plain
    // motion follows its velocity. A mine that took the velocity would already be at (13, 0, 0) at
    // 2.1.
    for (const double t : {2.0, 2.1, 2.5, 4.0, 9.0}) {
        SCOPED_TRACE(t);
        frame(t);
        EXPECT_EQ(motion.position(t), Vec3d(10, 0, -4));
        EXPECT_EQ(motion.velocity(t), Vec3d());
        EXPECT_EQ(motion.acceleration(t), Vec3d());
        EXPECT_EQ(motion.lookAt(), ahead);
        EXPECT_TRUE(motion.isMoving());
    }
}

TEST_F(MotionVariantsTest, HomingAmmunitionWithoutATargetStepsOneUnitAlongItsLookAtPerFrame) {
    // The first step adds the start speed: 2.7 plus a quarter of the shooter's speed along the
    // shot, never less than 2.7.
    struct Case {
        Vec3d shooterVelocity;
        double firstStep;
    };
    // Only the part of the shooter's velocity along +z counts. 8 ahead adds 8 / 4 = 2; 8 backward
    // would take 2 away but is held at 2.7; 8 sideways has no part along the shot and adds
    // nothing.
    const std::vector<Case> cases {
        {{0, 0, 0}, 1 + 2.7},
        {{0, 0, 8}, 1 + 2.7 + 2.0},
        {{0, 0, -8}, 1 + 2.7},
        {{8, 0, 0}, 1 + 2.7},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstStep);
        ++n;
        Entity& shooter = ship("shooter" + std::to_string(n), {3, 0, -20});
        // Each case goes back to the same clock time, so the numbered names are what keeps its
        // entities apart from those of earlier cases.
        at(1.0);
        shooter.motion()->SetVelocity(1.0, c.shooterVelocity);
        // Brings the shooter's velocity up to date before the ammunition is made from it.
        shooter.motion()->updatePose(1.0);
        Entity& ammo = homing("WPN_HOMING_MISSILE" + std::to_string(n), {3, 0, 0}, &shooter);
        // The shooter is stopped before the first frame. The extra speed still shows in the first
        // step, so it was taken when the ammunition was made.
        shooter.motion()->SetVelocity(1.0, {});
        auto& motion = dynamic_cast<MAmmoMotion&>(*ammo.motion());
        EXPECT_EQ(motion.target(), nullptr);

        frame(1.0);
        // The ammunition was placed at height 0 but flies at height 1.
        EXPECT_TRUE(near(motion.position(1.0), {3, 1.0, c.firstStep}));
        // Frames far apart or close together: one unit each.
        double z = c.firstStep;
        // The gaps range from 0.01 s to 1.59 s, yet z grows by 1 each time: the step belongs to
        // the frame and not to the time passed. The start speed is not added again.
        for (const double t : {1.01, 1.3, 1.31, 2.9, 2.95}) {
            frame(t);
            z += 1;
            EXPECT_TRUE(near(motion.position(t), {3, 1.0, z})) << "at " << t;
            EXPECT_EQ(motion.lookAt(), ahead);
        }
    }
}

TEST_F(MotionVariantsTest, HomingAmmunitionTurnsGraduallyTowardItsTargetAndLosesARemovedOne) {
    Entity& enemy = opponentShip("enemy", {40, 0, 0});
    at(1.0);
    Entity& ammo = homing("WPN_HOMING_MISSILE1", {0, 0, 0});
    auto& motion = dynamic_cast<MAmmoMotion&>(*ammo.motion());
    // Set by hand, so this test does not depend on how ammunition picks a target.
    motion.setTarget(&enemy);
    EXPECT_EQ(motion.target(), &enemy);

    // At most 0.25 per component before normalising: (0, 0, 1) + (0.25, 0, -0.25).
    frame(1.01);
    // The sum is (0.25, 0, 0.75) with length 0.7906, and dividing by that gives these figures.
    EXPECT_TRUE(near(motion.lookAt(), {0.31622776601683794, 0, 0.94868329805051377}, 1e-12));
    double t = 1.01;
    int frames = 1;
    // Where the target is seen from the ammunition, in the horizontal plane.
    const auto aim = [&] {
        Vec3d to = enemy.motion()->position(t).subtract(motion.position(t));
        to.y = 0;
        return to.normalized();
    };
    // Ends when the look-at is within about 0.8 degrees of the target (cosine 0.9999), or after 20
    // frames so that a failure to turn cannot loop forever.
    for (; frames < 20 && motion.lookAt().dot(aim()) < 0.9999; ++frames) {
        const Vec3d before = motion.lookAt();
        t += 0.01;
        frame(t);
        const Vec3d after = motion.lookAt();
        EXPECT_EQ(after.y, 0.0);
        EXPECT_NEAR(after.length(), 1.0, 1e-12);
        // A change of at most 0.25 in x and in z turns a unit look-at by at most asin(0.25 * sqrt 2).
        EXPECT_LE(std::acos(std::min(1.0, after.dot(before))), std::asin(0.25 * std::sqrt(2.0)) + 1e-12)
            << "at frame " << frames;
        EXPECT_EQ(motion.position(t).y, 1.0);
    }
    // At 20.7 degrees a frame, 90 degrees cannot be done in fewer than 4 frames.
    EXPECT_GE(frames, 4) << "a quarter turn takes several frames";
    EXPECT_LT(frames, 20) << "the ammunition never faced its target";

    // Taken out of the world: the ammunition flies straight on.
    world().removeEntity("enemy");
    EXPECT_EQ(motion.target(), nullptr);
    const Vec3d from = motion.position(t);
    const Vec3d heading = motion.lookAt();
    t += 0.01;
    frame(t);
    EXPECT_TRUE(near(motion.lookAt(), heading, 1e-12));
    EXPECT_TRUE(near(motion.position(t), {from.x + heading.x, 1.0, from.z + heading.z}));

    // Removed by the world's removal event.
    Entity& other = opponentShip("other", {-40, 0, 0});
    motion.setTarget(&other);
    EXPECT_EQ(motion.target(), &other);
    // The event is queued with no delay and runs within the next frame, so the target is still set
    // until then.
    game->addTimer(std::make_unique<RemoveEntityEv>(nullptr, "other"), 0, 0);
    t += 0.01;
    frame(t);
    EXPECT_EQ(world().getEntityByName("other"), nullptr);
    EXPECT_EQ(motion.target(), nullptr);
}

TEST_F(MotionVariantsTest,
       TheLocalSidesHomingAmmunitionChasesTheNearestOpponentShipTheOtherSidesTheLocalShip) {
    AddPlayerEv mine(1, {}, "tester");
    AddPlayerEv theirs(2, {}, "server");
    // Adding the players fills in the player pointers of the two events, which the lines below
    // use.
    game->playerManager()->onAddPlayerEv(mine);
    game->playerManager()->onAddPlayerEv(theirs);
    Entity& localShip = ship("PLAYER:tester", {});
    own(localShip, 1, mine.player);
    // The other side's ammunition finds its target through this link and not by distance.
    mine.player->ship = &localShip;
    // Added before the nearer ship, so taking the first opponent found would give the wrong
    // answer. From (0, 0, 2) the distances are about 60 and 32.
    Entity& far = opponentShip("far", {60, 0, 0});
    Entity& nearest = opponentShip("nearest", {0, 0, -30});

    Entity& ours = homing("WPN_HOMING_MISSILE1", {0, 0, 2});
    own(ours, 1, mine.player);
    EXPECT_EQ(ours.motion()->target(), &nearest);
    // Being chosen raises the mark of the target only; the ship passed over keeps 0.
    EXPECT_EQ(nearest.missileTargetMark(), 1);
    EXPECT_EQ(far.missileTargetMark(), 0);

    // Released 2 units from the ship "far" and 60 from the local ship. A search for the nearest
    // ship would pick "far", so this shows that the other side goes for the local ship.
    Entity& shot = homing("WPN_HOMING_MISSILE2", {60, 0, 2});
    own(shot, 2, theirs.player);
    EXPECT_EQ(shot.motion()->target(), &localShip);
}

TEST_F(MotionVariantsTest, TheWeaponDisplayTurnsAtTwoRadiansASecondWhereItWasPut) {
    Entity& display = add({.name = "WeaponDisplay",
                           .type = "WEAPONDISPLAY",
                           .graphic = "GT_WpnDisplay",
                           .motion = "MTP_ROTATE",
                           .position = {-7, -2.7, 15}});
    auto& spin = dynamic_cast<MSpinMotion&>(*display.motion());
    struct Row {
        double t;
        Vec3d lookAt; // (sin 2t, 0, cos 2t)
    };
    // At 0.25 s the angle is 0.5, so x = sin 0.5 = 0.479 and z = cos 0.5 = 0.878. The position,
    // with its height of -2.7, stays exactly as given.
    for (const Row& row : {Row {0.0, {0, 0, 1}}, Row {0.25, {0.479425538604203, 0, 0.8775825618903728}},
                           Row {1.0, {0.9092974268256817, 0, -0.4161468365471424}},
                           Row {2.5, {-0.9589242746631385, 0, 0.28366218546322625}}}) {
        SCOPED_TRACE(row.t);
        frame(row.t);
        EXPECT_TRUE(near(spin.lookAt(), row.lookAt, 1e-12));
        EXPECT_EQ(spin.position(row.t), Vec3d(-7, -2.7, 15));
        EXPECT_EQ(spin.velocity(row.t), Vec3d());
    }
}

TEST_F(MotionVariantsTest, ABonusBubbleDropsWhileItGrowsForThreeSecondsThenBobs) {
    Entity& bonus = add({.name = "BONUS1", .type = "BONUS", .graphic = "GT_Rock", .motion = "MTP_BONUS"});
    // The extra 0.4 ms is there to be dropped: the start time must be exactly 10 and the end
    // exactly 3 s later.
    at(10.0004);
    MotionRequest request;
    request.kind = MotionRequest::Kind::Bonus;
    request.motionType = bonus.motionType();
    request.entity = &bonus;
    request.position = {5, 2, -3};
    request.halfHeight = 0.8;
    // Made straight from a request, so that the start, the resting point and the half height are
    // known to the test. The result is owned here and apart from the motion the entity got when it
    // was added.
    const auto made = makeMotion(request);
    auto& bubble = dynamic_cast<MBonusMotion&>(*made);
    EXPECT_EQ(bubble.startTime(), 10.0);
    EXPECT_EQ(bubble.endTime(), 13.0);

    // At 11.5 half of the 3 s has passed. The scale grows with the square root of that share up to
    // 1.25, which gives about 0.884.
    const double grown = std::sqrt(0.5) * 1.25;
    struct Row {
        double clock;
        double scale;
        double height; // above the resting point
        double angle;  // of the look-at
    };
    // The clock is read to the whole millisecond.
    const std::vector<Row> rows {
        {9.0, 0, 3.0, 9.0},
        {10.0004, 0, 3.0, 10.0},
        {11.5009, grown, (std::sin(11.5) * 0.333333 + 0.8) * grown + (1 - 0.0625) * 3, 6 * 0.25 + 11.5},
        {13.0, 1.25, (std::sin(13.0) * 0.333333 + 0.8) * 1.25, 6 + 13.0},
        {20.2507, 1.25, (std::sin(20.25) * 0.333333 + 0.8) * 1.25, 6 + 20.25},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.clock);
        at(row.clock);
        // The argument is 0 in each row while the expected pose changes, so the bubble goes by the
        // game's clock and not by the time it is passed.
        bubble.updatePose(0.0);
        EXPECT_NEAR(bubble.scale(), row.scale, 1e-12);
        EXPECT_TRUE(near(bubble.position(row.clock), {5, 2 + row.height, -3}, 1e-12));
        EXPECT_TRUE(near(bubble.lookAt(), {std::cos(row.angle), 0, std::sin(row.angle)}, 1e-12));
    }
}

// ---- The missile ----

class MotionVariantsMissileTest : public MotionWorldFixture {
protected:
    // The owner is set and the first check made at start. The next check, at nextCheck, is the one
    // that tests the flight.
    static constexpr double start = 1.0;
    static constexpr double nextCheck = start + MMissleMotion::checkPeriod;

    Entity& missile(const std::string& name, const Vec3d& position = {}) {
        return add({.name = name,
                    .type = "MISSILE",
                    .graphic = "GT_Missile",
                    .motion = "MTP_MISSILE",
                    .position = position});
    }
    Entity& rock(const std::string& name, const Vec3d& position) {
        return add({.name = name, .position = position});
    }
    // The missile's owner is set at `start`: its first check finds it at a, the next one, a check
    // period later, at b. The hits of that check reach the receivers at the following frame.
    void flyAndCheck(Entity& shot, const Vec3d& a, const Vec3d& b, Entity* shooter, int kind = 1) {
        EntityMotion& motion = *shot.motion();
        at(start);
        motion.setPose(start, a, ahead, upright);
        OwnerSetEv owner;
        owner.owner = shooter;
        // The player is the local one whichever side shoots; only the shooter and the kind vary
        // between tests.
        owner.player = &local;
        owner.ownerKind = kind;
        shot.execEvent(owner);
        frame(start);
        // The velocity is set after the first check, so that check records a. It covers b - a in
        // exactly one check period: 20 units in 0.07 s is about 286 units a second.
        motion.SetVelocity(start, b.subtract(a).scale(1 / MMissleMotion::checkPeriod));
        frame(nextCheck);
    }
    // A hundredth of a second is less than a check period, so the queued hits arrive without
    // another check adding to them.
    void deliverHits() { frame(nextCheck + 0.01); }
    void SetUp() override {
        MotionWorldFixture::SetUp();
        // Placed well away from the paths flown in these tests, so the ship is hit in none of them
        // by chance.
        shooter = &add({.name = "PLAYER:tester",
                        .type = "SPACESHIP",
                        .graphic = "GT_Ship",
                        .motion = "MTP_DINAMIC",
                        .position = {-50, 0, -50}});
    }

    // Hits are compared with the address of this object, so it must outlive the missiles that
    // carry it.
    Player local {"tester", 1, {}};
    Entity* shooter {nullptr};
};

TEST_F(MotionVariantsMissileTest, AMissileIsKilledTwoSecondsAfterItWasMade) {
    at(3.0);
    missile("MISSILE1");
    at(3.5);
    missile("MISSILE2");
    struct Row {
        double t;
        bool first;
        bool second;
    };
    // The 2 s count from each missile's own making: 3.0 gives 5.0 and 3.5 gives 5.5. The missile
    // is there a millisecond before and gone in the frame at the time itself. Neither has an
    // owner, so the lifetime does not wait for one.
    for (const Row& row : {Row {4.999, true, true}, Row {5.0, false, true}, Row {5.499, false, true},
                           Row {5.5, false, false}}) {
        SCOPED_TRACE(row.t);
        frame(row.t);
        EXPECT_EQ(world().getEntityByName("MISSILE1") != nullptr, row.first);
        EXPECT_EQ(world().getEntityByName("MISSILE2") != nullptr, row.second);
    }
}

TEST_F(MotionVariantsMissileTest, AMissileChecksEveryPointZeroSevenSecondsOnceItsOwnerIsSet) {
    at(0.5);
    Entity& shot = missile("MISSILE1", {0, 1, 0});
    auto& motion = dynamic_cast<MMissleMotion&>(*shot.motion());
    motion.SetVelocity(0.5, {10, 0, 0});
    // An exact binary fraction and much shorter than the check period, so a frame never holds two
    // checks.
    const double step = 1.0 / 128;
    std::vector<double> checks;
    // The start of the stretch to test moves at each check. As the missile keeps moving, a change
    // in it shows that a check was made.
    Vec3d last = motion.checkStart();
    const auto run = [&](double from, double to) {
        for (double t = from; t <= to; t += step) {
            frame(t);
            if (motion.checkStart() != last) {
                checks.push_back(t);
                last = motion.checkStart();
                EXPECT_EQ(last, motion.position(t));
            }
        }
    };
    run(0.5, 1.0);
    EXPECT_TRUE(checks.empty()) << "no check before the owner is known";

    OwnerSetEv owner;
    owner.owner = shooter;
    owner.ownerKind = 1;
    shot.execEvent(owner);
    EXPECT_EQ(motion.ownerName(), "PLAYER:tester");
    run(1.0, 1.3);
    // Due at 1.0, 1.07, 1.14, 1.21 and 1.28; the sixth would come at 1.35, after the run.
    ASSERT_EQ(checks.size(), 5u);
    for (std::size_t k = 0; k < checks.size(); ++k) {
        // A check runs in the first frame at or after its due time, so it is late by less than one
        // step: the one due at 1.07 runs at 1.0703125. The 1e-9 allows for rounding in the sum.
        const double due = 1.0 + static_cast<double>(k) * MMissleMotion::checkPeriod;
        EXPECT_GE(checks[k], due - 1e-9) << k;
        EXPECT_LT(checks[k], due + step) << k;
    }
    EXPECT_TRUE(hits().empty());
}

TEST_F(MotionVariantsMissileTest, AMissileThatHasNotMovedTestsNoEntity) {
    Entity& target = rock("Rock1", {20, 0, 0});
    Entity& shot = missile("MISSILE1");
    // The missile stands right over the rock, so a test of the rock could not be left out for
    // distance. It is left out because the stretch has no length.
    flyAndCheck(shot, {20, 1, 0}, {20, 1, 0}, shooter);
    // The count of body requests tells an entity that was skipped from one that was tested and
    // missed; both leave the list of hits empty.
    EXPECT_EQ(bodyRequests(target), 0);
    // Moved a little, far from the rock: the rock is looked at, and missed.
    shot.motion()->setPose(nextCheck, {5, 1, 0}, ahead, upright);
    shot.motion()->SetVelocity(nextCheck, {1, 0, 0});
    frame(nextCheck + MMissleMotion::checkPeriod);
    EXPECT_EQ(bodyRequests(target), 1);
    deliverHits();
    EXPECT_TRUE(hits().empty());
}

TEST_F(MotionVariantsMissileTest, BeyondTheArenaSizeEveryCheckReportsAHitOnNothing) {
    // A report without an entity has a null pointer, the name "-1" and no damage. Its point is the
    // missile's own position, height included, and the missile is still to be removed.
    const auto expectOutside = [&](const MissileHit& hit, const std::string& name, const Vec3d& at) {
        EXPECT_EQ(hit.missileName, name);
        EXPECT_EQ(hit.player, &local);
        EXPECT_EQ(hit.hitEntity, nullptr);
        EXPECT_EQ(hit.hitEntityName, "-1");
        EXPECT_EQ(hit.damage, 0);
        EXPECT_TRUE(near(hit.hitPoint, at, 1e-9));
        EXPECT_TRUE(hit.removeMissile);
    };
    // |(177, 1, 177)| = 250.32 and |(177.2, 1, 177.2)| = 250.60 around the arena size 250.5.
    struct Case {
        Vec3d to;
        bool outside;
    };
    int n = 0;
    for (const Case& c : {Case {{177, 1, 177}, false}, Case {{177.2, 1, 177.2}, true}}) {
        SCOPED_TRACE(c.outside);
        const std::string name = "MISSILE" + std::to_string(++n);
        const std::size_t before = hits().size();
        flyAndCheck(missile(name), {160, 1, 160}, c.to, shooter);
        deliverHits();
        // The list of hits grows over the whole test, so each case counts only what it added.
        ASSERT_EQ(hits().size() - before, c.outside ? 1u : 0u);
        if (c.outside) {
            expectOutside(hits().back(), name, c.to);
            EXPECT_EQ(world().getEntityByName(name), nullptr) << "the world removes the missile";
        }
        world().removeEntity(name);
    }

    // Across a rock beyond the arena: the rock is not tested, and each check reports until the
    // world has removed the missile.
    Entity& farRock = rock("FarRock", {190, 0, 190});
    Entity& shot = missile("MISSILE3");
    auto& motion = dynamic_cast<MMissleMotion&>(*shot.motion());
    const Vec3d beyond {195, 1, 195};
    flyAndCheck(shot, {170, 1, 170}, beyond, shooter);
    // With the check made by the timer these two calls make three. The reports are still queued
    // here, so the missile exists and each call finds it outside again.
    motion.checkMissileCollision();
    motion.checkMissileCollision();
    const std::size_t before = hits().size();
    deliverHits();
    ASSERT_EQ(hits().size() - before, 3u);
    for (std::size_t i = before; i < hits().size(); ++i) {
        expectOutside(hits()[i], "MISSILE3", beyond);
    }
    // The arena's limit is tested first and ends the check before a body is asked for.
    EXPECT_EQ(bodyRequests(farRock), 0);
}

TEST_F(MotionVariantsMissileTest, AHitReportsTheEntityTheDamageAndWhereItWasHit) {
    Player opponent("server", 2, {});
    // Every target's footprint spans x 18..22, z -2..2; the swept segments run at height 1.
    struct Case {
        std::string label;
        std::function<Entity&(const std::string& name)> place;
        Vec3d a;
        Vec3d b;
        int missileKind;
        Vec3d hitPoint;
    };
    const Vec3d west {10, 1, 0.5};
    const Vec3d east {30, 1, 0.5};
    // The return type has to be written out: a lambda left to deduce it would return a copy of the
    // entity and not a reference to the one in the world.
    const auto aRock = [this](const std::string& name) -> Entity& { return rock(name, {20, 0, 0}); };
    const auto aPod = [this](const std::string& name) -> Entity& {
        return add({.name = name,
                    .type = "POD",
                    .graphic = "",
                    .motion = "MTP_POD",
                    .position = {20, 0, 0},
                    .health = 100});
    };
    const auto aShip = [this](const std::string& name) -> Entity& {
        return add({.name = name,
                    .type = "SPACESHIP",
                    .graphic = "GT_Ship",
                    .motion = "MTP_DINAMIC",
                    .position = {20, 0, 0}});
    };
    const auto aLevelMine = [this](const std::string& name) -> Entity& {
        return add(
            {.name = "ETP_Mine" + name, .type = "WEAPON", .graphic = "GT_Mine", .position = {20, 0, 0}});
    };
    // The ordinary cases give the point where the path first crosses the footprint, at height 0:
    // flying east from x 10 that is 18, flying west from 30 it is 22. A released pod, a shielded
    // ship and a level mine met by the local side give no crossing; there the hit point is where
    // the missile is at the check, at height 1.
    const std::vector<Case> cases {
        // Two crossings: the one nearer to where the missile was at the last check.
        {"eastward through a rock", aRock, west, east, 1, {18, 0, 0.5}},
        {"westward through a rock", aRock, east, west, 1, {22, 0, 0.5}},
        {"northward through a rock", aRock, {20.5, 1, -10}, {20.5, 1, 10}, 1, {20.5, 0, -2}},
        {"southward through a rock", aRock, {20.5, 1, 10}, {20.5, 1, -10}, 1, {20.5, 0, 2}},
        {"into a rock", aRock, west, {20, 1, 0.5}, 1, {18, 0, 0.5}},
        {"through a pod", aPod, east, west, 1, {22, 0, 0.5}},
        {"through a released pod",
         [&](const std::string& name) -> Entity& {
             Entity& pod = aPod(name);
             pod.setReleased(true);
             return pod;
         },
         east, west, 1, west},
        {"through a ship", aShip, west, east, 1, {18, 0, 0.5}},
        {"through a shielded ship",
         [&](const std::string& name) -> Entity& {
             Entity& ship = aShip(name);
             setShield(ship, 50);
             return ship;
         },
         west, east, 1, east},
        {"the local side through a level mine", aLevelMine, west, east, 1, east},
        {"the other side through a level mine", aLevelMine, west, east, 2, {18, 0, 0.5}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string suffix = std::to_string(++n);
        Entity& target = c.place("Target" + suffix);
        // Copied, because the name is still needed when the entity that holds it is being removed.
        const std::string targetName = target.name();
        const std::size_t before = hits().size();
        flyAndCheck(missile("MISSILE" + suffix), c.a, c.b, shooter, c.missileKind);
        deliverHits();
        // Stops the test if there is no hit, since back() on an empty list is undefined.
        ASSERT_EQ(hits().size() - before, 1u);
        const MissileHit& hit = hits().back();
        EXPECT_EQ(hit.missileName, "MISSILE" + suffix);
        EXPECT_EQ(hit.player, &local);
        EXPECT_EQ(hit.hitEntity, &target);
        EXPECT_EQ(hit.hitEntityName, targetName);
        // The same figure for each target: a shield or a released pod does not change the damage
        // the missile reports.
        EXPECT_EQ(hit.damage, missileDamage);
        EXPECT_TRUE(near(hit.hitPoint, c.hitPoint, 1e-9));
        EXPECT_TRUE(hit.removeMissile);
        EXPECT_EQ(world().getEntityByName("MISSILE" + suffix), nullptr);
        // The next target goes to the same place, and one left standing there would be hit in its
        // stead.
        world().removeEntity(targetName);
    }
}

TEST_F(MotionVariantsMissileTest, TheShooterAndWhatCannotBeHitArePassedOver) {
    struct Case {
        std::string label;
        std::function<Entity&(const std::string& name)> place;
        // Makes the placed entity the missile's owner; otherwise the fixture's ship is the owner.
        bool isShooter;
        std::size_t hits;
    };
    // The rock comes first as the control: the same path gives one hit there, so a count of 0 in
    // the other cases means the entity was passed over and not that the missile flew wide.
    const std::vector<Case> cases {
        {"a rock",
         [this](const std::string& name) -> Entity& {
             return rock(name, {20, 0, 0});
         },
         false, 1},
        {"the shooter",
         [this](const std::string& name) -> Entity& {
             return add({.name = name,
                         .type = "SPACESHIP",
                         .graphic = "GT_Ship",
                         .motion = "MTP_DINAMIC",
                         .position = {20, 0, 0}});
         },
         true, 0},
        {"a rock that cannot collide",
         [this](const std::string& name) -> Entity& {
             Entity& made = rock(name, {20, 0, 0});
             // Switches collisions off by the event sent to the entity itself, after it has been
             // added like the first rock.
             EntityCollidableEv off(false);
             made.execEvent(off);
             return made;
         },
         false, 0},
        {"another missile",
         [this](const std::string& name) -> Entity& {
             return missile(name, {20, 1, 0});
         },
         false, 0},
        {"ammunition",
         [this](const std::string& name) -> Entity& {
             return add({.name = "WPN_SENSOR_MINE" + name,
                         .type = "WPN_SENSOR_MINE",
                         .graphic = "GT_Mine",
                         .position = {20, 0, 0}});
         },
         false, 0},
        {"the weapon display",
         [this](const std::string& name) -> Entity& {
             return add(
                 {.name = name, .type = "WEAPONDISPLAY", .graphic = "GT_WpnDisplay", .position = {20, 0, 0}});
         },
         false, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string suffix = std::to_string(++n);
        Entity& placed = c.place("InTheWay" + suffix);
        const std::string placedName = placed.name();
        const std::size_t before = hits().size();
        flyAndCheck(missile("MISSILE" + suffix), {10, 1, 0.5}, {30, 1, 0.5}, c.isShooter ? &placed : shooter);
        deliverHits();
        EXPECT_EQ(hits().size() - before, c.hits);
        world().removeEntity(placedName);
        // After a hit the world has already taken the missile out, but in the cases without one it
        // is still flying and would be left over for the next case.
        world().removeEntity("MISSILE" + suffix);
    }
}

TEST_F(MotionVariantsMissileTest, OfTwoEntitiesCrossedTheOneEarlierInTheWorldIsHit) {
    // Added first on purpose. It spans x 24..28 and the nearer rock 12..16, and one check sweeps
    // both from 5 to 35. The search takes the first crossed entity in the world's order, whatever
    // the distance, and reports that one alone, at x 24.
    Entity& farther = rock("Farther", {26, 0, 0});
    rock("Nearer", {14, 0, 0});
    flyAndCheck(missile("MISSILE1"), {5, 1, 0.5}, {35, 1, 0.5}, shooter);
    deliverHits();
    ASSERT_EQ(hits().size(), 1u);
    EXPECT_EQ(hits()[0].hitEntity, &farther);
    EXPECT_TRUE(near(hits()[0].hitPoint, {24, 0, 0.5}));
}

TEST_F(MotionVariantsMissileTest, ThePodHitsOfTheLocalSideReachTheTutorialAtOnce) {
    HitLog tutorial(nullptr, "WLroot");
    game->setTutorialGamePart(&tutorial);
    Entity& serverShip = add({.name = "Server:opponent",
                              .type = "SPACESHIP",
                              .graphic = "GT_Ship",
                              .motion = "MTP_DINAMIC",
                              .position = {-50, 0, 50}});
    struct Case {
        std::string label;
        std::string type;
        bool released;
        // The only thing that tells the sides apart here: the player and the owner kind stay those
        // of the local side in each case.
        Entity* shooter;
        bool told;
    };
    // The tutorial hears of a hit only if three things hold together: the target is a pod, it is
    // not released, and the shooter is the local ship. Each of the last three cases changes one of
    // them.
    const std::vector<Case> cases {
        {"a pod", "POD", false, shooter, true},
        {"a rock", "OBSTACLE", false, shooter, false},
        {"a pod hit by the server's side", "POD", false, &serverShip, false},
        {"a released pod", "POD", true, shooter, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string suffix = std::to_string(++n);
        Entity& target = add({.name = "Target" + suffix,
                              .type = c.type,
                              .graphic = c.type == "POD" ? "" : "GT_Rock",
                              .motion = c.type == "POD" ? "MTP_POD" : "MTP_STATIC",
                              .position = {20, 0, 0},
                              .health = 100});
        target.setReleased(c.released);
        const std::size_t told = tutorial.hits.size();
        const std::size_t before = hits().size();
        flyAndCheck(missile("MISSILE" + suffix), {10, 1, 0.5}, {30, 1, 0.5}, c.shooter);
        // Told at the check, before the game's receivers have it.
        ASSERT_EQ(tutorial.hits.size() - told, c.told ? 1u : 0u);
        // The game's own receivers have nothing yet and the missile is still there, so the call to
        // the tutorial did not go through the queue.
        EXPECT_EQ(hits().size(), before);
        EXPECT_NE(world().getEntityByName("MISSILE" + suffix), nullptr);
        if (c.told) {
            EXPECT_EQ(tutorial.hits.back().hitEntity, &target);
            EXPECT_EQ(tutorial.hits.back().missileName, "MISSILE" + suffix);
        }
        deliverHits();
        EXPECT_EQ(hits().size() - before, 1u) << "the queued hit still reaches the receivers, once";
        EXPECT_EQ(world().getEntityByName("MISSILE" + suffix), nullptr) << "and the world applied it";
        // Counted again after the delivery: the queued event must not reach the tutorial a second
        // time.
        EXPECT_EQ(tutorial.hits.size() - told, c.told ? 1u : 0u);
        world().removeEntity(target.name());
    }
    // The game holds only a pointer to the local object tutorial, so it is cleared before that
    // object goes out of scope.
    game->setTutorialGamePart(nullptr);
}

} // namespace
