// The bonus manager in a small world on a stopped clock: the caps on live bubbles, the types a
// level allows, where bubbles may stand, their names, effects and lifetimes, the selection sound
// (none in a demo), and the demo installation's bubbles in a whole game.

#include "arena/game/HeadlessGame.h"
#include "arena/game/VGGame.h"
#include "arena/level/CacheLevel.h"
#include "arena/level/LevelDatabase.h"
#include "arena/world/ArenaWorldFixture.h"
#include "arena/world/Entity.h"
#include "arena/world/RecordingParticleEffects.h"
#include "arena/world/SpaceManager.h"
#include "arena_mechanics/BoxGraphic.h"
#include "arena_mechanics/bonus/BonusManager.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/runtime/StandInTarget.h"
#include "core/settings/IniFile.h"
#include "core/tables/DbTable.h"
#include "platform/Random.h"
#include "platform/audio/WaveFile.h"

#include "support/ScopedProfileFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The game's sound manager as the bonus manager sees it: each new file gets the next number.
class RecordingSounds : public EventTarget {
public:
    explicit RecordingSounds(EventTarget* parent) : EventTarget(parent, "SoundManager") {}

    // The number goes back in the event itself, so the sender reads musicId once the call returns.
    // Files are counted from one and shifted by six: the first gets 1 + 6 = 7, the second 8, which
    // the settings test checks. Whatever the event, the base class handles it afterwards.
    void execEvent(Event& event) override {
        if (event.getId() == AddMusicEv::id) {
            auto& add = static_cast<AddMusicEv&>(event);
            added.push_back(add.fileName);
            add.musicId = static_cast<int>(added.size()) + 6;
        } else if (event.getId() == PlayMusicEv::id) {
            // Keeps a copy, since the event belongs to its sender and may be gone when a test
            // looks at it.
            played.push_back(static_cast<const PlayMusicEv&>(event));
        }
        EventTarget::execEvent(event);
    }

    std::vector<std::string> added;
    std::vector<PlayMusicEv> played;
};

// Two types of bonus, shield (weapon 5) and nitro (weapon 6), with the level's maxima and any
// other keys given; each lives 15 s unless its keys say otherwise (the first value of a key counts).
std::string shieldAndNitro(const std::string& shieldKeys, const std::string& nitroKeys,
                           const std::string& manager = "MAX_ALLOWED=10\nCREATE_INTERVAL=1\n") {
    // Keys passed in stand before the standard DURATION=15, so a test's own DURATION wins. Each
    // key string must end with a line break, or its last key would run into DURATION. The section
    // order also fixes the indexes the tests use: bonusInfos()[0] is the shield and [1] the nitro.
    return "[ManagerSettings]\n" + manager + "[WPN_SHIELD]\nGRAPHIC_TYPE=GT_Rock\n" + shieldKeys +
           "DURATION=15\n[WPN_NITRO]\nGRAPHIC_TYPE=GT_Ammo\n" + nitroKeys + "DURATION=15\n";
}

// A test calls holdArena, then load, then runUntil. The level comes before load because the
// manager takes its maxima for the current level while loading. newGame brings a new, unloaded
// manager, so load must follow it again, while the cached level, halfSides, seen and positions
// carry over.
class BonusManagerTest : public ArenaWorldFixture {
protected:
    void SetUp() override {
        ArenaWorldFixture::SetUp();
        GlobalControlComponents rootParts;
        rootParts.wubker = [](GlobalControl& r) { return std::make_unique<StandInTarget>(&r, "Wubker"); };
        rootParts.localDb = [](GlobalControl& r) { return std::make_unique<StandInTarget>(&r, "LocalDb"); };
        root = std::make_unique<GlobalControl>(nullptr, rootParts);
        newGame();
        // The name count outlives a manager, so it is set back here for each test; otherwise a
        // test expecting "WPN_NITRO@0" would depend on which tests ran before it. newGame leaves
        // it alone, which the test of the running count needs.
        BonusManager::resetNameCounter();
        // A fixed seed makes the random positions the same in every run, so the tests that sample
        // thousands of them cannot fail by chance now and then.
        platform::seedRandom(7);
    }

