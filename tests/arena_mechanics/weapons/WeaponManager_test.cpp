/*
 * Exercises the catalogue that turns the level's WEAPONTYPES rows into weapon records and reacts
 * to weapon hits. The fixture writes the rows first, then starts capturing the log and only then
 * builds a manager, since the reading happens in the constructor. Tests of records ask that
 * manager directly. Tests of hits send events, which reach the manager owned by the running game,
 * and look at the recorded effects and at the world.
 */
#include "arena_mechanics/weapons/WeaponManager.h"

#include "arena/level/CacheLevel.h"
#include "arena/parts/ParticleEffects.h"
#include "arena/world/ArenaWorldFixture.h"
#include "arena/world/RecordingParticleEffects.h"
#include "arena_mechanics/ArenaMechanics.h"
#include "arena_presentation/ArenaPresentation.h"
#include "core/events/MechanicsEvents.h"
#include "core/events/PresentationEvents.h"

#include "arena/level/LevelDatabase.h"
#include "arena/level/LogCapture.h"

#include <array>
#include <filesystem>
#include <optional>
#include <tuple>

namespace {

using leveltest::LogCapture;

// Every field, so that two records compare whole; the offset as numbers gtest can print.
auto fieldsOf(const WeaponInfo& w) {
    // A field added to WeaponInfo must be added here too, or the comparisons in these tests will
    // not notice it.
    return std::make_tuple(
        w.weaponId, w.name, w.displayName, w.displayGraphic, w.ammoGraphic, w.firingGraphic, w.delay,
        w.numItems, w.velocity, w.burstSize, w.burstDelay, w.damage, w.shieldPower, w.ttl, w.weight,
        std::array<double, 3> {w.displayOffset.x, w.displayOffset.y, w.displayOffset.z}, w.ready);
}

constexpr int shield = 5;
constexpr int nitro = 6; // the weapon the table leaves out
// No column of the table supplies this offset. Records filled from a row carry it, while a record
// without a row keeps the default one.
const Vec3d displayOffset {-7.0, -2.7, 15.0};

class WeaponManagerTest : public ArenaWorldFixture {
protected:
    void SetUp() override {
        ArenaWorldFixture::SetUp();
        holdPodLevel(levels, cache);
        for (int id = 0; id < weaponTypeCount; ++id) {
            const std::string name(weaponNames[id]);
            if (id == shield) {
                // Numbers as the table may write them: fractions, trailing text, nothing at all.
                levels.add("WEAPONTYPES", {{"WeaponID", name},
                                           {"DisplayName", "Shield"},
                                           {"DisplayGraphicTypeID", "GT_ShieldDisplay"},
                                           {"AmmoGraphicTypeID", "GT_ShieldAmmo"},
                                           {"FiringGraphicTypeID", "GT_ShieldFiring"},
                                           {"DELAY", "1.5"},
                                           {"NUM_ITEMS", "3 shots"},
                                           {"VELOCITY", "12.9"},
                                           {"BURST_SIZE", "2"},
                                           {"BURST_DELAY", "0.25"},
                                           {"DAMAGE_HP", ""},
                                           {"SHIELD_POWER", "-40"},
                                           {"TTL", "6.5s"},
                                           {"WEIGHT", "x5"}});
            } else if (id != nitro) {
                // The item count differs from weapon to weapon (id 0 has 1, id 4 has 5), so a
                // record read from the wrong row would show.
                levels.add("WEAPONTYPES", {{"WeaponID", name},
                                           {"DisplayGraphicTypeID", "GT_" + name},
                                           {"NUM_ITEMS", std::to_string(id + 1)},
                                           {"BURST_SIZE", "1"}});
            }
        }
        // The capture starts right before the manager is built, so the log holds the lines of this
        // one reading and nothing from the set-up before it.
        logs.emplace();
        manager = std::make_unique<WeaponManager>(game.get());
    }
    void TearDown() override {
        // The manager was given the game as its parent, so it goes before the base class takes the
        // world down. The log capture is dropped last and covers the whole teardown.
        manager.reset();
        ArenaWorldFixture::TearDown();
        logs.reset();
    }

