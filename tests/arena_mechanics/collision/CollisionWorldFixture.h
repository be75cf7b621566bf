#pragma once
// The arena world fixture with the real collision manager: square bodies of a size per entity
// (with or without walls), a level held by the level cache (its arena size and its threshold of
// pods), the game's settings file, and the events a ship hears.

#include "arena/level/CacheLevel.h"
#include "arena/standin/RecordingStandIn.h"
#include "arena/world/ArenaWorldFixture.h"
#include "arena_mechanics/collision/CollisionManager.h"
#include "core/runtime/GlobalControl.h"
#include "support/ScopedProfileFolder.h"

#include "arena/level/LevelDatabase.h"

#include <map>
#include <string>

class MMotion;

// Keeps the velocities of the collisions its ship hears.
class CollisionLog : public RecordingStandIn {
public:
    using RecordingStandIn::RecordingStandIn;
    void execEvent(Event& event) override;

    std::vector<Vec3d> velocities;
};

class CollisionWorldFixture : public ArenaWorldFixture {
protected:
    static constexpr double arenaSize = 100.0;
    static constexpr int podThreshold = 2;
    static constexpr double defaultHalfSide = 1.0;

    void SetUp() override;
    void TearDown() override;

    CollisionManager& manager() const;
    static MMotion& motionOf(const Entity& entity);
    // A ship of a side at a position, moving at a velocity (its pose and velocity read back).
    Entity& ship(const std::string& name, int kind, const Vec3d& position, const Vec3d& velocity);
    // Every entity's pose brought to time t, as the frame does before the tick.
    void poses(double t);
    // The run's start for the manager: the settings file written, the lists built.
    void startRun();
    void startRun(CollisionManager& collisions);
    // The velocities of the EntityCollidedEv that reached the entity, in order.
    std::vector<Vec3d> collisions(const Entity& entity) const;
    // The names of every event the entity heard since it was made.
    std::vector<std::string> heard(const Entity& entity) const;

    // Half the side of an entity's square, by name (default 1.0); radius the half diagonal.
    std::map<std::string, double> halfSides;
    // Entities whose square has walls.
    std::map<std::string, bool> walls;
    // Written into the game's settings file before the run starts.
    std::string settings;

    testsupport::ScopedProfileFolder profile;
    leveltest::LevelDatabase levels;
    CacheLevel cache;
    std::unique_ptr<GlobalControl> root;
    std::map<const Entity*, std::unique_ptr<CollisionLog>> collisionLogs;
};
