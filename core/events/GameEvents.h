#pragma once
// Events of the arena game core: starting and ending a game, players, entities, the camera, the
// enemies and the level scripts.

#include "core/events/EventCatalogue.h"
#include "core/events/Forward.h"
#include "core/events/WindowRect.h"
#include "core/math/Vec3d.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class StartGameRunEv : public EventOf<EventId::StartGameRunEv> {
public:
    explicit StartGameRunEv(int aCommMode = 0, bool aDemo = false) : commMode(aCommMode), demo(aDemo) {}

    int commMode {0};
    // Set when the demo module loaded the game.
    bool demo {false};
};

// Built by the lobby or the demo with the characters the user brings; the GUI event target fills
// in the player and server names and the device blocks, the game the window it creates.
class LoadGameEv : public EventOf<EventId::LoadGameEv> {
public:
    static constexpr int defaultCommMode = 2;
    using DeviceBlock = std::array<std::uint8_t, 16>;

    explicit LoadGameEv(std::vector<Wub*> theWubs = {}) : wubs(std::move(theWubs)) {}

    std::vector<Wub*> wubs;
    // Stored by the world in the level cache; the first is the local player's pod count.
    std::int32_t podCount {0};
    std::int32_t secondCount {0};
    std::string gameFolder;
    std::string playerName;
    // The server's display name, filled in by the hub's GUI target.
    std::string serverName;
    // The opponent's characters: records "type id*type folder*character id[*type name]" joined by "+".
    std::string opponentList;
    std::string gameName;
    std::int32_t ownedCount {0};
    std::int32_t commMode {defaultCommMode};
    DeviceBlock hardwareDevice {};
    DeviceBlock softwareDevice {};
    WindowRect windowRect;
    std::int32_t windowStyle {0};
    NativeWindow* parentWindow {nullptr};
    std::int32_t windowId {0};
    NativeWindow* window {nullptr};
    bool ownScene {false};
    // A game that plays itself (the demo module's): the hub's buttons stay the user's. During any
    // other game the hub answers only its exit button.
    bool demo {false};
    bool fullScreen {false};
};

class ExitGameEv : public EventOf<EventId::ExitGameEv> {};

class WonWubOnGameEv : public EventOf<EventId::WonWubOnGameEv> {
public:
    explicit WonWubOnGameEv(Wub* aWub = nullptr, Player* aPlayer = nullptr) : wub(aWub), player(aPlayer) {}

    Wub* wub {nullptr};
    Player* player {nullptr};
};

// PlayerManager fills in the player record before the later receivers see it, the world the ship.
class AddPlayerEv : public EventOf<EventId::AddPlayerEv> {
public:
    static constexpr int localPlayer = 1;
    static constexpr int opponent = 2;

    explicit AddPlayerEv(int aKind = 0, std::vector<Wub*> theWubs = {}, std::string aName = {},
                         bool aStartEnemies = false, int aHealth = 0, bool aStartPose = false,
                         const Vec3d& aPosition = {}, const Vec3d& aLookAt = {})
        : kind(aKind), wubs(std::move(theWubs)), name(std::move(aName)), startEnemies(aStartEnemies),
          health(aHealth), startPose(aStartPose), position(aPosition), lookAt(aLookAt) {}

    int kind {0};
    std::vector<Wub*> wubs;
    std::string name;
    bool startEnemies {false};
    std::int32_t health {0};
    bool startPose {false};
    Vec3d position;
    Vec3d lookAt;
    Player* player {nullptr};
    Entity* ship {nullptr};
};

// Mode 9 follows the target entity.
class SetCameraModeEv : public EventOf<EventId::SetCameraModeEv> {
public:
    explicit SetCameraModeEv(int aMode = 0, Entity* aTarget = nullptr) : mode(aMode), target(aTarget) {}

    int mode {0};
    Entity* target {nullptr};
};

// Built empty and filled by its sender.
class OwnerSetEv : public EventOf<EventId::OwnerSetEv> {
public:
    Entity* owner {nullptr};
    Player* player {nullptr};
    int ownerKind {0};
    Wub* wub {nullptr};
    std::string folder;
};

class DebugBreakEv : public EventOf<EventId::DebugBreakEv> {};

class DamageEv : public EventOf<EventId::DamageEv> {
public:
    explicit DamageEv(std::int32_t anAmount = 0, int aValue = 0) : amount(anAmount), value(aValue) {}

    std::int32_t amount {0};
    int value {0};
};

