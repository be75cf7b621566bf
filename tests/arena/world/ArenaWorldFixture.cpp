#include "ArenaWorldFixture.h"
#include "RecordingParticleEffects.h"

#include "arena/parts/ParticleEffects.h"
#include "arena_mechanics/ArenaMechanics.h"
#include "arena_presentation/ArenaPresentation.h"
#include "core/events/GameEvents.h"
#include "core/runtime/Clock.h"
#include "core/tables/DbTable.h"

#include "arena/level/CacheLevel.h"
#include "arena/level/LevelDatabase.h"

#include <filesystem>

namespace {

// The world's tests record the effects asked for instead of running them.
ArenaComponents testParts(ArenaComponents parts) {
    // Only fills a gap: a test that passes its own particle manager to remakeGame keeps it.
    if (!parts.particleManager) {
        parts.particleManager = [](VGGame&) { return std::make_unique<RecordingParticleEffects>(); };
    }
    return withArenaPresentation(withArenaMechanics(std::move(parts)));
}

} // namespace

void ArenaWorldFixture::SetUp() {
    // The clock is shared by the whole process, so mode and time are put back here, or a test
    // would start at the time the last one left.
    theClock().setFixedStep(false, 0);
    theClock().reset(0);
    game = std::make_unique<VGGame>(nullptr, (folder.path() / "WUBNovaWar").string() + "\\", testParts({}));
    // The game becomes current before its parts are built, so code run by makeGameParts can
    // already find it. remakeGame keeps the same order.
    VGGame::setCurrent(game.get());
    game->makeGameParts();
    gameEvents = std::make_unique<RecordingStandIn>(game.get(), "events");
    game->addEventTarget(gameEvents.get());
    for (const auto& [id, cull] : std::vector<std::pair<std::string, bool>> {{"GT_Rock", false},
                                                                             {"GT_Far", true},
                                                                             {"GT_Mine", false},
                                                                             {"GT_Ship", false},
                                                                             {"GT_Missile", false},
                                                                             {"GT_Ammo", false},
                                                                             {"GT_PodCap", false},
                                                                             {"GT_PodBase", false},
                                                                             {"GT_PodBaseEnemy", false},
                                                                             {"GT_WpnDisplay", false},
                                                                             {"GT_BONUS_BUBBLE", false}}) {
        // Each graphic is allocated on its own, so the pointer given to the world stays valid when
        // the vector grows.
        graphics.push_back(std::make_unique<FakeLevelGraphic>(id, cull));
        world().graphicTypes().push_back(graphics.back().get());
    }
    for (const char* name :
         {"MTP_STATIC", "MTP_DINAMIC", "MTP_MISSILE", "MTP_POD", "MTP_ROTATE", "MTP_BONUS"}) {
        // All six motions share the same numbers and differ only in name, so a test's outcome does
        // not hang on which one it picks for its force.
        motions.push_back(std::make_unique<MotionType>(name, engineForce, 1.0, 0.5, 2.0));
        world().motionTypes().push_back(motions.back().get());
    }
}

void ArenaWorldFixture::TearDown() {
    // The recorder was built with a pointer to the game, so it goes first, while the game still
    // exists.
    gameEvents.reset();
    // The world's entities go before the characters they carry.
    game->world()->deleteLists();
    VGGame::setCurrent(nullptr);
    game.reset();
}

// The entity is created but not yet in the world; the caller owns it until add passes it on.
// Graphic and motion are given by name together with the world's lists, so further ids must be
// registered beforehand. Without a parent in the plan, the world itself is the parent.
std::unique_ptr<Entity> ArenaWorldFixture::make(const EntityPlan& plan) {
    return std::make_unique<Entity>(plan.name, plan.type, plan.graphic, plan.motion, world().graphicTypes(),
                                    world().motionTypes(), plan.position, Vec3d(0, 0, 1), Vec3d(0, 1, 0),
                                    game->settingsPath(), plan.parent != nullptr ? plan.parent : &world(),
                                    plan.animationCycle, "DefaultBrain.dll", true, plan.health, plan.weapon,
                                    Entity::noDeployType, plan.enemyType, false, 1);
}

