// A ship's weapon in a small world whose weapon table the test writes: volleys on the game clock,
// bonus weapons running out, the shield, the nitro, the shock, explosions on touch and the
// entities an enemy deploys.

#include "arena_mechanics/weapons/MWeapon.h"

#include "arena/level/CacheLevel.h"
#include "arena/level/LevelDatabase.h"
#include "arena/level/LogCapture.h"
#include "arena/parts/EntityMotion.h"
#include "arena/world/ArenaWorldFixture.h"
#include "arena/world/Player.h"
#include "arena/world/RecordingParticleEffects.h"
#include "arena_mechanics/weapons/TypeNames.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/settings/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// These ids index weaponNames, which is how SetUp turns them into the WeaponID text of a row. They
// must keep step with the order of that table: shield is 5 because entry 5 is WPN_SHIELD.
constexpr int homing = 0;
constexpr int laser = 1;
constexpr int machineGun = 2;
constexpr int shock = 3;
constexpr int shield = 5;
constexpr int nitro = 6;
constexpr int defaultMissile = 8;

// Stands in the slot it is named for and keeps what it is handed.
class Heard : public EventTarget {
public:
    explicit Heard(EventTarget* parent = nullptr, std::string name = "heard")
        : EventTarget(parent, std::move(name)) {}
    // Each event's name is kept, whatever its type, and the two casts then pick out a health
    // amount or a sound kind. Nothing is passed on to the parent, so the record ends here.
    void execEvent(Event& event) override {
        names.push_back(event.getName());
        if (const auto* health = dynamic_cast<const ChangeHealthEv*>(&event)) {
            healths.push_back(health->amount);
        }
        if (const auto* sound = dynamic_cast<const SoundEv*>(&event)) {
            sounds.push_back(sound->kind);
        }
    }
    int count(const std::string& name) const {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    std::vector<std::string> names;
    std::vector<double> healths;
    std::vector<int> sounds;
};

// Each test starts at game time 10.0 with one local ship that carries the default missile. A test
// swaps in another weapon with reloadWeaponInfo, fires it through an event and then moves the
// clock by hand, so all expected times count from 10.
class MWeaponTest : public ArenaWorldFixture {
protected:
    void SetUp() override {
        ArenaWorldFixture::SetUp();
        holdPodLevel(levels, cache);
        // The row is taken by value because the WeaponID column is appended to it before it is
        // stored.
        const auto weapon = [this](int id, leveltest::Row row) {
            row.emplace_back("WeaponID", std::string(weaponNames[id]));
            levels.add("WEAPONTYPES", row);
        };
        weapon(homing, {{"NUM_ITEMS", "1"},
                        {"BURST_SIZE", "1"},
                        {"VELOCITY", "5"},
                        {"TTL", "3"},
                        {"AmmoGraphicTypeID", "GT_Missile"}});
        // Two items against a burst of three make the laser run out in the middle of a volley. The
        // time to live of -1 means that its beams do not expire.
        weapon(laser, {{"NUM_ITEMS", "2"},
                       {"BURST_SIZE", "3"},
                       {"BURST_DELAY", "0.2"},
                       {"VELOCITY", "30"},
                       {"TTL", "-1"},
                       {"AmmoGraphicTypeID", "GT_Ammo"}});
        // One volley takes 3 of the 5 items and leaves 2. Its last shot goes at 0.4 s, well before
        // the delay of 1.0 s ends, so the tests can tell the two apart.
        weapon(machineGun, {{"NUM_ITEMS", "5"},
                            {"BURST_SIZE", "3"},
                            {"BURST_DELAY", "0.2"},
                            {"DELAY", "1.0"},
                            {"VELOCITY", "10"},
                            {"TTL", "2"},
                            {"AmmoGraphicTypeID", "GT_Ammo"}});
        // A burst of 0 with a delay is the case where firing gives no shot at all but still makes
        // the weapon wait.
        weapon(shock, {{"NUM_ITEMS", "4"},
                       {"BURST_SIZE", "0"},
                       {"DELAY", "0.5"},
                       {"TTL", "2"},
                       {"AmmoGraphicTypeID", "GT_Ammo"}});
        weapon(shield, {{"NUM_ITEMS", "3"}, {"BURST_SIZE", "1"}, {"SHIELD_POWER", "40"}, {"TTL", "10"}});
        weapon(nitro, {{"NUM_ITEMS", "3"}, {"BURST_SIZE", "1"}, {"WEIGHT", "50"}, {"TTL", "5"}});
        // Entry 7 is WPN_XPLODE_ON_TOUCH. Its 30 points are what a touch between the two sides
        // costs, so 100 health becomes 70.
        weapon(7, {{"DAMAGE_HP", "30"}});
        weapon(defaultMissile, {{"NUM_ITEMS", "-1"}, {"BURST_SIZE", "1"}});
        ArenaComponents parts;
        parts.soundManager = [this](VGGame& owner) {
            auto made = std::make_unique<Heard>(&owner, "SoundManager");
            // The raw pointer is taken before ownership goes to the game. It is valid only as long
            // as the game built from these parts.
            sounds = made.get();
            return made;
        };
        parts.cockpitViewer = [this](VGGame& owner) {
            auto made = std::make_unique<Heard>(&owner, "CockpitViewer");
            cockpit = made.get();
            return made;
        };
        // The game is made again only after the rows and the parts are ready, because a game reads
        // the weapon table while it is being made. The ship has to come later still, since it
        // lives in the new game's world.
        remakeGame(parts);
        player = std::make_unique<Player>("Player1", Player::local, std::vector<Wub*> {});
        opponent = std::make_unique<Player>("Opponent", Player::opponent, std::vector<Wub*> {});
        ship = &add({.name = "ship",
                     .type = "SPACESHIP",
                     .graphic = "GT_Ship",
                     .motion = "MTP_DINAMIC",
                     .position = {0, 0, 0},
                     .health = 100,
                     .weapon = defaultMissile});
        own(*ship, Player::local, player.get());
        at(10.0);
    }
    void TearDown() override { ArenaWorldFixture::TearDown(); }
    // The entity must carry a weapon, as the pointer is dereferenced unchecked. A weapon of
    // another class makes the reference cast throw std::bad_cast, which fails the test at once.
    MWeapon& weaponOf(Entity& entity) { return dynamic_cast<MWeapon&>(*entity.weapon()); }
    // Firing goes through the ship's own event handling, not straight to the weapon, so the path
    // from entity to weapon is tested too. The clock does not move here; later shots of a burst
    // need tickAt.
    void fire(Entity& shooter, int type) {
        ActivateWeaponEv activate(shooter.name(), type);
        activate.setHopBudget(1);
        shooter.execEvent(activate);
    }
    // The game's next tick at that time.
    void tickAt(double time) {
        // The clock is set first, so that whatever the tick runs sees the new time.
        at(time);
        game->tick();
    }
    // Shots are named after their weapon with a number behind, as in WPN_LASER_BEAM2, so a match
    // at position 0 finds them. Only entities still in the world count: an expired shot lowers the
    // number again.
    int shots(const std::string& weapon) const {
        int n = 0;
        for (const auto& entity : game->world()->entities()) {
            n += entity->name().rfind(weapon, 0) == 0 ? 1 : 0;
        }
        return n;
    }
    const RecordingParticleEffects& effects() const {
        // The cast is unchecked and relies on the recording effects being the current ones while a
        // test runs.
        return static_cast<const RecordingParticleEffects&>(*ParticleEffects::current());
    }