class WonWubCockPitEv : public EventOf<EventId::WonWubCockPitEv> {
public:
    explicit WonWubCockPitEv(Wub* aWub = nullptr, Player* aPlayer = nullptr, int aPreviousOwnerKind = 0,
                             std::string aPodName = {})
        : wub(aWub), player(aPlayer), previousOwnerKind(aPreviousOwnerKind), podName(std::move(aPodName)) {}

    Wub* wub {nullptr};
    Player* player {nullptr};
    int previousOwnerKind {0};
    std::string podName;
};

class RemoveEntityEv : public EventOf<EventId::RemoveEntityEv> {
public:
    explicit RemoveEntityEv(Entity* anEntity = nullptr, std::string aName = {})
        : entity(anEntity), name(std::move(aName)) {}

    Entity* entity {nullptr};
    std::string name;
};

class CheckSilentDownloadsEv : public EventOf<EventId::CheckSilentDownloadsEv> {};

// Reasons: 0 time ran out, 1 no characters left, 2 health exhausted, 3 level won.
class GameOverEv : public EventOf<EventId::GameOverEv> {
public:
    explicit GameOverEv(std::int32_t aReason = 0) : reason(aReason) {}

    std::int32_t reason {0};
};

class EnableInputEv : public EventOf<EventId::EnableInputEv> {
public:
    explicit EnableInputEv(int anOn = 0) : on(anOn) {}

    int on {0};
};

class PODPositionDataEv : public EventOf<EventId::PODPositionDataEv> {
public:
    explicit PODPositionDataEv(double aTime = 0, std::string aName = {}, const Vec3d& aPosition = {},
                               const Vec3d& aLookAt = {}, const Vec3d& aVelocity = {})
        : name(std::move(aName)), position(aPosition), lookAt(aLookAt), velocity(aVelocity), time(aTime) {}

    std::string getString() const { return name; }

    std::string name;
    Vec3d position;
    Vec3d lookAt;
    Vec3d velocity;
    double time {0};
};

class SetCameraPathEv : public EventOf<EventId::SetCameraPathEv> {
public:
    explicit SetCameraPathEv(std::vector<Vec3d> thePoints = {}, const Vec3d& aLookAt = {},
                             double aDuration = 0)
        : points(std::move(thePoints)), lookAt(aLookAt), duration(aDuration) {}

    std::vector<Vec3d> points;
    Vec3d lookAt;
    double duration {0};
};

class StartDemoScriptEv : public EventOf<EventId::StartDemoScriptEv> {};

class AddLightEv : public EventOf<EventId::AddLightEv> {
public:
    explicit AddLightEv(int aSlot = 0, std::string aName = {}, const Vec3d& aPosition = {},
                        const Vec3d& aColour = {})
        : slot(aSlot), name(std::move(aName)), position(aPosition), colour(aColour) {}

    int slot {0};
    std::string name;
    // A position or a direction, by the kind of light.
    Vec3d position;
    Vec3d colour;
};

class ScripterTimerEv : public EventOf<EventId::ScripterTimerEv> {};

class SetLightEv : public EventOf<EventId::SetLightEv> {
public:
    explicit SetLightEv(int aSlot = 0, const Vec3d& aColour = {}) : slot(aSlot), colour(aColour) {}

    int slot {0};
    Vec3d colour;
};

class StartGameDemoEv : public EventOf<EventId::StartGameDemoEv> {
public:
    explicit StartGameDemoEv(int aValue = 0) : value(aValue) {}

    int value {0};
};

// The captured character leaving its pod: the capturing player and the pod's name.
class WubReleasedEv : public EventOf<EventId::WubReleasedEv> {
public:
    explicit WubReleasedEv(Wub* aWub = nullptr, Player* aPlayer = nullptr, int aKind = 0,
                           std::string aPodName = {})
        : wub(aWub), player(aPlayer), kind(aKind), podName(std::move(aPodName)) {}

    Wub* wub {nullptr};
    Player* player {nullptr};
    int kind {0};
    std::string podName;
};

class AddEntityEv : public EventOf<EventId::AddEntityEv> {
public:
    explicit AddEntityEv(Entity* anEntity = nullptr) : entity(anEntity) {}

    Entity* entity {nullptr};
};

// Commands: 0 play, 1 pause, 2 resume, 3 stop.
class AnimationOperationEv : public EventOf<EventId::AnimationOperationEv> {
public:
    explicit AnimationOperationEv(int aCommand = 0, float aValue = 0, AnimationCallback* anOnEnd = nullptr)
        : command(aCommand), value(aValue), onEnd(anOnEnd) {}

    int command {0};
    float value {0};
    AnimationCallback* onEnd {nullptr};
};