    // A fresh game with square footprints (so that obstacles have bodies) and the recording sound
    // manager, its clock back at the start.
    void newGame() {
        ArenaComponents parts;
        parts.graphic = [this](const GraphicRequest& request) {
            // The size is looked up when a graphic is asked for, so a test must fill halfSides
            // before it adds the entity; names without an entry get a half side of 1. The radius
            // is the half diagonal, so the circle encloses the square: 30 gives about 42.4.
            const auto side = halfSides.find(request.entity->name());
            const double half = side != halfSides.end() ? side->second : 1.0;
            return std::make_unique<BoxGraphic>(request.entity, half, half * std::sqrt(2.0));
        };
        parts.soundManager = [](VGGame& owner) { return std::make_unique<RecordingSounds>(&owner); };
        remakeGame(parts);
        now = 0.1;
    }

    // The base fixture's teardown runs while the cache and the root still exist; then they go in
    // the reverse of the order in which they were made.
    void TearDown() override {
        ArenaWorldFixture::TearDown();
        cache.reset();
        root.reset();
    }

    // The current level's arena, of that size.
    void holdArena(const std::string& size, int level = 1) {
        // Writes the rows that lead from the level to its arena: the LEVELS row names AT_Test,
        // whose ARENATYPES row holds the size. Both ids must stay equal, or the level finds no
        // arena size.
        const std::string id = "LVL_" + std::to_string(level);
        levels.addCommonTypes();
        levels.add("ARENATYPES", {{"ArenaTypeID", "AT_Test"}, {"ArenaSize", size}});
        levels.add("LEVELS", {{"LEVELID", id},
                              {"LEVELNAME", "Level"},
                              {"ARENATYPEID", "AT_Test"},
                              {"THRESHOLDNUMBEROFWUBS", "2"},
                              {"LevelEnemiesNumber", "1"}});
        levels.add("LEVELPODIUMGRAPHICS", {{"LEVELID", id},
                                           {"BASEGRAPHICTYPEID", "GT_BASE"},
                                           {"BASEENEMYGRAPHICTYPEID", "GT_ENEMYBASE"},
                                           {"CAPGRAPHICTYPEID", "GT_CAP"}});
        levels.add("LEVELPARAMETERS",
                   {{"LEVELID", id}, {"PARAMETER", "PLAYERGRAPHICTYPEID"}, {"VALUE", "GT_PLAYER"}});
        root->setLevels(level, 4);
        // The root made in SetUp pointed the tables at its own data folder.
        DbTable::setDefaultFolder(levels.folder().string());
        // Comes last, when the rows are written, the level is set and the tables point at the
        // test's folder.
        cache = std::make_unique<CacheLevel>();
        cache->cacheCurrentLevel(level);
    }

    // Writes the settings file into the game folder and hands the manager the game's load.
    void load(const std::string& ini, bool demo = false) {
        // The file must be in place before the event, since the manager reads it while handling
        // the load. The event goes straight to the manager and not through the game, so no other
        // part of the game sees a load.
        const std::filesystem::path gameFolder = folder.path() / "WUBNovaWar";
        std::filesystem::create_directories(gameFolder);
        testsupport::writeFile(gameFolder / "BonusManager.ini", ini);
        LoadGameEv event;
        event.gameFolder = game->gameFolder();
        event.demo = demo;
        manager().execEvent(event);
    }

    // A cast to a reference throws if the game holds another kind of manager, so a wrong setup
    // ends the test here and not in a later check.
    BonusManager& manager() const { return dynamic_cast<BonusManager&>(*game->bonusManager()); }
    RecordingSounds& sounds() const { return dynamic_cast<RecordingSounds&>(*game->soundManager()); }
    RecordingParticleEffects& effects() const {
        return dynamic_cast<RecordingParticleEffects&>(*game->particleManager());
    }