    static const std::vector<RecordingParticleEffects::Spawned>& effects() {
        return static_cast<RecordingParticleEffects&>(*ParticleEffects::current()).spawned();
    }
    // The target may be null, for a hit on nothing; the target name in the event is then empty.
    static WeaponHitEv hitOf(int weaponType, const std::string& missileName, Entity* target,
                             const Vec3d& at) {
        return WeaponHitEv(missileName, nullptr, target, 0, at, target != nullptr ? target->name() : "",
                           false, weaponType);
    }
    // The kind says whose side the entity is on: the tests use 1 for the local player and 2 for
    // the opponent.
    Entity& pod(const std::string& name, int kind) {
        Entity& made = add({.name = name, .type = "POD", .graphic = "", .motion = "MTP_POD"});
        own(made, kind);
        return made;
    }
    Entity& ship(const std::string& name, int kind) {
        Entity& made =
            add({.name = name, .type = "SPACESHIP", .graphic = "GT_Ship", .motion = "MTP_DINAMIC"});
        own(made, kind);
        return made;
    }
    // The name is what links a hit to its mine: the event carries it as the missile name, and the
    // manager removes the entity of that name.
    Entity& mine(const std::string& name) {
        return add({.name = name, .type = "WPN_SENSOR_MINE", .graphic = "GT_Mine", .motion = "MTP_STATIC"});
    }