// The enemy manager writes back the entity it made.
class AddEnemyEv : public EventOf<EventId::AddEnemyEv> {
public:
    explicit AddEnemyEv(int anEnemyType = 0) : enemyType(anEnemyType) {}

    int enemyType {0};
    Entity* entity {nullptr};
    bool brain {false};
    std::array<std::string, 6> texts;
    std::array<Vec3d, 2> vectors;
};

class AddEnemyWUBEv : public EventOf<EventId::AddEnemyWUBEv> {
public:
    explicit AddEnemyWUBEv(std::string aName = {}, const Vec3d& aPosition = {}, const Vec3d& aLookAt = {},
                           const Vec3d& anUp = {}, Player* aPlayer = nullptr, Wub* aWub = nullptr,
                           int aPodIndex = 0, bool aLastPod = false)
        : name(std::move(aName)), position(aPosition), lookAt(aLookAt), up(anUp), player(aPlayer), wub(aWub),
          podIndex(aPodIndex), lastPod(aLastPod) {}

    std::string getString() const { return name; }

    std::string name;
    Vec3d position;
    Vec3d lookAt;
    Vec3d up;
    Player* player {nullptr};
    Wub* wub {nullptr};
    int podIndex {0};
    bool lastPod {false};
};

class AddPlayerWUBEv : public EventOf<EventId::AddPlayerWUBEv> {
public:
    explicit AddPlayerWUBEv(std::string aName = {}, const Vec3d& aPosition = {}, const Vec3d& aLookAt = {},
                            const Vec3d& anUp = {}, Player* aPlayer = nullptr, Wub* aWub = nullptr)
        : name(std::move(aName)), position(aPosition), lookAt(aLookAt), up(anUp), player(aPlayer), wub(aWub) {
    }

    std::string getString() const { return name; }

    std::string name;
    Vec3d position;
    Vec3d lookAt;
    Vec3d up;
    Player* player {nullptr};
    Wub* wub {nullptr};
};

// A temporary change lasts the duration in seconds.
class EntityCollidableEv : public EventOf<EventId::EntityCollidableEv> {
public:
    explicit EntityCollidableEv(bool aCollidable = false, bool aTemporary = false, double aDuration = 0)
        : collidable(aCollidable), temporary(aTemporary), duration(aDuration) {}

    bool collidable {false};
    bool temporary {false};
    double duration {0};
};

// Absolute: the health left as a fraction of the maximum; relative: added to it.
class ChangeHealthEv : public EventOf<EventId::ChangeHealthEv> {
public:
    explicit ChangeHealthEv(double anAmount = 0, bool aRelative = false)
        : amount(anAmount), relative(aRelative) {}

    double amount {0};
    bool relative {false};
};

class EndGameWithInfoEv : public EventOf<EventId::EndGameWithInfoEv> {
public:
    explicit EndGameWithInfoEv(std::string aTextId = {}, int aReason = 0, int aFontHeight = 0)
        : textId(std::move(aTextId)), reason(aReason), fontHeight(aFontHeight) {}

    std::string getString() const { return textId; }

    std::string textId;
    int reason {0};
    int fontHeight {0};
};

class RemoveEnemyEntityEv : public EventOf<EventId::RemoveEnemyEntityEv> {
public:
    explicit RemoveEnemyEntityEv(Entity* anEntity = nullptr) : entity(anEntity) {}

    Entity* entity {nullptr};
};

class MNavigatorSMEv : public EventOf<EventId::MNavigatorSMEv> {
public:
    explicit MNavigatorSMEv(DebugScriptEntry* anEntry = nullptr) : entry(anEntry) {}

    DebugScriptEntry* entry {nullptr};
};

class RemoveTargetSetForMissileEv : public EventOf<EventId::RemoveTargetSetForMissileEv> {};

// 1 stops the game clock, 0 starts it.
class ChangeGameTimerStatus : public EventOf<EventId::ChangeGameTimerStatus> {
public:
    explicit ChangeGameTimerStatus(int aStatus = 0) : status(aStatus) {}

    int status {0};
};

class StartSpawnEnemiesEv : public EventOf<EventId::StartSpawnEnemiesEv> {
public:
    static constexpr int noExclusion = -1;

    explicit StartSpawnEnemiesEv(int anExcludedType = noExclusion) : excludedType(anExcludedType) {}

    // The enemy type left out of the arrivals.
    int excludedType {noExclusion};
};

class BlinkMessageEv : public EventOf<EventId::BlinkMessageEv> {
public:
    explicit BlinkMessageEv(std::string aTextId = {}) : textId(std::move(aTextId)) {}

    std::string getString() const { return textId; }

    std::string textId;
};