    // Ticks the game on a stopped clock every tenth of a second up to t, calling check after each.
    void runUntil(double t, const std::function<void()>& check = {}) {
        // Goes on from where the last call stopped: from 0.1, runUntil(1.5) ticks fifteen times
        // and leaves now at 1.6. The 1e-9 absorbs the rounding of repeated 0.1 steps, without
        // which the tick at t itself could be lost. A t already passed ticks nothing.
        for (; now <= t + 1e-9; now += 0.1) {
            at(now);
            game->tick();
            if (check) {
                check();
            }
        }
    }

    // The world owns the entities, so these pointers hold only until it removes the bonus; ask
    // again after ticking on.
    std::vector<Entity*> bonusesInWorld() const {
        std::vector<Entity*> found;
        for (const auto& entity : game->world()->entities()) {
            if (entity->is(EntityCategory::BONUS)) {
                found.push_back(entity.get());
            }
        }
        return found;
    }

    // The names of every bonus the world has held, in the order they came.
    void noteNewBonuses() {
        // Must run after each tick, or a bubble that came and went between two calls is missed.
        // Names serve as identity because the running count does not repeat them. seen and
        // positions grow together, so the same index means the same bubble as long as neither is
        // cleared alone.
        for (Entity* bonus : bonusesInWorld()) {
            if (std::find(seen.begin(), seen.end(), bonus->name()) == seen.end()) {
                seen.push_back(bonus->name());
                positions.push_back(bonus->startPosition());
            }
        }
    }

    testsupport::ScopedProfileFolder profile;
    leveltest::LevelDatabase levels;
    std::unique_ptr<CacheLevel> cache;
    std::unique_ptr<GlobalControl> root;
    std::map<std::string, double> halfSides;
    // The time of the next tick, not of the last one.
    double now {0.1};
    std::vector<std::string> seen;
    std::vector<Vec3d> positions;
};

TEST_F(BonusManagerTest, TheLevelsMaximaCapTheLiveBubblesOfEachTypeAndAllTogether) {
    holdArena("202");
    // One shield and two nitros make three at most, well under the manager's own limit of 10, so
    // here the limits per type are the ones that bind.
    load(shieldAndNitro("MAX_ALLOWED_1=1\n", "MAX_ALLOWED_1=2\n"));
    int peak = 0;
    runUntil(120, [&] {
        // An ASSERT inside this lambda leaves only the lambda, so after a failure the game still
        // ticks on to 120 s and may report again.
        noteNewBonuses();
        int shields = 0;
        int nitros = 0;
        for (const Entity* bonus : bonusesInWorld()) {
            (bonus->name().rfind("WPN_SHIELD@", 0) == 0 ? shields : nitros) += 1;
        }
        ASSERT_LE(shields, 1) << "at " << now;
        ASSERT_LE(nitros, 2) << "at " << now;
        ASSERT_LE(manager().liveBonuses(), 3) << "at " << now;
        peak = std::max(peak, manager().liveBonuses());
    });
    // Reaching three shows that the caps are filled and not merely kept. With lives of 15 s, 120 s
    // hold about eight generations, so more than six names means that places were refilled.
    EXPECT_EQ(peak, 3);
    // Bubbles expired and others took their place.
    EXPECT_GT(seen.size(), 6U);
}

TEST_F(BonusManagerTest, ATypeWithoutTheCurrentLevelsKeyIsNeverMade) {
    holdArena("202", 2);
    load(shieldAndNitro("MAX_ALLOWED_1=5\nMAX_ALLOWED_3=5\n", "MAX_ALLOWED_2=1\n"));
    ASSERT_EQ(manager().bonusInfos().size(), 2U);
    // The shield has keys for levels 1 and 3 but none for level 2. It stays in the list with a
    // maximum of -1, which marks a type that is not made.
    EXPECT_EQ(manager().bonusInfos()[0].maximum, -1);
    EXPECT_EQ(manager().bonusInfos()[1].maximum, 1);
    runUntil(60, [&] { noteNewBonuses(); });
    // Without this, a run that made no bubble would pass the loop below unchecked.
    ASSERT_FALSE(seen.empty());
    for (const std::string& name : seen) {
        EXPECT_EQ(name.rfind("WPN_NITRO@", 0), 0U) << name;
    }
}