    leveltest::LevelDatabase levels;
    CacheLevel cache;
    // Being optional, it can be filled again in the middle of a test: emplace destroys the old
    // capture before starting a new one, so counts begin afresh.
    std::optional<LogCapture> logs;
    std::unique_ptr<WeaponManager> manager;
};

// A number is read as far as it goes: "3 shots" gives 3 and "6.5s" gives 6.5. Text that does not
// start with a number, such as "x5" or an empty entry, gives 0. A minus sign is kept, so the
// shield power stays at -40.
TEST_F(WeaponManagerTest, ARowFillsItsRecordWithNumbersReadLeniently) {
    WeaponInfo expected;
    expected.weaponId = shield;
    expected.name = "WPN_SHIELD";
    expected.displayName = "Shield";
    expected.displayGraphic = "GT_ShieldDisplay";
    expected.ammoGraphic = "GT_ShieldAmmo";
    expected.firingGraphic = "GT_ShieldFiring";
    expected.delay = 1.5;
    expected.numItems = 3;
    expected.velocity = 12.0; // read as a whole number
    expected.burstSize = 2;
    expected.burstDelay = 0.25;
    expected.damage = 0;
    expected.shieldPower = -40;
    expected.ttl = 6.5;
    expected.weight = 0;
    expected.displayOffset = displayOffset;
    expected.ready = 1;
    EXPECT_EQ(fieldsOf(manager->weaponInfo(shield)), fieldsOf(expected));

    for (int id = 0; id < weaponTypeCount; ++id) {
        if (id == shield || id == nitro) {
            continue;
        }
        SCOPED_TRACE(id);
        const WeaponInfo& info = manager->weaponInfo(id);
        EXPECT_EQ(info.weaponId, id);
        EXPECT_EQ(info.name, weaponNames[id]);
        EXPECT_EQ(info.displayGraphic, "GT_" + info.name) << "each weapon reads its own row";
        EXPECT_EQ(info.numItems, id + 1);
        EXPECT_EQ(info.displayOffset, displayOffset);
        EXPECT_EQ(info.ready, 1);
    }
}

TEST_F(WeaponManagerTest, AWeaponWithoutARowKeepsOnlyItsIdAndNameAndIsLogged) {
    WeaponInfo expected;
    expected.weaponId = nitro;
    expected.name = "WPN_NITRO";
    EXPECT_EQ(fieldsOf(manager->weaponInfo(nitro)), fieldsOf(expected)) << "a burst of 0 never fires";
    // One line break means one line in all, and the next two checks show that this line names both
    // the table and the weapon.
    const std::string errors = LogCapture::errors();
    EXPECT_EQ(LogCapture::count(errors, "\n"), 1) << errors;
    EXPECT_EQ(LogCapture::count(errors, "WEAPONTYPES"), 1) << errors;
    EXPECT_EQ(LogCapture::count(errors, "WPN_NITRO"), 1) << errors;
}

TEST_F(WeaponManagerTest, TheReadingIsTracedWeaponByWeapon) {
    std::vector<std::string> lines {"ReadWeaponsProp"};
    lines.insert(lines.end(), weaponNames.begin(), weaponNames.end());
    lines.push_back("ReadWeaponsProp exit");
    const std::string trace = LogCapture::trace();
    std::size_t at = 0;
    for (const std::string& line : lines) {
        // Each search starts behind the previous hit, so the lines must come in this order. The
        // closing line break keeps "ReadWeaponsProp" from matching the "ReadWeaponsProp exit"
        // line.
        const std::size_t found = trace.find(" -- " + line + "\n", at);
        ASSERT_NE(found, std::string::npos) << line << " in order in\n" << trace;
        at = found + 1;
    }
}

TEST_F(WeaponManagerTest, IdsOutsideTheTableGiveTheNoWeaponRecordAndAreLogged) {
    // The count is the first id past the end and -1 the last one before the start, so both edges
    // of the range are covered.
    for (const int id : {weaponTypeCount, -1}) {
        SCOPED_TRACE(id);
        logs.emplace();
        // Addresses are compared because the fallback must be the very record of id 10, not one
        // that merely looks like it.
        EXPECT_EQ(&manager->weaponInfo(id), &manager->weaponInfo(10));
        const std::string errors = LogCapture::errors();
        EXPECT_EQ(LogCapture::count(errors, "\n"), 1) << errors;
        EXPECT_EQ(LogCapture::count(errors, "weapon type " + std::to_string(id) + "\n"), 1) << errors;
    }
}

// An unknown name gives 8, the default missile. This differs from weaponTypeFromName, which
// answers 10 for a name it does not accept.
TEST_F(WeaponManagerTest, WeaponIdsAreFoundByTheExactName) {
    const std::vector<std::pair<std::string, int>> cases {
        {"WPN_HOMING_MISSILE", 0},
        {"WPN_SHIELD", 5},
        {"WPN_NOWEAPON", 10},
        {"WPN_NITRO", 6}, // a weapon without a row keeps its name
        {"wpn_shield", 8},
        {"WPN_SHIELD ", 8},
        {"WPN_", 8},
        {"", 8},
    };
    for (const auto& [name, id] : cases) {
        EXPECT_EQ(manager->findWeaponId(name), id) << '"' << name << '"';
    }
}

TEST_F(WeaponManagerTest, TheDisplayOfARecordIsItsGraphicLabelAndOffset) {
    const std::optional<WeaponDisplayInfo> display = manager->weaponDisplay(shield);
    ASSERT_TRUE(display.has_value());
    EXPECT_EQ(display->displayGraphic, "GT_ShieldDisplay");
    EXPECT_EQ(display->displayName, "Shield");
    EXPECT_EQ(display->offset, displayOffset);
    // Here an id outside the table gives no value at all, unlike weaponInfo, which falls back to
    // the record of id 10.
    EXPECT_FALSE(manager->weaponDisplay(weaponTypeCount).has_value());
    EXPECT_FALSE(manager->weaponDisplay(-1).has_value());

    // A game made now reads the table into its own manager, and the event that shows the selected
    // weapon takes the record from there; the weapon on the other side mirrors the offset.
    VGGame running(nullptr, game->gameFolder(), withArenaPresentation(withArenaMechanics({})));
    // The event looks up its weapon in the current game while it is being constructed, so the new
    // game has to be made current first.
    VGGame::setCurrent(&running);
    const WeaponDisplaySelectedEv selected(shield, 1);
    EXPECT_EQ(selected.displayGraphic, "GT_ShieldDisplay");
    EXPECT_EQ(selected.displayName, "Shield");
    // Side 1 turns the x of -7 into 7; y and z stay as they are.
    EXPECT_EQ(selected.offset, Vec3d(7.0, -2.7, 15.0));
    const WeaponDisplaySelectedEv missile(WeaponDisplaySelectedEv::defaultWeapon, 0);
    EXPECT_TRUE(missile.displayGraphic.empty()) << "the default missile has no display";
    // The new game ends with this test, so the fixture's own game must be current again before the
    // teardown.
    VGGame::setCurrent(game.get());
}

TEST_F(WeaponManagerTest, CopiesTakeEveryField) {
    const WeaponInfo& source = manager->weaponInfo(shield);
    WeaponInfo filled = manager->weaponInfo(0);
    // The copy targets start with another weapon's values and an offset of their own. A field that
    // a copy left out would keep its old value, such as 1 item instead of 3.
    filled.displayOffset = {1, 2, 3};

    const WeaponInfo constructed(source);
    WeaponInfo assigned = filled;
    assigned = source;
    WeaponInfo copied = filled;
    copied.copyFrom(source);
    for (const WeaponInfo* copy : std::array<const WeaponInfo*, 3> {&constructed, &assigned, &copied}) {
        EXPECT_EQ(fieldsOf(*copy), fieldsOf(source));
    }
}

// Weapon 0 starts effect 2, weapon 2 starts effect 8 and the others listed start 15. Whatever the
// height of the hit, the effect stands at y = 1.0: a hit at (5, 30, 6) is shown at (5, 1, 6). The
// mine, type 4, is left to the next two tests because it depends on its target.
TEST_F(WeaponManagerTest, HitsStartTheirWeaponsEffectOnTheGroundFollowingNothing) {
    struct Case {
        int weaponType;
        Vec3d at;
        int effect;
    };
    const std::vector<Case> cases {
        {0, {3, 7.5, -4}, 2}, {2, {-1, 0, 2}, 8},    {1, {5, 30, 6}, 15},   {3, {0.5, -2, 9}, 15},
        {5, {1, 1, 1}, 15},   {7, {2, 0.25, 2}, 15}, {10, {4, 100, 4}, 15},
    };
    // Removing ammunition goes through a timer, so an unchanged count proves that none of these
    // hits has scheduled a removal.
    const std::size_t timers = game->timerCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weaponType);
        const std::size_t before = effects().size();
        WeaponHitEv hit = hitOf(c.weaponType, "AMMO", nullptr, c.at);
        hit.send(); // to the game's own manager, as the ammunition sends it
        ASSERT_EQ(effects().size(), before + 1);
        EXPECT_EQ(effects().back().effect, c.effect);
        EXPECT_EQ(effects().back().position, Vec3d(c.at.x, 1.0, c.at.z));
        EXPECT_EQ(effects().back().follows, "");
    }
    EXPECT_EQ(game->timerCount(), timers) << "only a mine removes its ammunition";
}