Entity& ArenaWorldFixture::add(const EntityPlan& plan) {
    return world().addEntity(make(plan));
}

// Ownership is set by an event and not directly, so the entity's own handling of a change of owner
// runs as well.
void ArenaWorldFixture::own(Entity& entity, int kind, Player* player, Wub* wub) {
    OwnerSetEv owner;
    owner.ownerKind = kind;
    owner.player = player;
    owner.wub = wub;
    entity.execEvent(owner);
}

Entity& ArenaWorldFixture::opponentShip(const std::string& name, const Vec3d& position) {
    Entity& ship = add({.name = name,
                        .type = "SPACESHIP",
                        .graphic = "GT_Ship",
                        .motion = "MTP_DINAMIC",
                        .position = position});
    // Kind 2 stands for the opponent.
    own(ship, 2);
    return ship;
}

Wub* ArenaWorldFixture::wub(const std::string& id, const std::string& podName) {
    // The table is written once, by the first call, and holds only its header line. Later calls
    // reuse it.
    if (!std::filesystem::exists(folder.path() / "DEDU")) {
        testsupport::writeFile(
            folder.path() / "schema.ini",
            "[DEDU]\nColNameHeader=True\nCol1=ID Text\nCol2=FILENAME Text\nCol3=TYPEID Text\n"
            "Col4=USERCUSTODY Text\nCol5=LOCATION Text\n");
        testsupport::writeFile(folder.path() / "DEDU", "ID,FILENAME,TYPEID,USERCUSTODY,LOCATION\r\n");
    }
    DbTable row("DEDU", folder.path().string());
    // The character's record exists only in this row object: all columns are blanked, then the id
    // is set, and nothing is added to the file. The fixture keeps the character, so the returned
    // pointer must not be deleted.
    row.clearValues();
    row.setField("ID", id);
    wubs.push_back(std::make_unique<Wub>(nullptr, folder.path().string(), row));
    wubs.back()->setGameEntityName(podName);
    return wubs.back().get();
}

void ArenaWorldFixture::remakeGame(const ArenaComponents& parts) {
    // Taken down in the same order as in TearDown. References to entities of the old world are
    // invalid after this, and events recorded so far are lost.
    gameEvents.reset();
    VGGame::setCurrent(nullptr);
    game.reset();
    game =
        std::make_unique<VGGame>(nullptr, (folder.path() / "WUBNovaWar").string() + "\\", testParts(parts));
    VGGame::setCurrent(game.get());
    game->makeGameParts();
    gameEvents = std::make_unique<RecordingStandIn>(game.get(), "events");
    game->addEventTarget(gameEvents.get());
    // Includes graphics added after SetUp, such as those from addPodGraphics, so they need not be
    // registered again.
    for (const auto& graphic : graphics) {
        world().graphicTypes().push_back(graphic.get());
    }
    for (const auto& motion : motions) {
        world().motionTypes().push_back(motion.get());
    }
}

void ArenaWorldFixture::holdPodLevel(leveltest::LevelDatabase& levels, CacheLevel& cache) {
    levels.addCommonTypes();
    levels.addPlayableLevel(1);
    // Level 1 must already be in the database, which is why the types and the level are added
    // first.
    cache.cacheCurrentLevel(1);
    addPodGraphics();
}

// Does not look for ids already present, so a second call in one test would list them twice.
void ArenaWorldFixture::addPodGraphics() {
    for (const char* id : {"GT_BASE", "GT_ENEMYBASE", "GT_CAP"}) {
        graphics.push_back(std::make_unique<FakeLevelGraphic>(id, false));
        world().graphicTypes().push_back(graphics.back().get());
    }
}

void ArenaWorldFixture::at(double time) {
    // Starting from zero makes the given time absolute, whatever the clock showed before.
    theClock().reset(0);
    theClock().setTime(time);
}