TEST_F(BonusManagerTest, TheSettingsAndTheirDefaults) {
    holdArena("202");
    // Each section leaves something out. The first has no duration, maximum or sound and gets 120
    // s, -1 and bonusSelected.wav; the second lacks a graphic type and is dropped. The third gives
    // fractions: its duration keeps 7.9 while its maximum of 2.7 is cut to 2. There is no manager
    // section, yet the limit is 10 and the timer runs.
    load("[WPN_HOMING_MISSILE]\nGRAPHIC_TYPE=GT_Missile\n"
         "[WPN_LASER_BEAM]\nDURATION=5\nMAX_ALLOWED_1=3\n"
         "[WPN_NOWEAPON]\nGRAPHIC_TYPE=GT_Ammo\nDURATION=7.9\nMAX_ALLOWED_1=2.7\nSOUND_SELECTED=Sounds\\x."
         "wav\n");
    EXPECT_EQ(manager().maximumBonuses(), 10);
    EXPECT_NE(manager().creationTimer(), 0);
    const auto& infos = manager().bonusInfos();
    ASSERT_EQ(infos.size(), 2U) << "a section without a graphic type has no bonus";
    EXPECT_EQ(infos[0].weaponName, "WPN_HOMING_MISSILE");
    EXPECT_EQ(infos[0].graphicType, "GT_Missile");
    EXPECT_EQ(infos[0].weaponType, 0);
    EXPECT_EQ(infos[0].duration, 120);
    EXPECT_EQ(infos[0].maximum, -1);
    EXPECT_EQ(infos[1].weaponName, "WPN_NOWEAPON");
    EXPECT_EQ(infos[1].weaponType, 10);
    EXPECT_NEAR(infos[1].duration, 7.9, 1e-5);
    EXPECT_EQ(infos[1].maximum, 2);
    EXPECT_EQ(sounds().added, (std::vector<std::string> {"bonusSelected.wav", "Sounds\\x.wav"}));
    EXPECT_EQ(infos[0].musicId, 7);
    EXPECT_EQ(infos[1].musicId, 8);
}

TEST_F(BonusManagerTest, TheFirstTenBubblesKeepAwayFromTheCentreAndEachOther) {
    holdArena("202");
    // The lives of 500 s outlast the 60 s run, so no place is freed and the early bubbles all stay
    // as neighbours. The limits of 10 a type and 20 in all leave room for the ten that are
    // checked.
    load(shieldAndNitro("MAX_ALLOWED_1=10\nDURATION=500\n", "MAX_ALLOWED_1=10\nDURATION=500\n",
                        "MAX_ALLOWED=20\nCREATE_INTERVAL=1\n"));
    runUntil(60, [&] { noteNewBonuses(); });
    ASSERT_GE(positions.size(), 10U);
    for (std::size_t i = 0; i < 10; ++i) {
        const Vec3d& p = positions[i];
        // The distance is the sum of both axes, each cut to a whole number, not the straight line:
        // (30, -25) counts as 55 and passes, while (20, 20) counts as 40 and would fail.
        EXPECT_GE(std::abs(static_cast<int>(p.x)) + std::abs(static_cast<int>(p.z)), 50) << i;
        for (std::size_t j = 0; j < i; ++j) {
            const Vec3d& q = positions[j];
            EXPECT_GE(std::abs(static_cast<int>(p.x - q.x)) + std::abs(static_cast<int>(p.z - q.z)), 50)
                << i << " and " << j;
        }
    }
}

