#pragma once
// The arena world fixture with what a missile's hit test reads: entity graphics whose collision
// body is a box footprint at the entity's pose, weapons whose shield can be switched on, a level
// held by the level cache (its arena size and pod graphics), a weapon table, and a log of the
// missile hits that reach the game's collision manager.

#include "arena/level/CacheLevel.h"
#include "arena/world/ArenaWorldFixture.h"
#include "core/events/MechanicsEvents.h"
#include "support/ScopedProfileFolder.h"

#include "arena/level/LevelDatabase.h"

#include <map>
#include <string>
#include <vector>

// Keeps a copy of every missile hit it receives, then handles the event as any target does.
class HitLog : public RecordingStandIn {
public:
    using RecordingStandIn::RecordingStandIn;

    void execEvent(Event& event) override;

    std::vector<MissileHit> hits;
};

class MotionWorldFixture : public ArenaWorldFixture {
protected:
    // DAMAGE_HP of the default missile in the fixture's weapon table.
    static constexpr int missileDamage = 13;
    // The ArenaSize of the cached level's arena.
    static constexpr double arenaSize = 250.5;
    // Every entity's footprint is a square of this half side around its position.
    static constexpr double boxHalfSide = 2.0;

    void SetUp() override;

    // The missile hits that reached the game's collision manager.
    const std::vector<MissileHit>& hits() const;
    // How often the hit test asked for the entity's collision body.
    static int bodyRequests(const Entity& entity);
    static void setShield(Entity& entity, int power);
    // One frame of the game at time t: the clock, every entity's pose, then the tick.
    void frame(double t);

    // The radius an entity's graphic reports, by entity name; the footprint's half diagonal
    // when not given.
    std::map<std::string, double> radii;

    testsupport::ScopedProfileFolder profile;
    leveltest::LevelDatabase levels;
    CacheLevel cache;
};
