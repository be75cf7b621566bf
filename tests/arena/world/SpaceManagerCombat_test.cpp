/*
 * Drives the world's combat handlers directly and reads the result from health, entity names and
 * timer counts. Pods, missiles and mines are made through the helpers, then a hit, release,
 * display or capture event is passed to the world. Work put off for later shows as a new timer: on
 * the root control when a pod is handed on, on the game for a blink or the cockpit's message.
 * Tests therefore compare a count taken before the step with the one after it.
 */
#include "ArenaWorldFixture.h"

#include "arena/level/CacheLevel.h"
#include "arena/parts/EntityMotion.h"
#include "arena/world/OwnerHandler.h"
#include "arena/world/Player.h"
#include "arena/world/PlayerManager.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/runtime/StandInTarget.h"
#include "support/ScopedProfileFolder.h"

#include "../level/LevelDatabase.h"

namespace {

class CombatTest : public ArenaWorldFixture {
protected:
    // The base set-up comes first because the pod level and the players need its game.
    void SetUp() override {
        ArenaWorldFixture::SetUp();
        holdPodLevel(levels, cache);
        GlobalControlComponents components;
        components.wubker = [](GlobalControl& r) { return std::make_unique<StandInTarget>(&r, "Wubker"); };
        components.localDb = [](GlobalControl& r) { return std::make_unique<StandInTarget>(&r, "LocalDb"); };
        root = std::make_unique<GlobalControl>(nullptr, components);
        // Given to the player manager's handler alone, so the world is not asked to make ships for
        // them. The handler fills in the event's player, which is read below.
        AddPlayerEv mine(1, {}, "tester");
        AddPlayerEv theirs(2, {}, "server");
        game->playerManager()->onAddPlayerEv(mine);
        game->playerManager()->onAddPlayerEv(theirs);
        local = mine.player;
        opponent = theirs.player;
    }
    // Runs in the reverse order of the set-up: the fixture is taken down while the root control
    // still exists.
    void TearDown() override {
        ArenaWorldFixture::TearDown();
        root.reset();
    }
    // The graphic stays empty because a pod takes it from the cached level. The character gets the
    // pod's entity name, which ties the two together. Kind 1 is the local side; any other kind
    // gets the opponent.
    Entity& pod(const std::string& name, int kind, int health) {
        Entity& made =
            add({.name = name, .type = "POD", .graphic = "", .motion = "MTP_POD", .health = health});
        own(made, kind, kind == 1 ? local : opponent, wub(name + "-wub", name));
        return made;
    }
    Entity& missile(const std::string& name, int kind) {
        Entity& made =
            add({.name = name, .type = "MISSILE", .graphic = "GT_Missile", .motion = "MTP_MISSILE"});
        own(made, kind);
        return made;
    }
    // The missile is named and the target is given both by pointer and by name. With removeMissile
    // left false, a missile that disappears was removed by the world's own rules.
    void hit(const std::string& missileName, Entity& target, int damage, bool removeMissile = false) {
        MissileHitEv event;
        event.missileName = missileName;
        event.hitEntity = &target;
        event.damage = damage;
        event.hitEntityName = target.name();
        event.removeMissile = removeMissile;
        world().onMissileHitEv(event);
    }