TEST_F(BonusManagerTest, PositionsAreWholeUnitsWithinTheArenaHalfSizeEachWay) {
    // Half of 202.9 is 101.45, cut to 101. The range takes in its lower end but not its upper one,
    // hence -101 to 100.
    holdArena("202.9");
    load(shieldAndNitro("MAX_ALLOWED_1=1\n", ""));
    double lowest = 0;
    double highest = 0;
    int found = 0;
    for (int i = 0; i < 2000; ++i) {
        // An empty result means that this try found no place, which is allowed. The count below
        // makes sure that enough tries succeeded for the checks to mean something.
        const std::optional<Vec3d> p = manager().randomBonusPosition();
        if (!p) {
            continue;
        }
        ++found;
        for (const double v : {p->x, p->z}) {
            ASSERT_GE(v, -101);
            ASSERT_LE(v, 100);
            EXPECT_EQ(v, std::floor(v));
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        EXPECT_EQ(p->y, 0);
    }
    EXPECT_GT(found, 1000);
    // Both ends must really turn up. Over 1000 positions give more than 2000 coordinates for 202
    // possible values, about ten for each, so an end that is missing points to a wrong range and
    // hardly to chance.
    EXPECT_EQ(lowest, -101);
    EXPECT_EQ(highest, 100);
}

TEST_F(BonusManagerTest, NoBubbleStandsOnAnObstacleOrItsMargin) {
    holdArena("202");
    // Set before add, because the boulder's graphic takes its size from this map.
    halfSides["boulder"] = 30;
    add({.name = "boulder", .type = "OBSTACLE", .graphic = "GT_Rock", .position = {50, 0, 50}});
    load(shieldAndNitro("MAX_ALLOWED_1=1\n", ""));
    // The widened square reaches 30 + 1.25 / sqrt(2) from its centre on each axis.
    const double reach = 30 + 1.25 / std::sqrt(2.0) - 1e-6;
    int found = 0;
    for (int i = 0; i < 3000; ++i) {
        if (const std::optional<Vec3d> p = manager().randomBonusPosition()) {
            ++found;
            // A position is on the rock only if both axes are within reach. The reach is about
            // 30.88, so whole coordinates from 20 to 80 are barred, where the bare square would
            // bar 21 to 79 inside its edges. The 1e-6 keeps rounding at the border from failing
            // the test.
            EXPECT_FALSE(std::abs(p->x - 50) < reach && std::abs(p->z - 50) < reach) << p->x << ", " << p->z;
        }
    }
    EXPECT_GT(found, 1000);
}

TEST_F(BonusManagerTest, WithoutAnArenaNoBubbleIsMade) {
    // Both rounds use the same game, the second loading it again with a level in place. An arena
    // of 0.5 has a half size below one whole unit, which leaves no position to draw.
    for (const bool withLevel : {false, true}) {
        SCOPED_TRACE(withLevel ? "arena size 0.5" : "no level");
        if (withLevel) {
            holdArena("0.5");
        }
        load(shieldAndNitro("MAX_ALLOWED_1=1\n", "MAX_ALLOWED_1=1\n"));
        EXPECT_FALSE(manager().randomBonusPosition().has_value());
        // With an interval of one second, twenty more seconds give creation about twenty chances.
        runUntil(now + 20);
        EXPECT_TRUE(bonusesInWorld().empty());
        EXPECT_EQ(manager().liveBonuses(), 0);
    }
}

TEST_F(BonusManagerTest, EachTypeIsFoundByTheStartOfItsName) {
    holdArena("202");
    load(shieldAndNitro("MAX_ALLOWED_1=0\n", "MAX_ALLOWED_1=1\n"));
    // The key is the section name and the rest of the bubble's name is ignored, so "@3" does no
    // harm. Letter case counts, and a type without a section gives null.
    const BonusInfo* nitro = manager().findBonusInfo("WPN_NITRO@3");
    ASSERT_NE(nitro, nullptr);
    EXPECT_EQ(nitro->weaponType, 6);
    EXPECT_EQ(manager().findBonusInfo("WPN_SHIELD")->weaponType, 5);
    EXPECT_EQ(manager().findBonusInfo("wpn_nitro@3"), nullptr);
    EXPECT_EQ(manager().findBonusInfo("WPN_LASER_BEAM@1"), nullptr);

    runUntil(1.5);
    const auto made = bonusesInWorld();
    ASSERT_EQ(made.size(), 1U);
    EXPECT_EQ(made[0]->name(), "WPN_NITRO@0");
    EXPECT_EQ(made[0]->graphicTypeId(), "GT_Ammo");
    EXPECT_EQ(made[0]->motionTypeId(), "MTP_BONUS");
    EXPECT_EQ(manager().bonusWeaponOf(*made[0]), 6);
    // Only bonuses grant weapons.
    const Entity& rock = add({.name = "WPN_NITRO rock"});
    EXPECT_EQ(manager().bonusWeaponOf(rock), -1);
    // The opposite case to the rock: this one is a bonus, but its name starts with no known type,
    // so it grants nothing either.
    const Entity& stray =
        add({.name = "stray", .type = "BONUS", .graphic = "GT_Ammo", .motion = "MTP_BONUS"});
    EXPECT_EQ(manager().bonusWeaponOf(stray), -1);
}

TEST_F(BonusManagerTest, BubblesAreNamedByACountThatRunsOverEveryGame) {
    holdArena("202");
    load(shieldAndNitro("", "MAX_ALLOWED_1=1\nDURATION=3\n"));
    // The first bubble comes at about 1 s and expires at about 4 s, and the second follows within
    // the next interval or so. That one lives until 7 s at the earliest, so exactly two names
    // appear by 6 s.
    runUntil(6, [&] { noteNewBonuses(); });
    EXPECT_EQ(seen, (std::vector<std::string> {"WPN_NITRO@0", "WPN_NITRO@1"}));

    // A new game's manager goes on counting.
    newGame();
    load(shieldAndNitro("", "MAX_ALLOWED_1=1\n"));
    seen.clear();
    runUntil(1.5, [&] { noteNewBonuses(); });
    EXPECT_EQ(seen, (std::vector<std::string> {"WPN_NITRO@2"}));
}

TEST_F(BonusManagerTest, ABubbleCarriesItsItemsEffectAndExpiresAfterItsDuration) {
    holdArena("202");
    const struct {
        const char* weapon;
        int effect;
    } items[] = {{"WPN_HOMING_MISSILE", 22}, {"WPN_LASER_BEAM", 23},  {"WPN_MACHINE_GUN", 24},
                 {"WPN_ELECTRIC_SHOCK", 27}, {"WPN_SENSOR_MINE", 25}, {"WPN_SHIELD", 28},
                 {"WPN_NITRO", 26},          {"WPN_BAD_MISSILE", -1}};
    for (const auto& item : items) {
        SCOPED_TRACE(item.weapon);
        newGame();
        const std::size_t before = effects().spawned().size();
        // The long interval leaves a single bubble in the time watched. The first does not wait
        // for it: it is there by 1.5 s, though the interval is 100 s.
        load("[ManagerSettings]\nCREATE_INTERVAL=100\n[" + std::string(item.weapon) +
             "]\nGRAPHIC_TYPE=GT_Ammo\nDURATION=4\nMAX_ALLOWED_1=1\n");
        runUntil(1.5);
        const auto made = bonusesInWorld();
        ASSERT_EQ(made.size(), 1U);
        const std::string name = made[0]->name();
        const auto& spawned = effects().spawned();
        if (item.effect < 0) {
            EXPECT_EQ(spawned.size(), before);
        } else {
            ASSERT_EQ(spawned.size(), before + 1);
            EXPECT_EQ(spawned.back().effect, item.effect);
            EXPECT_EQ(spawned.back().follows, name);
            EXPECT_EQ(spawned.back().position, made[0]->startPosition());
        }
        EXPECT_EQ(manager().liveBonuses(), 1);
        // Made at about 1 s with a life of 4 s, the bubble is due to go at about 5 s; the two
        // looks, at 4.9 and 5.3, lie on either side of that.
        runUntil(4.95);
        EXPECT_EQ(bonusesInWorld().size(), 1U) << "gone before its time";
        runUntil(5.3);
        EXPECT_TRUE(bonusesInWorld().empty());
        EXPECT_EQ(manager().liveBonuses(), 0);
        EXPECT_EQ(manager().bonusInfos()[0].liveCount, 0);
        // The effect follows its bubble and must stop with it, or it would play on where nothing
        // stands.
        if (item.effect >= 0) {
            EXPECT_FALSE(effects().spawned().back().running);
        }
    }
}

TEST_F(BonusManagerTest, ACollectedBubblePlaysItsSoundExceptInADemoAndGoesOnce) {
    holdArena("202");
    for (const bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "demo" : "game");
        newGame();
        load(shieldAndNitro("", "MAX_ALLOWED_1=1\nSOUND_SELECTED=Sounds\\bonusSelected.wav\n"), demo);
        // Both types register a sound, the shield its default one, hence two files; a demo
        // registers none, and its musicId stays -1.
        EXPECT_EQ(sounds().added.size(), demo ? 0U : 2U);
        runUntil(1.5);
        auto made = bonusesInWorld();
        ASSERT_EQ(made.size(), 1U);

        // Sent through the game, as in play, so the event has to find its own way to the manager.
        // It holds a pointer to the bubble, so it may be sent a second time only before the next
        // tick, when the world can remove the entity.
        BonusSelectedEv selected(made[0], nullptr, 6);
        game->execEvent(selected);
        if (demo) {
            EXPECT_EQ(manager().bonusInfos()[1].musicId, -1);
            EXPECT_TRUE(sounds().played.empty());
        } else {
            ASSERT_EQ(sounds().played.size(), 1U);
            const PlayMusicEv& play = sounds().played[0];
            EXPECT_EQ(play.musicId, manager().bonusInfos()[1].musicId);
            EXPECT_DOUBLE_EQ(play.volume, 0.91);
            EXPECT_EQ(play.action, PlayMusicEv::play);
            EXPECT_FALSE(play.loop);
            EXPECT_EQ(play.fileName, "");
        }
        EXPECT_EQ(manager().liveBonuses(), 0);
        // Picked up again before the world removes it: counted off once only.
        game->execEvent(selected);
        EXPECT_EQ(manager().liveBonuses(), 0);
        EXPECT_EQ(manager().bonusInfos()[1].liveCount, 0);
        runUntil(1.8);
        EXPECT_TRUE(bonusesInWorld().empty());
        // The next comes after the interval.
        runUntil(2.5);
        EXPECT_EQ(bonusesInWorld().size(), 1U);
    }
}