TEST_F(WeaponManagerTest, AMineOnlyExplodesOnAnOpponentShip) {
    Entity* none = nullptr;
    Entity& localShip = ship("local", 1);
    Entity& opponentPod = pod("pod", 2);
    Entity& opponentRock = add({.name = "rock"});
    own(opponentRock, 2);
    mine("WPN_SENSOR_MINE1");
    // Each target misses a condition: there is none, the ship is on the local side, or the
    // opponent's entity is a pod or a rock instead of a ship. All four rounds use the same mine,
    // so it has to survive each of them.
    for (Entity* target : {none, &localShip, &opponentPod, &opponentRock}) {
        SCOPED_TRACE(target != nullptr ? target->name() : "nothing");
        WeaponHitEv hit = hitOf(4, "WPN_SENSOR_MINE1", target, {1, 0, 1});
        hit.send(); // to the game's own manager, as the ammunition sends it
        // A removal would only take effect at a tick, so the mine's survival means something only
        // after one has run.
        game->tick();
        EXPECT_TRUE(effects().empty());
        EXPECT_NE(world().getEntityByName("WPN_SENSOR_MINE1"), nullptr);
    }
}

// The effect starts at once, but the mine stays in the world until the next tick. The target
// itself is not removed by the hit.
TEST_F(WeaponManagerTest, AMineOnAnOpponentShipExplodesAndGoesAtTheNextTick) {
    Entity& target = ship("them", 2);
    mine("WPN_SENSOR_MINE3");
    WeaponHitEv hit = hitOf(4, "WPN_SENSOR_MINE3", &target, {6, 2.5, -3});
    hit.send(); // to the game's own manager, as the ammunition sends it
    ASSERT_EQ(effects().size(), 1U);
    EXPECT_EQ(effects().back().effect, 9);
    EXPECT_EQ(effects().back().position, Vec3d(6, 1.0, -3));
    EXPECT_EQ(effects().back().follows, "");
    EXPECT_NE(world().getEntityByName("WPN_SENSOR_MINE3"), nullptr) << "not before the tick";
    game->tick();
    EXPECT_EQ(world().getEntityByName("WPN_SENSOR_MINE3"), nullptr);
    EXPECT_NE(world().getEntityByName("them"), nullptr);
}

