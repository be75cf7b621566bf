#pragma once
// An arena world for the ammunition's hit checkers: entity graphics whose collision body is a
// box footprint at the entity's pose (the shock's graphic also records how its beam is aimed),
// weapons whose shield can be switched on, a cached level (its arena size) and a weapon table.
// Both hit reports are recorded: the MissileHitEv where the game's collision manager receives
// it, with the time it arrived, and the WeaponHitEv where the weapon manager receives it.

#include "arena/level/CacheLevel.h"
#include "arena/world/ArenaWorldFixture.h"
#include "core/events/MechanicsEvents.h"
#include "support/ScopedProfileFolder.h"

#include "arena/level/LevelDatabase.h"

#include <map>
#include <string>
#include <vector>

class MCollision;

// A missile hit as it reached a recorder, with the game time it arrived at.
struct ReceivedHit {
    MissileHit hit;
    double time {0};
    int weaponType {-1};
};

// Keeps a copy of every MissileHitEv or WeaponHitEv it receives.
class HitRecorder : public EventTarget {
public:
    using EventTarget::EventTarget;

    void execEvent(Event& event) override;

    std::vector<ReceivedHit> hits;
};

// One call to the shock beam's aim.
struct BeamAim {
    enum class Kind { Endpoints, Ray };
    Kind kind {Kind::Endpoints};
    Vec3d first;
    Vec3d second;
    Vec3d up;
};

class HitCheckWorld : public ArenaWorldFixture {
protected:
    // The ArenaSize of the cached level's arena.
    static constexpr double arenaSize = 250.5;
    // Every footprint is a square of this half side around the entity's position; the radius
    // its graphic reports is given per entity name, 1.0 when not given.
    static constexpr double boxHalfSide = 0.5;
    // DAMAGE_HP of weapons 0, 1, 2 and 4 in the table.
    static constexpr int homingDamage = 21;
    static constexpr int laserDamage = 22;
    static constexpr int gunDamage = 23;
    static constexpr int mineDamage = 50;

    void SetUp() override;
    void TearDown() override;

    // The shock's DAMAGE_HP and TTL as the weapon table writes them.
    virtual std::string shockDamage() const { return "100"; }
    virtual std::string shockTtl() const { return "2.0"; }

    // The MissileHitEvs that reached the collision manager and the WeaponHitEvs that reached
    // the weapon manager.
    const std::vector<ReceivedHit>& missileHits() const { return m_missileHits->hits; }
    const std::vector<ReceivedHit>& weaponHits() const { return m_weaponHits->hits; }
    void clearHits();

    Entity& ship(const std::string& name, const Vec3d& position, int ownerKind = 1);
    Entity& pod(const std::string& name, const Vec3d& position);
    Entity& bonus(const std::string& name, const Vec3d& position);
    // Ammunition of a weapon type fired by the shooter (its parent), not yet told its owner.
    Entity& ammo(const std::string& type, const std::string& name, const Vec3d& position,
                 Entity* shooter = nullptr);
    // Tells the ammunition who shot it, as the firing weapon does: the check timer starts.
    void fire(Entity& ammunition);
    static MCollision& checker(const Entity& ammunition);
    static void setShield(Entity& entity, int power);
    // The beam aims recorded by the shock's graphic.
    static const std::vector<BeamAim>& beamAims(const Entity& shock);
    // One frame of the game at time t: the clock, every entity's pose, then the tick.
    void frame(double t);
    // The ammunition's own timers alone at time t: its checks run, the game's timers wait.
    void checksAt(Entity& ammunition, double t);

    std::map<std::string, double> radii;

    testsupport::ScopedProfileFolder profile;
    leveltest::LevelDatabase levels;
    CacheLevel cache;

private:
    HitRecorder* m_missileHits {nullptr};
    std::unique_ptr<HitRecorder> m_weaponHits;
};