TEST_F(BonusManagerTest, TheEndOfTheGameStopsTheCreationAfterAtMostOneMore) {
    holdArena("202");
    for (const bool exit : {true, false}) {
        SCOPED_TRACE(exit ? "ExitGameEv" : "GameOverEv");
        newGame();
        // Nothing expires within the run and five nitros are allowed, so a creation that went on
        // every 10 s would show by 60 s as more than one extra bubble.
        load(shieldAndNitro("", "MAX_ALLOWED_1=5\nDURATION=500\n", "MAX_ALLOWED=10\nCREATE_INTERVAL=10\n"));
        runUntil(1.5, [&] { noteNewBonuses(); });
        const int before = manager().liveBonuses();
        EXPECT_EQ(before, 1);
        if (exit) {
            ExitGameEv end;
            manager().execEvent(end);
        } else {
            GameOverEv end;
            manager().execEvent(end);
        }
        // The timer is gone at once, yet the check at the end still allows one more bubble, for a
        // creation already under way.
        EXPECT_EQ(manager().creationTimer(), 0);
        runUntil(60);
        EXPECT_LE(manager().liveBonuses(), before + 1);
    }
}

// The demo installation's settings: every type has a bonus on every level, shown with a model the
// levels load, and its selection sound is a file the game can play.
TEST(DemoBonuses, EveryWeaponTypeOfTheSettingsHasABubbleOnEveryLevel) {
    const std::filesystem::path gameFolder = std::filesystem::path(DEDU_DEMO_DIR) / "WUBNovaWar";
    const IniFile ini((gameFolder / "BonusManager.ini").string());
    EXPECT_EQ(ini.readFloat("ManagerSettings", "MAX_ALLOWED", -1), 10);
    EXPECT_EQ(ini.readFloat("ManagerSettings", "CREATE_INTERVAL", -1), 10);
    const IniFile weapons((gameFolder / "WUBNovaWar.ini").string());
    const std::string soundDir = weapons.readString("Sounds", "Dir", "");
    for (const char* weapon : {"WPN_HOMING_MISSILE", "WPN_LASER_BEAM", "WPN_MACHINE_GUN",
                               "WPN_ELECTRIC_SHOCK", "WPN_SENSOR_MINE", "WPN_SHIELD", "WPN_NITRO"}) {
        SCOPED_TRACE(weapon);
        const std::string graphic = ini.readString(weapon, "GRAPHIC_TYPE", "");
        EXPECT_TRUE(graphic == "GT_Missile" || graphic == "GT_Ammo" || graphic == "GT_Mine" ||
                    graphic == "GT_WpnDisplay")
            << graphic;
        EXPECT_GT(ini.readFloat(weapon, "DURATION", -1), 0);
        for (int level = 1; level <= 4; ++level) {
            // The default of -1 stands for a missing key, so a level left out of the settings
            // fails here as well as a wrong value.
            const double maximum = ini.readFloat(weapon, "MAX_ALLOWED_" + std::to_string(level), -1);
            EXPECT_TRUE(maximum == 1 || maximum == 2) << level;
        }
        // Folder and file are joined without a separator, so the Dir setting has to bring its own.
        // The settings use backslashes, which are turned into slashes to form a path that opens
        // here.
        std::string sound = soundDir + ini.readString(weapon, "SOUND_SELECTED", "");
        std::replace(sound.begin(), sound.end(), '\\', '/');
        const auto pcm = platform::audio::WaveFile::load((gameFolder / sound).string());
        ASSERT_TRUE(pcm.has_value()) << sound;
        EXPECT_GT(pcm->frameCount(), 0U);
    }
}

