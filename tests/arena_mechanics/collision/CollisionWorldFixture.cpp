/*
 * Builds a small arena game in which the real collision manager works on square bodies, and logs
 * what the ships in it hear. Setup fills the level tables, caches level 1 and then remakes the
 * game with a graphic maker that looks up a body's size and walls by entity name. A test therefore
 * fills halfSides and walls before it makes the entity they describe. Ships made here get a log of
 * their own, which the query methods read once startRun has written the settings and started the
 * manager.
 */
#include "CollisionWorldFixture.h"

#include "arena_mechanics/ArenaMechanics.h"
#include "arena_mechanics/BoxGraphic.h"
#include "arena_mechanics/motion/MMotion.h"
#include "core/events/MechanicsEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/runtime/StandInTarget.h"

#include <cmath>
#include <filesystem>
#include <fstream>

// The id is checked before the cast, since the cast itself checks nothing. The velocity is copied
// out, and the event goes on to the base whatever its id.
void CollisionLog::execEvent(Event& event) {
    if (event.getId() == EntityCollidedEv::id) {
        velocities.push_back(static_cast<const EntityCollidedEv&>(event).firstVelocity);
    }
    RecordingStandIn::execEvent(event);
}

void CollisionWorldFixture::SetUp() {
    levels.addCommonTypes();
    levels.add("ARENATYPES", {{"ArenaTypeID", "AT_Small"}, {"ArenaSize", "100"}});
    levels.add("LEVELS", {{"LEVELID", "LVL_1"},
                          {"LEVELNAME", "Level"},
                          {"ARENATYPEID", "AT_Small"},
                          {"THRESHOLDNUMBEROFWUBS", std::to_string(podThreshold)},
                          {"LevelEnemiesNumber", "3"}});
    levels.add("LEVELPODIUMGRAPHICS", {{"LEVELID", "LVL_1"},
                                       {"BASEGRAPHICTYPEID", "GT_BASE"},
                                       {"BASEENEMYGRAPHICTYPEID", "GT_ENEMYBASE"},
                                       {"CAPGRAPHICTYPEID", "GT_CAP"}});
    levels.add("LEVELPARAMETERS",
               {{"LEVELID", "LVL_1"}, {"PARAMETER", "PLAYERGRAPHICTYPEID"}, {"VALUE", "GT_PLAYER"}});
    // Reads the rows written above, so the tables have to be filled before this call.
    cache.cacheCurrentLevel(1);
    ArenaWorldFixture::SetUp();
    GlobalControlComponents rootParts;
    rootParts.wubker = [](GlobalControl& r) { return std::make_unique<StandInTarget>(&r, "Wubker"); };
    rootParts.localDb = [](GlobalControl& r) { return std::make_unique<StandInTarget>(&r, "LocalDb"); };
    root = std::make_unique<GlobalControl>(nullptr, rootParts);

    // The fixture's game again, with square bodies and the real collision manager.
    ArenaComponents parts;
    parts.graphic = [this](const GraphicRequest& request) {
        const std::string& name = request.entity->name();
        const auto side = halfSides.find(name);
        // The radius passed on below is the half diagonal: the default half side of 1.0 gives
        // about 1.414, so the circle just encloses the square.
        const double half = side != halfSides.end() ? side->second : defaultHalfSide;
        const auto walled = walls.find(name);
        return std::make_unique<BoxGraphic>(request.entity, half, half * std::sqrt(2.0),
                                            walled != walls.end() && walled->second);
    };
    remakeGame(parts);
    addPodGraphics();
}

void CollisionWorldFixture::TearDown() {
    // The logs were made with their ships as parents, so they go while the ships still exist.
    collisionLogs.clear();
    ArenaWorldFixture::TearDown();
    root.reset();
}

CollisionManager& CollisionWorldFixture::manager() const {
    return static_cast<CollisionManager&>(*game->collisionManager());
}

MMotion& CollisionWorldFixture::motionOf(const Entity& entity) {
    return dynamic_cast<MMotion&>(*entity.motion());
}

Entity& CollisionWorldFixture::ship(const std::string& name, int kind, const Vec3d& position,
                                    const Vec3d& velocity) {
    Entity& made = add({.name = name,
                        .type = "SPACESHIP",
                        .graphic = "GT_Ship",
                        .motion = "MTP_DINAMIC",
                        .position = position});
    own(made, kind);
    MMotion& motion = motionOf(made);
    motion.SetVelocity(0, velocity);
    motion.updatePose(0);
    // With the previous position equal to the current one, the ship starts without a step already
    // behind it.
    motion.setPrevPosition(motion.position(0));
    auto log = std::make_unique<CollisionLog>(&made, "collisions");
    made.addEventTarget(log.get());
    collisionLogs[&made] = std::move(log);
    return made;
}

void CollisionWorldFixture::poses(double t) {
    for (const auto& entity : world().entities()) {
        if (entity->motion() != nullptr) {
            entity->motion()->updatePose(t);
        }
    }
}

std::vector<Vec3d> CollisionWorldFixture::collisions(const Entity& entity) const {
    const auto found = collisionLogs.find(&entity);
    // An entity not made by ship() has no log and gives the same empty list as a ship that heard
    // no collision.
    return found != collisionLogs.end() ? found->second->velocities : std::vector<Vec3d>();
}

std::vector<std::string> CollisionWorldFixture::heard(const Entity& entity) const {
    const auto found = collisionLogs.find(&entity);
    return found != collisionLogs.end() ? found->second->received() : std::vector<std::string>();
}

void CollisionWorldFixture::startRun() {
    startRun(manager());
}

void CollisionWorldFixture::startRun(CollisionManager& collisions) {
    std::filesystem::create_directories(folder.path() / "WUBNovaWar");
    // The temporary stream closes at the end of this statement, so the settings are written out
    // before the manager starts.
    std::ofstream(folder.path() / "WUBNovaWar" / "WUBNovaWar.ini") << settings;
    collisions.start();
}
