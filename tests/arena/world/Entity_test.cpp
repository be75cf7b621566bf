/*
 * Sends events to single entities and checks what they do to health, engine force, collidability,
 * lifetime and child parts. An entity from make() is held by the test, while add() puts it into
 * the fixture's world and gives back a reference. The clock stands still, so a test about
 * durations moves it with at() and then ticks for the change to show. Damage counts just for an
 * entity with an owner, mines apart, so the ship tests call own() first.
 */
#include "ArenaWorldFixture.h"

#include "arena/parts/EntityMotion.h"
#include "arena/parts/EntityNavigator.h"
#include "arena/parts/EntityWeapon.h"
#include "arena/world/OwnerHandler.h"
#include "arena/world/Player.h"
#include "arena_mechanics/ArenaMechanics.h"
#include "arena_presentation/ArenaPresentation.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/settings/Exception.h"

#include <algorithm>

namespace {

using EntityTest = ArenaWorldFixture;

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The category follows from the whole type string, not from a shared beginning: WPN_MACHINE_GUN is
// a weapon with id 2, while plain WEAPON is an obstacle with no weapon id. A missile carries id 8,
// the same as WPN_X.
TEST_F(EntityTest, TheTypeStringGivesTheCategoryAndTheWeaponId) {
    struct Case {
        std::string type;
        std::string graphic;
        EntityCategory category;
        int weaponId;
    };
    const std::vector<Case> cases {
        {"WPN_MACHINE_GUN", "GT_Ammo", EntityCategory::WEAPON, 2},
        {"WPN_X", "GT_Ammo", EntityCategory::WEAPON, 8},
        {"MISSILE", "GT_Missile", EntityCategory::MISSILE, 8},
        {"Gate", "GT_Rock", EntityCategory::OBSTACLE, Entity::unsetWeaponId},
        {"WEAPON", "GT_Mine", EntityCategory::OBSTACLE, Entity::unsetWeaponId},
        {"POD", "GT_Rock", EntityCategory::POD, Entity::unsetWeaponId},
        {"WEAPONDISPLAY", "GT_WpnDisplay", EntityCategory::WEAPONDISPLAY, Entity::unsetWeaponId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        if (c.category == EntityCategory::POD) {
            continue; // pods need the level's podium graphics: see the pod test
        }
        const auto entity = make({.name = "e", .type = c.type, .graphic = c.graphic});
        EXPECT_EQ(entity->category(), c.category);
        EXPECT_EQ(entity->getWeaponId(), c.weaponId);
    }
    // "Gate" is in the table above and "gate" is not, so type names are matched with their case
    // and an unmatched one throws.
    try {
        make({.name = "e", .type = "gate"});
        FAIL() << "a type outside the table was taken";
    } catch (const Exception& error) {
        EXPECT_NE(error.text().find("unknown entity type:gate"), std::string::npos) << error.text();
    }
}

// Each plan differs from the defaults in one field besides the name, so the text shows which
// lookup threw. "mtp_static" differs from the default in case alone, so motion types are matched
// with their case.
TEST_F(EntityTest, MissingTypesFailConstructionWithTheirTexts) {
    const std::vector<std::pair<EntityPlan, std::string>> cases {
        {{.name = "e", .motion = "mtp_static"}, "couldn't find the motionTypeID:mtp_static"},
        {{.name = "e", .graphic = "GT_Nothing"}, "couldn't find the graphicTypeID:GT_Nothing"},
    };
    for (const auto& [plan, text] : cases) {
        try {
            make(plan);
            // Records the failure without leaving the test, so the second case still runs.
            ADD_FAILURE() << text;
        } catch (const Exception& error) {
            EXPECT_NE(error.text().find(text), std::string::npos) << error.text();
        }
    }
}

// Both entities are obstacles without an owner, differing in name and graphic. The rock ignores
// the 4 points and stays at 10; the mine takes them, 10 - 4 = 6.
TEST_F(EntityTest, DamageNeedsAnOwnerUnlessItIsAMine) {
    Entity& rock = add({.name = "Rock1", .health = 10});
    Entity& mine = add({.name = "Mine1", .graphic = "GT_Mine", .health = 10});
    for (Entity* entity : {&rock, &mine}) {
        DamageEv damage(4);
        entity->execEvent(damage);
    }
    EXPECT_EQ(rock.health(), 10);
    EXPECT_EQ(mine.health(), 6);
}

// The health the ship is made with, 20, is also its maximum. Raised to 35 by hand, it is back at
// 20 once the damage event has been handled, and the shield keeps the 5 points from taking it
// lower.
TEST_F(EntityTest, AShieldedShipKeepsItsHealthButIsStillCappedAtTheMaximum) {
    Player player("tester", 1, {});
    Entity& ship = add({.name = "PLAYER:tester",
                        .type = "SPACESHIP",
                        .graphic = "GT_Ship",
                        .motion = "MTP_DINAMIC",
                        .health = 20});
    own(ship, 1, &player);
    ship.setShielded(true);
    ship.setHealth(35);
    DamageEv damage(5);
    ship.execEvent(damage);
    EXPECT_EQ(ship.health(), 20);
}

// Damage of 10 brings the health to exactly 0 and the game goes on. One more point would make it
// -1: that ends the game, and the stored health is held at 0.
TEST_F(EntityTest, TheLocalShipEndsTheGameOnlyBelowZero) {
    Player player("tester", 1, {});
    Entity& ship = add({.name = "PLAYER:tester",
                        .type = "SPACESHIP",
                        .graphic = "GT_Ship",
                        .motion = "MTP_DINAMIC",
                        .health = 10});
    own(ship, 1, &player);
    DamageEv exact(10);
    ship.execEvent(exact);
    EXPECT_EQ(ship.health(), 0);
    EXPECT_FALSE(contains(gameEvents->received(), "EndGameWithInfoEv"));

    DamageEv more(1);
    ship.execEvent(more);
    EXPECT_EQ(ship.health(), 0);
    ASSERT_TRUE(contains(gameEvents->received(), "EndGameWithInfoEv"));
}

// The force is the type's force times 100 / weight, so 100 is neutral and 200 gives 40 / 2 = 20.
// Weight 10 would give 400 and is capped at 3 * 40 = 120. Zero and negative weights leave the
// force alone, which also avoids a division by zero.
TEST_F(EntityTest, WeightChangesTheEngineForceWithinThreeTimesTheType) {
    struct Case {
        int weight;
        double force;
    };
    for (const Case c : {Case {200, engineForce / 2}, Case {10, 3 * engineForce}, Case {100, engineForce},
                         Case {0, engineForce}, Case {-50, engineForce}}) {
        SCOPED_TRACE(c.weight);
        // A new ship for each case, so that no case starts from the force the one before it left.
        const auto ship =
            make({.name = "ship", .type = "SPACESHIP", .graphic = "GT_Ship", .motion = "MTP_DINAMIC"});
        ChangeWeightEv weight(ship.get(), c.weight);
        ship->execEvent(weight);
        EXPECT_DOUBLE_EQ(ship->motion()->engineForce(), c.force);
    }
}

// With no entity pointer in the event, the name decides who is meant. It is compared without
// regard to case: "player:TESTER" reaches this ship and halves its force from 40 to 20.
TEST_F(EntityTest, AWeightEventNamingAnotherEntityChangesNothing) {
    const auto ship =
        make({.name = "PLAYER:tester", .type = "SPACESHIP", .graphic = "GT_Ship", .motion = "MTP_DINAMIC"});
    ChangeWeightEv other(nullptr, 200);
    other.name = "PLAYER:someone";
    ship->execEvent(other);
    EXPECT_DOUBLE_EQ(ship->motion()->engineForce(), engineForce);
    ChangeWeightEv mine(nullptr, 200);
    mine.name = "player:TESTER";
    ship->execEvent(mine);
    EXPECT_DOUBLE_EQ(ship->motion()->engineForce(), engineForce / 2);
}

TEST_F(EntityTest, ATemporaryChangeOfCollidableIsUndoneAfterItsDuration) {
    Entity& rock = add({.name = "Rock1"});
    at(10.0);
    EntityCollidableEv off(false, true, 2.0);
    rock.execEvent(off);
    EXPECT_FALSE(rock.collidable());
    at(11.9);
    rock.tick();
    EXPECT_FALSE(rock.collidable());
    at(12.0);
    rock.tick();
    EXPECT_TRUE(rock.collidable());
}

TEST_F(EntityTest, CollisionRules) {
    const auto rock = make({.name = "rock"});
    const auto hunter = make({.name = "hunter",
                              .type = "SPACESHIP",
                              .graphic = "GT_Ship",
                              .motion = "MTP_DINAMIC",
                              .enemyType = Entity::wubHunterEnemyType});
    const auto other = make({.name = "other",
                             .type = "SPACESHIP",
                             .graphic = "GT_Ship",
                             .motion = "MTP_DINAMIC",
                             .enemyType = 1});
    // The rock's own flag is enough to refuse a collision: after the event it turns the other ship
    // away, though nothing was changed on that ship.
    EXPECT_TRUE(rock->canCollideWith(*hunter));
    EntityCollidableEv off(false);
    rock->execEvent(off);
    EXPECT_FALSE(rock->canCollideWith(*other));
}

TEST_F(EntityTest, AMissileGoesAfterTwoSecondsAndAShipGetsItsBrainOnlyOnTheOpponentsSide) {
    at(3.0);
    Entity& missile =
        add({.name = "MISSILE1", .type = "MISSILE", .graphic = "GT_Missile", .motion = "MTP_MISSILE"});
    // The plan's default health is 10, but a missile starts with 1.
    EXPECT_EQ(missile.health(), 1);
    // Made at 3.0, the missile is due at 5.0: still there at 4.9, gone with the tick at exactly
    // 5.0.
    at(4.9);
    game->tick();
    EXPECT_NE(world().getEntityByName("MISSILE1"), nullptr);
    at(5.0);
    game->tick();
    EXPECT_EQ(world().getEntityByName("MISSILE1"), nullptr);
    // The entity's own removal after five seconds finds no missile of that name any more.
    at(8.0);
    game->tick();
    EXPECT_EQ(world().getEntityByName("MISSILE1"), nullptr);

    Player local("tester", 1, {});
    Entity& mine =
        add({.name = "PLAYER:tester", .type = "SPACESHIP", .graphic = "GT_Ship", .motion = "MTP_DINAMIC"});
    own(mine, 1, &local);
    Entity& enemy = opponentShip("enemy", {});
    // Counts to exactly one, so a part listed twice among the children fails as well as a missing
    // one.
    const auto isChild = [](const Entity& e, const EventTarget* part) {
        return std::count(e.children().begin(), e.children().end(), part) == 1;
    };
    EXPECT_FALSE(isChild(mine, mine.brain()));
    EXPECT_TRUE(isChild(enemy, enemy.brain()));
    EXPECT_TRUE(isChild(enemy, enemy.navigator()));
    // The weapon of a ship is one of its children.
    EXPECT_TRUE(isChild(enemy, enemy.weapon()));
}

TEST_F(EntityTest, AShipThinksAtItsTypesPeriodFromTheBrainSettings) {
    // Builds a second game whose brain factory notes the period it is handed. The factory runs
    // while the ship is constructed, so the settings and types must be in the world before that.
    // The ship is declared after the game and so is destroyed before it.
    const auto periodOf = [this](int enemyType) {
        double seen = 0;
        ArenaComponents components;
        components.brain = [&seen](Entity& entity, const std::string&, double period) {
            seen = period;
            return std::make_unique<RecordingStandIn>(&entity, "MLogic");
        };
        VGGame other(nullptr, game->gameFolder(), withArenaPresentation(withArenaMechanics(components)));
        VGGame::setCurrent(&other);
        other.world()->setBrainSetting("BrainSettings", "HoverTHINKCYCLE", 0.5);
        other.world()->setBrainSetting("BrainSettings", "MinerTHINKCYCLE", 0);
        other.world()->motionTypes() = world().motionTypes();
        other.world()->graphicTypes() = world().graphicTypes();
        Entity ship("s", "SPACESHIP", "GT_Ship", "MTP_DINAMIC", other.world()->graphicTypes(),
                    other.world()->motionTypes(), {}, {0, 0, 1}, {0, 1, 0}, "", other.world(), 0, "", true,
                    10, Entity::noWeapon, Entity::noDeployType, enemyType, false, 1);
        // Put back before the second game is destroyed on return, so that the current game is not
        // left pointing at it.
        VGGame::setCurrent(game.get());
        return seen;
    };
    // Type 1 takes its period from the Hover key, set to 0.5 above.
    EXPECT_DOUBLE_EQ(periodOf(1), 0.5);
    EXPECT_DOUBLE_EQ(periodOf(2), Entity::defaultThinkPeriod); // 0 is no period
    EXPECT_DOUBLE_EQ(periodOf(0), Entity::defaultThinkPeriod); // no key at all
}

} // namespace