    testsupport::ScopedProfileFolder profile;
    leveltest::LevelDatabase levels;
    CacheLevel cache;
    std::unique_ptr<GlobalControl> root;
    Player* local {nullptr};
    Player* opponent {nullptr};
};

TEST_F(CombatTest, AnEmptiedOpponentPodIsHandedOnOnce) {
    Entity& target = pod("server Wub #1", 2, 10);
    missile("MISSILE1", 1);
    // Later checks are relative to this count, so timers already there do not matter.
    const std::size_t before = root->timerCount();
    // The weapon factor of a game that has loaded no characters is 0: set the health by hand.
    DamageEv toOne(9);
    target.execEvent(toOne);
    ASSERT_EQ(target.health(), 1);
    target.setHealth(10);
    DamageEv toTen(0);
    target.execEvent(toTen);
    // A hit that takes the pod to exactly 0 hands it on; one more at 0 does not.
    target.setHealth(0);
    hit("MISSILE1", target, 5);
    EXPECT_EQ(root->timerCount(), before) << "a pod already at 0 is not handed on";
    target.setHealth(1);
    // The step from 1 to 0 adds one timer. The repeated hit finds the pod at 0 and adds none, so a
    // pod is not handed on twice.
    missile("MISSILE2", 2);
    hit("MISSILE2", target, 1);
    EXPECT_EQ(target.health(), 0);
    EXPECT_EQ(root->timerCount(), before + 1);
    hit("MISSILE2", target, 1);
    EXPECT_EQ(root->timerCount(), before + 1);
}

// Twenty hits of 10 would be 200 points against a health of 40, yet it stays at 40. The hits are
// counted instead, and the count starts a blink at 8 and again ten hits later.
TEST_F(CombatTest, ShootingOwnPodsCostsNothingAndBlinksOnTheEighthAndEighteenth) {
    Entity& own = pod("PLAYER:tester Wub #1", 1, 40);
    missile("MISSILE1", 1);
    missile("MISSILE2", 2);
    std::vector<int> blinks;
    for (int i = 1; i <= 20; ++i) {
        const std::size_t before = game->timerCount();
        hit("MISSILE1", own, 10);
        // The game is not ticked inside the loop, so no timer can run out here and a higher count
        // means that this hit started a blink.
        if (game->timerCount() > before) {
            blinks.push_back(i);
        }
    }
    EXPECT_EQ(blinks, (std::vector<int> {8, 18}));
    EXPECT_EQ(own.health(), 40);
    const std::size_t before = game->timerCount();
    hit("MISSILE2", own, 10);
    EXPECT_EQ(game->timerCount(), before);
    EXPECT_EQ(own.health(), 40);
}

// The mine that meets the local pod does no damage but is used up. The second one meets an
// opponent's ship and its damage counts: 8 - 5 = 3.
TEST_F(CombatTest, MinesHurtOnlyOpponentShipsAndGoWithTheHit) {
    Entity& enemy = opponentShip("enemy", {});
    Entity& own = pod("PLAYER:tester Wub #1", 1, 40);
    OwnerSetEv owner;
    owner.ownerKind = 2;
    owner.player = opponent;
    enemy.execEvent(owner);
    enemy.setHealth(8);
    add({.name = "WPN_SENSOR_MINE1", .type = "WEAPON", .graphic = "GT_Mine"});
    hit("WPN_SENSOR_MINE1", own, 10);
    EXPECT_EQ(own.health(), 40);
    EXPECT_EQ(world().getEntityByName("WPN_SENSOR_MINE1"), nullptr) << "a mine goes with its hit";
    add({.name = "WPN_SENSOR_MINE2", .type = "WEAPON", .graphic = "GT_Mine"});
    hit("WPN_SENSOR_MINE2", enemy, 5);
    EXPECT_EQ(enemy.health(), 3);
}

// The hit of 50 would empty a pod of 10, but with comm mode 0 the health is left alone. The
// missile goes even though the event does not ask for its removal.
TEST_F(CombatTest, InAMultiplayerGameAHitOnlyRemovesTheMissile) {
    Entity& target = pod("server Wub #1", 2, 10);
    missile("MISSILE1", 1);
    game->setCommMode(0);
    hit("MISSILE1", target, 50);
    EXPECT_EQ(target.health(), 10);
    EXPECT_EQ(world().getEntityByName("MISSILE1"), nullptr);
}

TEST_F(CombatTest, InTheDemoAnEmptiedPodGetsItsHealthBack) {
    game->setDemo(true);
    Entity& target = pod("server Wub #1", 2, 10);
    const std::size_t before = root->timerCount();
    // Calls the emptied-pod step itself, without a hit. In the demo it adds no timer to the root
    // control, so the pod is not handed on.
    world().onPodEmptied(0, target, target.owner().wub(), local, target.name());
    EXPECT_EQ(target.health(), 10);
    EXPECT_EQ(root->timerCount(), before);
}

// The handler answers through the event: it fills in the name, start position and start velocity
// and marks it handled. The missile takes over the ship's owner kind and has the ship as its
// owner.
TEST_F(CombatTest, AReleasedMissileFliesFromItsShooterAndNamesAreNeverReused) {
    Entity& ship = add({.name = "PLAYER:tester",
                        .type = "SPACESHIP",
                        .graphic = "GT_Ship",
                        .motion = "MTP_DINAMIC",
                        .position = {1, 0, 2}});
    own(ship, 1, local);
    ship.motion()->SetVelocity(0, {0, 0, 5});
    ship.motion()->updatePose(0);
    MissileReleasedEv first(0, "PLAYER:tester");
    world().onMissileReleasedEv(first);
    EXPECT_EQ(first.missileName, "MISSILE1");
    EXPECT_EQ(first.handled, 1);
    // Looking along z: 100 forward on top of the ship's own 5.
    EXPECT_NEAR(first.startVelocity.z, 105.0, 1e-9);
    EXPECT_DOUBLE_EQ(first.startPosition.x, 1.0);
    Entity* made = world().getEntityByName("MISSILE1");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ownerKind(), 1);
    EXPECT_EQ(made->owner().owner(), &ship);
    // With MISSILE1 gone its name is free again, yet the next shot is MISSILE2: numbers go on
    // counting and do not fill gaps.
    world().removeEntity("MISSILE1");
    MissileReleasedEv second(0, "PLAYER:tester");
    world().onMissileReleasedEv(second);
    EXPECT_EQ(second.missileName, "MISSILE2");
    // A shooter that is not in the world gets no missile, which shows as an empty name.
    MissileReleasedEv gone(0, "nobody");
    world().onMissileReleasedEv(gone);
    EXPECT_TRUE(gone.missileName.empty());
}

TEST_F(CombatTest, TheWeaponDisplayIsReplacedOrRemoved) {
    WeaponDisplaySelectedEv show;
    show.displayGraphic = "GT_WpnDisplay";
    world().onWeaponDisplaySelectedEv(show);
    ASSERT_NE(world().weaponDisplay(), nullptr);
    EXPECT_EQ(world().weaponDisplay()->name(), "WEAPON_DISPLAY");
    // An event without a graphic takes the display away, both from the world's pointer and from
    // the entity list.
    WeaponDisplaySelectedEv none;
    world().onWeaponDisplaySelectedEv(none);
    EXPECT_EQ(world().weaponDisplay(), nullptr);
    EXPECT_EQ(world().getEntityByName("WEAPON_DISPLAY"), nullptr);
}

TEST_F(CombatTest, ACaptureRemovesThePodAtTheNextTickAndTellsTheCockpitASecondLater) {
    Entity& target = pod("server Wub #1", 2, 10);
    at(2.0);
    WonWubOnGameEv won(target.owner().wub(), local);
    world().onWonWubOnGameEv(won);
    // The handler just marks the pod, so it can still be read here. The tick deletes it, and
    // target must not be used after that.
    EXPECT_TRUE(target.captured());
    EXPECT_TRUE(target.removed());
    game->tick();
    EXPECT_EQ(world().getEntityByName("server Wub #1"), nullptr);
    EXPECT_EQ(game->timerCount(), 1U) << "the cockpit's WonWubCockPitEv waits for 3.0";
}

} // namespace