TEST(DemoBonuses, ABubbleAppearsInTheFirstLevelWithinFifteenSeconds) {
    arenatest::HeadlessGame run;
    run.start({"Bumble-1", "Clover-1", "Puddle-1"});
    ASSERT_NE(run.game(), nullptr);
    // Looks up the game and its world afresh at each call, since either may be absent at a given
    // moment; that counts as no bubble yet.
    const auto bubble = [&run] {
        const SpaceManager* world = run.game() != nullptr ? run.game()->world() : nullptr;
        return world != nullptr && std::any_of(world->entities().begin(), world->entities().end(),
                                               [](const auto& e) { return e->is(EntityCategory::BONUS); });
    };
    EXPECT_TRUE(run.runUntil(bubble, 15.0)) << run.errors();
    ASSERT_NE(run.game(), nullptr);
    const auto* manager = dynamic_cast<const BonusManager*>(run.game()->bonusManager());
    ASSERT_NE(manager, nullptr);
    // Seven, one for each weapon type checked in the test above; fewer would mean that a section
    // lost its graphic type.
    ASSERT_EQ(manager->bonusInfos().size(), 7U);
    for (const BonusInfo& info : manager->bonusInfos()) {
        EXPECT_GE(info.musicId, 0) << info.weaponName << ": the selection sound did not load";
    }
    EXPECT_EQ(run.errors(), "");
}

} // namespace
