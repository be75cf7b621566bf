#pragma once
// The game's collision authority: every 0.07 s it tests the arena's entities against each other
// and against the arena's edge and answers each ship's collision (back-off, bounce, reflection,
// push toward the centre, capture of a released pod); it keeps inflated bodies of the fixed
// entities and pods for the steering's queries and checks at load time that none overlap.

#include "core/events/EventTarget.h"
#include "core/math/Vec3d.h"
#include "engine/CollisionBody.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Entity;
class VGGame;

// An inflated copy of an entity's body. The owner can leave the world before the copy leaves the
// list: it is read only while it lives, and its name is kept for the removal.
struct ListedBody {
    std::unique_ptr<CollisionBody> body;
    std::string ownerName;
    std::weak_ptr<const void> ownerLife;

    Entity* owner() const { return ownerLife.expired() ? nullptr : body->owner(); }
};

// Inflated copies of the bodies of fixed entities and pods.
struct BodyList {
    double margin {0};
    bool enabled {true};
    std::vector<ListedBody> bodies;
};

// What a segment query found: the crossed body's corners, the crossing nearest to the start,
// the owner's name and the number of crossings (1 or 2). Values, never links into the lists,
// whose bodies go when their owners are removed.
struct BodyHit {
    std::array<Vec3d, CollisionBody::cornerCount> corners {};
    Vec3d point;
    Entity* owner {nullptr};
    std::string ownerName;
    int crossings {0};
};

class CollisionManager : public EventTarget {
public:
    static constexpr double checkPeriod = 0.07;
    static constexpr double bodiesMargin = 4.75;
    static constexpr double bodiesWideMargin = 6.0;
    // The miner sees the fixed entities wider.
    static constexpr int minerEnemyType = 2;
    static constexpr int hunterEnemyType = 6;

    explicit CollisionManager(VGGame& game);
    ~CollisionManager() override;

    void execEvent(Event& event) override;

    // The arena's size: the level's until the run starts, then the one read at the start.
    double arenaSize() const;
    double noseOnTargetCollisionCos() const { return _noseOnTargetCollisionCos; }
    double playerEntityCollisionDistance() const { return _playerEntityCollisionDistance; }
    float collisionDampFactor() const { return _collisionDampFactor; }
    const BodyList& bodies() const { return _bodies; }
    const BodyList& bodiesWide() const { return _bodiesWide; }
    int podsAdded() const { return _podsAdded; }

    // The steering's questions (none changes anything).
    bool findBodyOnSegment(const Entity& entity, const Vec3d& a, const Vec3d& b, BodyHit& hit) const;
    bool findBodyAtPoint(const Entity& entity, const Vec3d& p, Entity*& owner) const;
    bool findPodAhead(const Entity& ship, const Vec3d& a, const Vec3d& u, Entity*& pod) const;
    static double bodyMargin(const Entity& entity);

    // The running game's manager, or nullptr.
    static CollisionManager* current();
    // The running game's arena size: its manager's, or the level's in a game made with another
    // manager; nothing without either.
    static std::optional<double> runningArenaSize();

    void start();
    void pass();

    // The two end points of a crossing segment; equal ends mean no edge.
    struct Edge {
        Vec3d a;
        Vec3d b;
    };
    // Whether A and B collide now: touching footprints (with the crossing model segments of each
    // and their crossing point), or one of them moved across the other since the last pass (the
    // mover put back one radius short of the contact; no segments then).
    bool collisionTest(double t, Entity& a, Entity& b, Edge& edgeA, Edge& edgeB, Vec3d& point);

    // Where an entity's placed footprint is centred, and its radius: what most pairs are
    // rejected by, worked out once per entity and pass rather than once per pair.
    struct Footprint {
        Vec3d centre;
        double radius {0};
        bool known {false};
    };
    static Footprint footprintOf(const Entity& entity);
    // What the pair rules read of an entity, gathered once per pass.
    struct PairFlags {
        bool pairable {false};
        bool isStatic {false};
        bool ship {false};
        bool bonus {false};
        bool computerShip {false};
        bool gateOrMine {false};
    };
    static PairFlags pairFlagsOf(const Entity& entity);
    static bool paired(const PairFlags& a, const PairFlags& b);
    // A's answer to touching B (none: the arena's edge).
    void respond(double t, Entity& a, Entity* b, int mode, Edge edge);

private:
    const BodyList& listFor(const Entity& entity) const;
    bool collisionTest(double t, Entity& a, Entity& b, const Footprint& footprintA,
                       const Footprint& footprintB, Edge& edgeA, Edge& edgeB, Vec3d& point);
    void onAddPodToBBoxListEv(Entity& pod);
    void onRemoveEntityEv(const std::string& name);
    void checkOverlaps() const;

    VGGame& _game;
    double _arenaSize {0};
    double _noseOnTargetCollisionCos {0.9962};
    double _playerEntityCollisionDistance {2.0};
    float _collisionDampFactor {1.0F};
    int _updateTimerId {0};
    BodyList _bodies;
    BodyList _bodiesWide;
    int _podsAdded {0};
    bool _throwOnOverlapping {false};
    bool _started {false};
};
