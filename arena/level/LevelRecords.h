#pragma once
// The records a level is read into: plain data with a constructor per field list, owned by the
// level loader's lists and never changed by their readers.

#include "core/math/Vec3d.h"

#include <string>

// One entity to create when the level starts.
struct EntityInfo {
    EntityInfo(const Vec3d& aPosition, const Vec3d& aLookAt, const Vec3d& anUp, std::string aName,
               std::string aType, std::string aGraphicTypeId, std::string aMotionTypeId,
               std::string aBrainLibrary, float anAnimationCycle, int anAnimTimeScaler, bool aCollidable,
               int aShield)
        : position(aPosition), lookAt(aLookAt), up(anUp), name(std::move(aName)), type(std::move(aType)),
          graphicTypeId(std::move(aGraphicTypeId)), motionTypeId(std::move(aMotionTypeId)),
          brainLibrary(std::move(aBrainLibrary)), animationCycle(anAnimationCycle),
          animTimeScaler(anAnimTimeScaler), collidable(aCollidable), shield(aShield) {}

    Vec3d position;
    Vec3d lookAt;
    Vec3d up;
    std::string name;
    // The entity type's Type: the string the entity's category follows from.
    std::string type;
    std::string graphicTypeId;
    std::string motionTypeId;
    // Empty when the entity type has no brain.
    std::string brainLibrary;
    float animationCycle {0};
    int animTimeScaler {0};
    bool collidable {false};
    int shield {0};
};

// One enemy gate: its row number among the level's gates, "type:name:index", its position.
struct GateInfo {
    GateInfo(int anIndex, std::string aName, const Vec3d& aPosition)
        : index(anIndex), name(std::move(aName)), position(aPosition) {}

    int index {0};
    std::string name;
    Vec3d position;
};

struct PodiumInfo {
    PodiumInfo(const Vec3d& aPosition, std::string aName) : position(aPosition), name(std::move(aName)) {}

    Vec3d position;
    std::string name;
};

// Where a character of a type waits on the level.
struct WubPositionInfo {
    WubPositionInfo(const Vec3d& aPosition, std::string aWubTypeId, std::string anId)
        : position(aPosition), wubTypeId(std::move(aWubTypeId)), id(std::move(anId)) {}

    Vec3d position;
    std::string wubTypeId;
    std::string id;
};

struct GraphicTypeInfo {
    GraphicTypeInfo(std::string anId, std::string aFolder, std::string aModelFile, bool aCull)
        : id(std::move(anId)), folder(std::move(aFolder)), modelFile(std::move(aModelFile)), cull(aCull) {}

    std::string id;
    std::string folder;
    std::string modelFile;
    // Drawn only nearer than the far clipping distance.
    bool cull {false};
};

// The graphic type ids of the level's pods: their base, the opponent's base and the cap.
struct PodiumGraphicsInfo {
    PodiumGraphicsInfo(std::string aBase, std::string anEnemyBase, std::string aCap)
        : baseGraphicTypeId(std::move(aBase)), enemyBaseGraphicTypeId(std::move(anEnemyBase)),
          capGraphicTypeId(std::move(aCap)) {}

    std::string baseGraphicTypeId;
    std::string enemyBaseGraphicTypeId;
    std::string capGraphicTypeId;
};

struct LevelMessage {
    LevelMessage(std::string aText, double aTime) : text(std::move(aText)), time(aTime) {}

    std::string text;
    // How long the message stays, in seconds.
    double time {0};
};

struct MotionType {
    MotionType(std::string aName, double anEngineForce, double aMass, double aFriction, double aTurningForce)
        : name(std::move(aName)), engineForce(anEngineForce), mass(aMass), friction(aFriction),
          turningForce(aTurningForce) {}

    // Looked up by exact name, case included.
    std::string name;
    double engineForce {0};
    double mass {0};
    double friction {0};
    double turningForce {0};
};