TEST_F(WeaponManagerTest, TheRunningGamesManagerIsFoundOnlyWhenItIsOne) {
    EXPECT_EQ(WeaponManager::current(), game->weaponManager());
    EXPECT_EQ(game->weaponManager()->name(), "WeaponManager");

    // This class takes the manager's place under the same event target name without being a
    // WeaponManager, so current() has to judge by the type and not by the name.
    class OtherCatalogue : public WeaponCatalogue {
    public:
        explicit OtherCatalogue(EventTarget* parent) : WeaponCatalogue(parent, "WeaponManager") {}
        int findWeaponId(const std::string& /*weaponName*/) const override { return defaultMissile; }
    };
    ArenaComponents components = game->components();
    components.weaponManager = [](VGGame& owner) { return std::make_unique<OtherCatalogue>(&owner); };
    VGGame other(nullptr, (folder.path() / "Other").string() + "\\", components);
    VGGame::setCurrent(&other);
    EXPECT_EQ(WeaponManager::current(), nullptr);
    VGGame::setCurrent(nullptr);
    // With no current game the answer is null too, so callers have to check it in both cases.
    EXPECT_EQ(WeaponManager::current(), nullptr);
    VGGame::setCurrent(game.get());
}

TEST_F(WeaponManagerTest, WithoutTheTableEveryRecordIsEmptyAndOneLineSaysWhy) {
    // The fixture's own manager has read the table already, so removing the file affects only the
    // manager built below.
    std::filesystem::remove(levels.path("WEAPONTYPES"));
    logs.emplace();
    const WeaponManager empty(game.get());
    for (int id = 0; id < weaponTypeCount; ++id) {
        WeaponInfo expected;
        expected.weaponId = id;
        expected.name = weaponNames[id];
        EXPECT_EQ(fieldsOf(empty.weaponInfo(id)), fieldsOf(expected));
    }
    const std::string errors = LogCapture::errors();
    // The missing table is reported once for the whole reading, not once for each of the weapons,
    // though each record still gets its id and name.
    EXPECT_EQ(LogCapture::count(errors, "\n"), 1) << errors;
    EXPECT_EQ(LogCapture::count(errors, "ReadWeaponsProp"), 1) << errors;
}

} // namespace