    leveltest::LevelDatabase levels;
    CacheLevel cache;
    // Entities are given these players by raw pointer through own(), so the fixture keeps them for
    // the whole test.
    std::unique_ptr<Player> player;
    std::unique_ptr<Player> opponent;
    Entity* ship {nullptr};
    // Both listeners belong to the game; the factories in SetUp fill in these pointers.
    Heard* sounds {nullptr};
    Heard* cockpit {nullptr};
};

// With a burst of 3 and a burst delay of 0.2, shots leave at 10.0, 10.2 and 10.4. The ticks at
// 10.1 and 10.9 show that nothing comes in between or afterwards. The delay of 1.0 counts from the
// start of the volley, so the weapon is ready at 11.0 and not at 11.4.
TEST_F(MWeaponTest, AVolleyFiresItsBurstOnTheClockAndWaitsForItsDelay) {
    MWeapon& weapon = weaponOf(*ship);
    weapon.reloadWeaponInfo(machineGun);
    fire(*ship, machineGun);
    EXPECT_EQ(weapon.currentWeapon().ready, 0);
    const std::vector<std::pair<double, int>> expected {
        {10.0, 1}, {10.1, 1}, {10.2, 2}, {10.4, 3}, {10.9, 3}};
    for (const auto& [time, count] : expected) {
        tickAt(time);
        EXPECT_EQ(shots("WPN_MACHINE_GUN"), count) << time;
    }
    EXPECT_EQ(weapon.currentWeapon().numItems, 2);
    EXPECT_EQ(weapon.currentWeapon().ready, 0);
    tickAt(11.0);
    EXPECT_EQ(weapon.currentWeapon().ready, 1);
    tickAt(11.1);
    EXPECT_EQ(sounds->sounds, (std::vector<int> {7})) << "a volley sounds once";
    tickAt(12.1);
    // The first shot ended at 12.0, while the second, fired at 10.2, lives until 12.2. That leaves
    // two of the three.
    EXPECT_EQ(shots("WPN_MACHINE_GUN"), 2) << "the first shot lived its 2 s";
}

// Nothing consults the ready flag: the pace of shots is the sender's.
TEST_F(MWeaponTest, AWeaponThatIsNotReadyFiresAllTheSame) {
    MWeapon& weapon = weaponOf(*ship);
    weapon.reloadWeaponInfo(machineGun);
    fire(*ship, machineGun);
    tickAt(10.0);
    ASSERT_EQ(weapon.currentWeapon().ready, 0);
    // The first volley's next shot is not due until 10.2, so a second shot at 10.01 can only come
    // from this activation.
    fire(*ship, machineGun);
    tickAt(10.01);
    EXPECT_EQ(shots("WPN_MACHINE_GUN"), 2);
}

// The shots at 10.0 and 10.2 use up both items and the ship falls back to its default missile. The
// burst's third shot, due at 10.4, is then neither a laser nor charged to the new weapon.
TEST_F(MWeaponTest, ABonusRunsOutMidBurstAndItsLastShotStillFliesAsTheBonus) {
    MWeapon& weapon = weaponOf(*ship);
    weapon.reloadWeaponInfo(laser);
    fire(*ship, laser);
    tickAt(10.0);
    tickAt(10.2);
    tickAt(10.4);
    EXPECT_EQ(shots("WPN_LASER_BEAM"), 2) << "two items, two shots";
    EXPECT_EQ(weapon.currentWeapon().weaponId, defaultMissile);
    tickAt(10.5);
    EXPECT_EQ(cockpit->count("WeaponDisplaySelectedEv"), 1) << "the own weapon is shown again";
    Entity* last = game->world()->getEntityByName("WPN_LASER_BEAM2");
    ASSERT_NE(last, nullptr);
    // The pose is brought to 10.4 before it is read. The beam left at 10.2 from z = 6 at speed 30,
    // so after 0.2 s it stands at 6 + 6 = 12.
    last->motion()->updatePose(10.4);
    EXPECT_NEAR(last->motion()->velocity(10.4).z, 30.0, 1e-9) << "the bonus's speed";
    EXPECT_NEAR(last->motion()->position(10.4).z, 6.0 + 30.0 * 0.2, 1e-5)
        << "from 6 ahead of the ship at 10.2";
    tickAt(500.0);
    EXPECT_NE(game->world()->getEntityByName("WPN_LASER_BEAM2"), nullptr) << "no time to live";
}

TEST_F(MWeaponTest, ShotsOfAWeaponGoneMidVolleyFallAway) {
    MWeapon& weapon = weaponOf(*ship);
    weapon.reloadWeaponInfo(machineGun);
    fire(*ship, machineGun);
    tickAt(10.0);
    // The bonus arrives after the first shot, with two shots of the volley still to come at 10.2
    // and 10.4. They must not fire as nitro or as the old gun. The first shot lives until 12.0, so
    // the count of 1 is that shot alone.
    BonusSelectedEv bonus(nullptr, ship, nitro);
    weapon.execEvent(bonus);
    tickAt(10.2);
    tickAt(10.4);
    EXPECT_EQ(shots("WPN_MACHINE_GUN"), 1);
    EXPECT_EQ(weapon.currentWeapon().weaponId, nitro);
}

// The ready flag drops to 0 although no shot leaves, and comes back at 10.5, after the delay of
// 0.5 s. An empty burst must not leave the weapon blocked.
TEST_F(MWeaponTest, NoBurstFiresNothingYetTheDelayStillRuns) {
    MWeapon& weapon = weaponOf(*ship);
    weapon.reloadWeaponInfo(shock);
    fire(*ship, shock);
    tickAt(10.1);
    EXPECT_EQ(shots("WPN_ELECTRIC_SHOCK"), 0);
    EXPECT_EQ(weapon.currentWeapon().ready, 0);
    tickAt(10.5);
    EXPECT_EQ(weapon.currentWeapon().ready, 1);
}

TEST_F(MWeaponTest, AHomingMissileWithoutATargetGoesAtTheNextTickButIsHeard) {
    weaponOf(*ship).reloadWeaponInfo(homing);
    fire(*ship, homing);
    // No tick has run yet: the single shot leaves inside the activation itself. Using up the only
    // item also brings the default missile back at once.
    EXPECT_EQ(shots("WPN_HOMING_MISSILE"), 1) << "one item: fired at once";
    EXPECT_EQ(weaponOf(*ship).currentWeapon().weaponId, defaultMissile);
    tickAt(10.02);
    tickAt(10.04);
    EXPECT_EQ(shots("WPN_HOMING_MISSILE"), 0);
    EXPECT_EQ(sounds->sounds, (std::vector<int> {12}));
}

TEST_F(MWeaponTest, AShieldFillsHealthKeepsDamageOffAndLastsAFullTimeFromItsRenewal) {
    MWeapon& weapon = weaponOf(*ship);
    ship->setHealth(90);
    weapon.reloadWeaponInfo(shield);
    fire(*ship, shield);
    EXPECT_EQ(ship->health(), 100);
    EXPECT_TRUE(ship->shielded());
    // The cockpit is told 1.0 while the health is 100, so the event carries a share of full health
    // and not points.
    EXPECT_EQ(cockpit->healths, (std::vector<double> {1.0}));
    EXPECT_EQ(effects().spawned().size(), 1U);
    EXPECT_EQ(effects().spawned()[0].effect, 14);
    DamageEv hit(25);
    ship->execEvent(hit);
    EXPECT_EQ(ship->health(), 100);

    tickAt(15.0);
    // The first shield would end at 10 + 10 = 20. Renewed at 15 it lasts until 25, so it must
    // still hold at 20.5; a timer left over from the first would have dropped it by then.
    fire(*ship, shield); // renewed at half time
    tickAt(20.5);
    EXPECT_TRUE(ship->shielded()) << "the first end was cancelled";
    EXPECT_EQ(weapon.shieldPower(), 40);
    tickAt(25.0);
    EXPECT_FALSE(ship->shielded());
    EXPECT_EQ(weapon.shieldPower(), 0);
    EXPECT_FALSE(effects().spawned()[0].running == false && weapon.shieldEffect() >= 0);
}

TEST_F(MWeaponTest, AShieldEndsOnlyForItsOwnShip) {
    Entity& other = add({.name = "other",
                         .type = "SPACESHIP",
                         .graphic = "GT_Ship",
                         .motion = "MTP_DINAMIC",
                         .position = {50, 0, 0},
                         .health = 100,
                         .weapon = defaultMissile});
    own(other, Player::local, player.get());
    weaponOf(*ship).reloadWeaponInfo(shield);
    fire(*ship, shield);
    weaponOf(other).reloadWeaponInfo(shield);
    fire(other, shield);
    // The event goes to the whole game and ends a shield by power 0. Both ships belong to the same
    // player, so only the name it carries can tell them apart.
    ShieldPowerEv end(ship, 0, ship->name());
    game->execEvent(end);
    EXPECT_FALSE(ship->shielded());
    EXPECT_TRUE(other.shielded());
    EXPECT_EQ(weaponOf(other).shieldPower(), 40);
}

// Each nitro doubles the engine force up to three times the original, and each one that ends
// halves it. The second raises 2 to 3 instead of 4, and the end at 15.0 gives 1.5. Another halving
// at 17.0 would leave 0.75, so the last one to end restores the original force instead.
TEST_F(MWeaponTest, NitrosAddUpAndTheLastRestoreGivesTheEngineBack) {
    MWeapon& weapon = weaponOf(*ship);
    const double engine = ship->motion()->engineForce();
    weapon.reloadWeaponInfo(nitro);
    fire(*ship, nitro);
    tickAt(10.01);
    EXPECT_DOUBLE_EQ(ship->motion()->engineForce(), 2 * engine);
    tickAt(12.0);
    fire(*ship, nitro);
    tickAt(12.01);
    EXPECT_DOUBLE_EQ(ship->motion()->engineForce(), 3 * engine) << "capped at three times";
    tickAt(15.0);
    EXPECT_DOUBLE_EQ(ship->motion()->engineForce(), 1.5 * engine);
    tickAt(17.0);
    EXPECT_DOUBLE_EQ(ship->motion()->engineForce(), engine) << "not 0.75 for good";
    EXPECT_EQ(weapon.nitroEffect(), -1);
}

// One touch between the player's ship and an enemy: the first fields set the scene, while the two
// health values and explosionEffect are what must hold afterwards.
struct TouchCase {
    const char* name;
    const char* enemyCategory;
    int enemyType;
    bool demo;
    int shipHealth;
    int enemyHealth;
    bool explosionEffect;
};

class Explosions : public MWeaponTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(Explosions, TouchingTheOtherSideExplodes) {
    const TouchCase& c = GetParam();
    game->setDemo(c.demo);
    // A pod is made without a graphic and with its own motion type, so the category decides more
    // than the type text.
    const bool pod = std::string(c.enemyCategory) == "POD";
    Entity& enemy = add({.name = "enemy",
                         .type = c.enemyCategory,
                         .graphic = pod ? "" : "GT_Ship",
                         .motion = pod ? "MTP_POD" : "MTP_DINAMIC",
                         .position = {5, 0, 0},
                         .health = 100,
                         .weapon = defaultMissile,
                         .enemyType = c.enemyType});
    own(enemy, Player::opponent, opponent.get());
    // Reported to the player's ship as the collision pass does: the other entity in second.
    EntityCollidedEv touch(10.0, ship, &enemy);
    ship->execEvent(touch);
    EXPECT_EQ(ship->health(), c.shipHealth);
    EXPECT_EQ(enemy.health(), c.enemyHealth);
    const auto& spawned = effects().spawned();
    EXPECT_EQ(std::any_of(spawned.begin(), spawned.end(), [](const auto& s) { return s.effect == 19; }),
              c.explosionEffect);
    // The sound is expected in each case, the demo included, where health and effects stay
    // untouched.
    EXPECT_EQ(std::count(sounds->sounds.begin(), sounds->sounds.end(), 6), 1);
}

// The player's ship loses 30 outside the demo. An ordinary enemy ship loses 30 as well, whereas
// enemy type 6 and the pod keep their 100.
INSTANTIATE_TEST_SUITE_P(Cases, Explosions,
                         ::testing::Values(TouchCase {"EnemyShip", "SPACESHIP", 0, false, 70, 70, true},
                                           TouchCase {"Hunter", "SPACESHIP", 6, false, 70, 100, true},
                                           TouchCase {"Pod", "POD", 0, false, 70, 100, true},
                                           TouchCase {"Demo", "SPACESHIP", 0, true, 100, 100, false}),
                         [](const ::testing::TestParamInfo<TouchCase>& info) {
                             // The text becomes part of the test's name, so it must be unique and
                             // made of letters and digits.
                             return std::string(info.param.name);
                         });

// The collision pass tells both ships of their touch: each weapon sets off the enemy, so the
// player's ship takes the blast twice.
TEST_F(MWeaponTest, BothShipsHearTheTouchAndTheBlastComesTwice) {
    Entity& enemy = add({.name = "enemy",
                         .type = "SPACESHIP",
                         .graphic = "GT_Ship",
                         .motion = "MTP_DINAMIC",
                         .position = {5, 0, 0},
                         .health = 100,
                         .weapon = defaultMissile});
    own(enemy, Player::opponent, opponent.get());
    EntityCollidedEv toShip(10.0, ship, &enemy);
    ship->execEvent(toShip);
    EntityCollidedEv toEnemy(10.0, &enemy, ship);
    enemy.execEvent(toEnemy);
    // Two blasts of 30 take each ship from 100 to 40; the enemy pays twice just as the player's
    // ship does.
    EXPECT_EQ(ship->health(), 40);
    EXPECT_EQ(enemy.health(), 40);
}

TEST_F(MWeaponTest, MinersLayNumberedMinesAtTheEndOfTheirAnimation) {
    // These rows are added after the game was made and still take effect, because they are looked
    // up when a mine is laid.
    levels.add("ENTITYTYPES", {{"ID", "ETP_Mine"},
                               {"Type", "WEAPON"},
                               {"MotionTypeID", "MTP_STATIC"},
                               {"ANIMATIONCYCLE", "0"},
                               {"Shield", "5"}});
    levels.add("ENTITYGRAPHICS",
               {{"EntityTypeID", "ETP_Mine"}, {"GraphicTypeID", "GT_Mine"}, {"StartPosition", "0 0 -2"}});
    std::vector<std::unique_ptr<Entity>> miners;
    for (int i = 0; i < 2; ++i) {
        auto miner =
            std::make_unique<Entity>("miner" + std::to_string(i), "SPACESHIP", "GT_Ship", "MTP_DINAMIC",
                                     world().graphicTypes(), world().motionTypes(), Vec3d(20.0 * i, 0, 0),
                                     Vec3d(0, 0, 1), Vec3d(0, 1, 0), game->settingsPath(), &world(), 0.0f,
                                     "DefaultBrain.dll", true, 100, defaultMissile, "ETP_Mine", 2, false, 1);
        // Ownership moves to the world here, so the miner is used only through the returned
        // reference from now on.
        Entity& added = world().addEntity(std::move(miner));
        own(added, Player::opponent, opponent.get());
        // Firing only starts the animation. The mine is laid by the callback at its end, which the
        // test calls itself instead of waiting.
        fire(added, defaultMissile);
        EXPECT_TRUE(added.animating());
        added.fireAnimationCallback();
        EXPECT_FALSE(added.animating());
    }
    // The number runs on across miners: the first lays 0 and the second 1, so no two mines share a
    // name.
    Entity* first = world().getEntityByName("ETP_Mine : 0");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(world().getEntityByName("ETP_Mine : 1"), nullptr);
    // The start position 0 0 -2 is relative to the miner, which stands at the origin looking along
    // +z. The mine's health of 5 comes from the Shield column.
    EXPECT_NEAR(first->motion()->position(10.0).z, -2.0, 1e-9) << "two behind the miner";
    EXPECT_EQ(first->health(), 5);
}

TEST_F(MWeaponTest, AMinersStartPositionNeedsThreeNumbers) {
    levels.add("ENTITYTYPES", {{"ID", "ETP_Mine"}, {"Type", "WEAPON"}, {"MotionTypeID", "MTP_STATIC"}});
    levels.add("ENTITYGRAPHICS",
               {{"EntityTypeID", "ETP_Mine"}, {"GraphicTypeID", "GT_Mine"}, {"StartPosition", "1 2"}});
    auto miner = std::make_unique<Entity>(
        "miner", "SPACESHIP", "GT_Ship", "MTP_DINAMIC", world().graphicTypes(), world().motionTypes(),
        Vec3d(), Vec3d(0, 0, 1), Vec3d(0, 1, 0), game->settingsPath(), &world(), 0.0f, "DefaultBrain.dll",
        true, 100, defaultMissile, "ETP_Mine", 2, false, 1);
    Entity& added = world().addEntity(std::move(miner));
    try {
        // Deploying directly, without the animation, lets the exception reach this catch. Should
        // nothing be thrown, FAIL() records the failure and returns from the test.
        weaponOf(added).deployEntity(added);
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_NE(error.text().find("MWeapons/703"), std::string::npos) << error.text();
        EXPECT_NE(error.text().find("miner start pos is wrong"), std::string::npos);
    }
}

} // namespace
