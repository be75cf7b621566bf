/*
 * Fills the world with entities and checks how it finds, orders and removes them. Lookups go by
 * name, by distance or round the list of opponent ships; the visible list is rebuilt on request
 * from a viewing direction and position. Removing an entity also has to undo its ties: homing
 * missiles, particle effects and its place among the world's children. A reference from add() is
 * good just until its entity is deleted, so later checks look it up by name.
 */
#include "ArenaWorldFixture.h"

#include "RecordingParticleEffects.h"
#include "arena/parts/EntityMotion.h"
#include "arena/parts/ParticleEffects.h"
#include "core/events/GameEvents.h"

#include <algorithm>
#include <functional>

namespace {

using SpaceManagerTest = ArenaWorldFixture;

// Keeps the order of the records, so comparing the names checks sorting as well as content. The
// records point to entities, so call it before any of them is deleted.
std::vector<std::string> namesOf(const std::vector<SpaceManager::VisibleRecord>& records) {
    std::vector<std::string> names;
    for (const auto& record : records) {
        names.push_back(record.entity->name());
    }
    return names;
}

// The world remembers where the last search stopped and starts after it. The list is r0, r1, s2,
// r3, r4, s5, local: the first call finds s2, the next s5, and the one after that passes the end
// and comes round to s2. With no entities the answer is null.
TEST_F(SpaceManagerTest, NextOpponentShipGoesRoundTheList) {
    EXPECT_EQ(world().getNextPlayerShip(), nullptr);
    add({.name = "r0"});
    add({.name = "r1"});
    Entity& first = opponentShip("s2", {});
    add({.name = "r3"});
    add({.name = "r4"});
    Entity& second = opponentShip("s5", {});
    // A ship of the local side is never visited.
    Entity& local =
        add({.name = "local", .type = "SPACESHIP", .graphic = "GT_Ship", .motion = "MTP_DINAMIC"});
    own(local, 1);
    std::vector<Entity*> visits;
    EXPECT_EQ(world().getNextPlayerShip(), &first); // from position 0 the first one after it
    for (int i = 0; i < 4; ++i) {
        visits.push_back(world().getNextPlayerShip());
    }
    EXPECT_EQ(visits, (std::vector<Entity*> {&second, &first, &second, &first}));

    // With one opponent ship left, a full round ends at that same ship instead of finding nothing.
    world().removeEntity("s5");
    EXPECT_EQ(world().getNextPlayerShip(), &first);
    EXPECT_EQ(world().getNextPlayerShip(), &first);
}

TEST_F(SpaceManagerTest, NamesAreFoundIgnoringCaseAndTheFirstOfTwoActs) {
    Entity& first = add({.name = "Rock", .position = {1, 0, 0}});
    Entity& second = add({.name = "rock", .position = {2, 0, 0}});
    EXPECT_EQ(world().getEntityByName("ROCK"), &first);
    // One call removes one entity, the first added of the two that match; the second keeps the
    // name.
    world().removeEntity("rOcK");
    EXPECT_EQ(world().getEntityByName("rock"), &second);
    ASSERT_EQ(world().entities().size(), 1U);
    // Letters beyond ASCII have no case here: they must match as they are.
    add({.name = "צב"});
    EXPECT_NE(world().getEntityByName("צב"), nullptr);
    // Nothing is added between the two calls, so the number comes from a counter and not from a
    // look at the names in use.
    EXPECT_EQ(world().makeUniqueName("MISSILE"), "MISSILE1");
    EXPECT_EQ(world().makeUniqueName("MISSILE"), "MISSILE2");
}

// The distances from the ship are 50 and 20. With no opponent and no pod in the world, both
// queries answer null.
TEST_F(SpaceManagerTest, NearestQueries) {
    Entity& me = add({.name = "me", .type = "SPACESHIP", .graphic = "GT_Ship", .motion = "MTP_DINAMIC"});
    own(me, 1);
    EXPECT_EQ(world().getClosestEnemy(me), nullptr);
    EXPECT_EQ(world().getClosestPod(me), nullptr);
    Entity& near = opponentShip("near", {50, 0, 0});
    Entity& nearer = opponentShip("nearer", {0, 0, 20});
    EXPECT_EQ(world().getClosestEnemy(me), &nearer);
    // A ship already aimed at is passed over when a missile looks for a target, but it still
    // counts as the closest enemy.
    nearer.setTargeted(true, "MISSILE1");
    EXPECT_EQ(world().getClosestTargetShip(me), &near);
    EXPECT_EQ(world().getClosestEnemy(me), &nearer);
}

TEST_F(SpaceManagerTest, RemovingAHomingMissilesTargetTakesTheMissileAtTheNextTick) {
    Entity& target = opponentShip("target", {0, 0, 30});
    Entity& missile = add(
        {.name = "MISSILE7", .type = "WPN_HOMING_MISSILE", .graphic = "GT_Ammo", .motion = "MTP_MISSILE"});
    ASSERT_EQ(missile.getWeaponId(), 0);
    // The link has two ends, the missile's target pointer and the ship's targeted mark, and the
    // test sets both by hand.
    missile.motion()->setTarget(&target);
    target.setTargeted(true, "MISSILE7");

    world().removeEntity("target");
    // The pointer is cleared within the removal, since the ship it names is going away. The
    // missile itself waits for the tick.
    EXPECT_EQ(missile.motion()->target(), nullptr);
    EXPECT_NE(world().getEntityByName("MISSILE7"), nullptr) << "not inside the removal";
    game->tick();
    EXPECT_EQ(world().getEntityByName("MISSILE7"), nullptr);

    // The other way round: a removed missile frees its target for the next one.
    Entity& second = opponentShip("second", {0, 0, 40});
    Entity& another = add(
        {.name = "MISSILE8", .type = "WPN_HOMING_MISSILE", .graphic = "GT_Ammo", .motion = "MTP_MISSILE"});
    another.motion()->setTarget(&second);
    second.setTargeted(true, "MISSILE8");
    // Clearing the mark matters because getClosestTargetShip() would otherwise go on passing over
    // this ship.
    world().removeEntity("MISSILE8");
    EXPECT_FALSE(second.targeted());
}

TEST_F(SpaceManagerTest, RemovalStopsTheEffectsThatFollowTheEntity) {
    // The cast is unchecked: it relies on the fixture having installed a RecordingParticleEffects
    // as the current effects.
    auto& effects = static_cast<RecordingParticleEffects&>(*ParticleEffects::current());
    Entity& rock = add({.name = "rock"});
    effects.spawn(12, {}, &rock);
    // Follows no entity, so its recorded name is empty and stopping the rock's effects leaves it
    // running.
    effects.spawn(13, {}, nullptr);
    world().removeEntity("rock");
    ASSERT_EQ(effects.spawned().size(), 2U);
    EXPECT_FALSE(effects.spawned()[0].running);
    EXPECT_TRUE(effects.spawned()[1].running);
}

// The far distance of 150 applies just to graphics that ask for culling: GT_Far is dropped at 200
// and kept at 100, while the plain rock at 220 stays. "behind" lies at the viewer's back, and
// "aside" is 30 to the side but 1 ahead, about 88 degrees off the line of sight.
TEST_F(SpaceManagerTest, TheVisibleListHoldsWhatIsAheadNearestFirst) {
    world().setFarClippingDistance(150);
    add({.name = "ahead40", .position = {0, 0, 40}});
    add({.name = "ahead10", .position = {0, 0, 10}});
    add({.name = "behind", .position = {0, 0, -20}});
    add({.name = "aside", .position = {30, 0, 1}});
    add({.name = "farCulled", .graphic = "GT_Far", .position = {0, 0, 200}});
    add({.name = "nearCulled", .graphic = "GT_Far", .position = {0, 0, 100}});
    add({.name = "farPlain", .position = {0, 0, 220}});
    // The display, laser and shock are straight ahead at 5, 6 and 7 and would come first, but
    // these kinds are left out of the list. The bullet at 8 is a weapon too and stays in.
    add({.name = "display",
         .type = "WEAPONDISPLAY",
         .graphic = "GT_WpnDisplay",
         .motion = "MTP_ROTATE",
         .position = {0, 0, 5}});
    add({.name = "laser",
         .type = "WPN_LASER_BEAM",
         .graphic = "GT_Ammo",
         .motion = "MTP_MISSILE",
         .position = {0, 0, 6}});
    add({.name = "shock",
         .type = "WPN_ELECTRIC_SHOCK",
         .graphic = "GT_Ammo",
         .motion = "MTP_MISSILE",
         .position = {0, 0, 7}});
    add({.name = "bullet",
         .type = "WPN_MACHINE_GUN",
         .graphic = "GT_Ammo",
         .motion = "MTP_MISSILE",
         .position = {0, 0, 8}});
    // The arguments are the viewing direction, the up vector and the viewer's position.
    world().buildVisibleList({0, 0, 1}, {0, 1, 0}, {0, 0, 0});
    EXPECT_EQ(namesOf(world().visibleList()),
              (std::vector<std::string> {"bullet", "ahead10", "ahead40", "nearCulled", "farPlain"}));
}

// Both lie at the square root of 101 from the viewer. "b" was added first and stays first, so ties
// are not settled by name.
TEST_F(SpaceManagerTest, EqualDistancesKeepTheListOrder) {
    add({.name = "b", .position = {1, 0, 10}});
    add({.name = "a", .position = {-1, 0, 10}});
    world().buildVisibleList({0, 0, 1}, {0, 1, 0}, {0, 0, 0});
    EXPECT_EQ(namesOf(world().visibleList()), (std::vector<std::string> {"b", "a"}));
}

TEST_F(SpaceManagerTest, ARemovalEventForAGoneEntityDoesNothing) {
    Entity& ship = opponentShip("ship", {});
    auto* navigator = ship.navigator();
    ASSERT_NE(navigator, nullptr);
    // Carries a name and no entity pointer; a name that matches nothing leaves the list as it was.
    RemoveEntityEv stale(nullptr, "nobody");
    world().execEvent(stale);
    EXPECT_EQ(world().entities().size(), 1U);

    Entity& pod = add({.name = "pod"});
    (void)pod;
    RemoveEntityEv gone(nullptr, "ship");
    world().execEvent(gone);
    EXPECT_EQ(world().getEntityByName("ship"), nullptr);
    EXPECT_NE(world().getEntityByName("pod"), nullptr);
}

TEST_F(SpaceManagerTest, EntitiesAddedAndRemovedDuringATickAreHandledSafely) {
    // A weapon adds a shot while the world ticks, and a shot removes a rock before its turn.
    class Spawner : public EventTarget {
    public:
        Spawner(EventTarget& parent, std::function<void()> onTick)
            : EventTarget(&parent, "spawner"), m_onTick(std::move(onTick)) {}
        // Changes the world's lists from inside the world's own tick, which is the case under
        // test.
        bool tick() override {
            m_onTick();
            return EventTarget::tick();
        }

    private:
        std::function<void()> m_onTick;
    };
    add({.name = "first"});
    Spawner spawner(world(), [this] {
        world().addEntity(make({.name = world().makeUniqueName("shot")}));
        world().removeEntity("first");
    });
    world().addEventTarget(&spawner);
    add({.name = "last"});
    // The first round removes "first" and adds shot1. The later rounds find nothing to remove and
    // add shot2 and shot3.
    for (int i = 0; i < 3; ++i) {
        world().tick();
    }
    EXPECT_EQ(world().getEntityByName("first"), nullptr);
    EXPECT_NE(world().getEntityByName("shot3"), nullptr);
    // The spawner lives on the stack, so it must leave the world's children before the test ends
    // or the world would keep a dangling pointer.
    world().removeEventTarget(&spawner);
}

// Entities, ships and children are separate lists that refer to the same objects. Each must be
// emptied, because an entry left in one would point to a deleted entity.
TEST_F(SpaceManagerTest, ExitDeletesEveryEntity) {
    add({.name = "a"});
    opponentShip("b", {});
    ExitGameEv exit;
    world().execEvent(exit);
    EXPECT_TRUE(world().entities().empty());
    EXPECT_TRUE(world().ships().empty());
    EXPECT_TRUE(world().children().empty());
}

} // namespace
