#pragma once
// Events of the arena game mechanics: motion, collisions, maneuvers, brains, missiles, weapons
// and bonuses.

#include "core/events/EventCatalogue.h"
#include "core/events/Forward.h"
#include "core/math/Placement.h"
#include "core/math/Vec3d.h"

#include <cstdint>
#include <string>
#include <utility>

class Maneuver;

// Posted by a motion part to itself.
class UpdateAccelsEv : public EventOf<EventId::UpdateAccelsEv> {
public:
    explicit UpdateAccelsEv(MMotion* aMotion = nullptr) : motion(aMotion) {}

    MMotion* motion {nullptr};
};

class UpdateCollisionEv : public EventOf<EventId::UpdateCollisionEv> {};

class UpdateForceEv : public EventOf<EventId::UpdateForceEv> {
public:
    explicit UpdateForceEv(double aSideForce = 0, double aForwardForce = 0)
        : sideForce(aSideForce), forwardForce(aForwardForce) {}

    // The turning force.
    double sideForce {0};
    double forwardForce {0};
};

class CheckMissleCollisionEv : public EventOf<EventId::CheckMissleCollisionEv> {};

// The world fills in the start, the handled flag and the missile's name when it makes the missile.
class MissileReleasedEv : public EventOf<EventId::MissileReleasedEv> {
public:
    explicit MissileReleasedEv(int aValue = 0, std::string aShooterName = {}, int aKind = 0)
        : value(aValue), kind(aKind), shooterName(std::move(aShooterName)) {}

    int value {0};
    int secondValue {0};
    Vec3d startPosition;
    Vec3d startVelocity;
    int handled {0};
    std::string missileName;
    int kind {0};
    std::string shooterName;
};

// What a missile hit: shared by MissileHitEv and WeaponHitEv.
struct MissileHit {
    std::string missileName;
    Player* player {nullptr};
    Entity* hitEntity {nullptr};
    int damage {0};
    Vec3d hitPoint;
    std::string hitEntityName;
    // Tells the world to remove the missile entity named by the event.
    bool removeMissile {false};
    // Set by the multiplayer relay for a hit that happened at the peer.
    bool remote {false};
};

class MissileHitEv : public EventOf<EventId::MissileHitEv>, public MissileHit {
public:
    static constexpr int hitParticleEffect = 15;
    static constexpr double hitParticleHeight = 1.0;

    MissileHitEv() = default;
    // With hitEffect, starts the hit's particle effect at the hit point's x and z, at a fixed
    // height, following no entity.
    MissileHitEv(std::string aMissileName, Player* aPlayer, Entity* aHitEntity, int aDamage,
                 const Vec3d& aHitPoint, std::string aHitEntityName, bool hitEffect, bool aRemoveMissile);

    std::string getString() const { return missileName; }
};

class KillMissileEv : public EventOf<EventId::KillMissileEv> {
public:
    explicit KillMissileEv(std::string aMissileName = {}) : missileName(std::move(aMissileName)) {}

    std::string getString() const { return missileName; }

    std::string missileName;
};

class SetManeuverEv : public EventOf<EventId::SetManeuverEv> {
public:
    // The kind of the point-only constructor.
    static constexpr int pointKind = 6;

    SetManeuverEv() = default;
    SetManeuverEv(int aKind, Entity* anActor, Entity* aTarget, std::string aTargetName,
                  ManeuverCompletion* aCompletion = nullptr, bool aReplace = false)
        : kind(aKind), actor(anActor), target(aTarget), targetName(std::move(aTargetName)), replace(aReplace),
          completion(aCompletion) {}
    SetManeuverEv(int aKind, const Placement& aPoint, int aValue, std::string aTargetName,
                  ManeuverCompletion* aCompletion = nullptr, bool aReplace = false)
        : kind(aKind), point(aPoint), value(aValue), targetName(std::move(aTargetName)), replace(aReplace),
          completion(aCompletion) {}
    SetManeuverEv(const Vec3d& aPoint, int aValue, bool aReplace)
        : kind(pointKind), point(aPoint, AngularVec()), value(aValue), replace(aReplace) {}

    int kind {0};
    Entity* actor {nullptr};
    Entity* target {nullptr};
    // Only its position is used.
    Placement point;
    int value {0};
    std::string targetName;
    bool replace {false};
    ManeuverCompletion* completion {nullptr};
    // Four consecutive points, set by the sender after construction for kind 5.
    const Vec3d* path {nullptr};
};

// Steps its maneuver once each time it is executed.
class ControlLoopEv : public EventOf<EventId::ControlLoopEv> {
public:
    explicit ControlLoopEv(Maneuver* aManeuver = nullptr) : maneuver(aManeuver) {}

    void execute() override;

    Maneuver* maneuver {nullptr};
};

class EntityCollidedEv : public EventOf<EventId::EntityCollidedEv> {
public:
    explicit EntityCollidedEv(double aTime = 0, Entity* aFirst = nullptr, Entity* aSecond = nullptr,
                              const Vec3d& aFirstVelocity = {}, const Vec3d& aSecondVelocity = {})
        : first(aFirst), second(aSecond), firstVelocity(aFirstVelocity), secondVelocity(aSecondVelocity),
          time(aTime) {}

    Entity* first {nullptr};
    Entity* second {nullptr};
    // The first entity's velocity after the collision.
    Vec3d firstVelocity;
    Vec3d secondVelocity;
    double time {0};
};

class BrainThinkEv : public EventOf<EventId::BrainThinkEv> {};

class ManeuverEndedEv : public EventOf<EventId::ManeuverEndedEv> {
public:
    ManeuverEndedEv() = default;
    // The entity is not kept: readers use the kind and the value.
    ManeuverEndedEv(int aKind, Entity*, int aValue) : kind(aKind), value(aValue) {}
    ManeuverEndedEv(int aKind, const Placement& aPlacement, int aValue)
        : kind(aKind), placement(aPlacement), value(aValue) {}

    int kind {0};
    Placement placement;
    int value {0};
};

class LayMineEndedEv : public EventOf<EventId::LayMineEndedEv> {
public:
    explicit LayMineEndedEv(MineLayer* aLayer = nullptr) : layer(aLayer) {}

    MineLayer* layer {nullptr};
};

class StartBrainEv : public EventOf<EventId::StartBrainEv> {
public:
    explicit StartBrainEv(int anEnemyType = 0, bool aStartPosition = false)
        : enemyType(anEnemyType), startPosition(aStartPosition) {}

    int enemyType {0};
    bool startPosition {false};
};

class CreateBonusEv : public EventOf<EventId::CreateBonusEv> {};

class DestroyBonusEv : public EventOf<EventId::DestroyBonusEv> {
public:
    explicit DestroyBonusEv(Entity* aBonus = nullptr) : bonus(aBonus) {}

    Entity* bonus {nullptr};
};

class BonusSelectedEv : public EventOf<EventId::BonusSelectedEv> {
public:
    explicit BonusSelectedEv(Entity* aBonus = nullptr, Entity* aShip = nullptr, int aWeaponType = 0)
        : bonus(aBonus), ship(aShip), weaponType(aWeaponType) {}

    Entity* bonus {nullptr};
    Entity* ship {nullptr};
    int weaponType {0};
};

class ActivateWeaponEv : public EventOf<EventId::ActivateWeaponEv> {
public:
    explicit ActivateWeaponEv(std::string anEntityName = {}, int aWeaponType = 0,
                              std::int16_t aShortValue = 0, Entity* anOther = nullptr)
        : entityName(std::move(anEntityName)), weaponType(aWeaponType), shortValue(aShortValue),
          other(anOther) {}

    std::string getString() const { return entityName; }

    std::string entityName;
    int weaponType {0};
    std::int16_t shortValue {0};
    Entity* other {nullptr};
    // Passed on in the MissileReleasedEv of the shot.
    int value {0};
};

class ActivateBonusEv : public EventOf<EventId::ActivateBonusEv> {
public:
    explicit ActivateBonusEv(std::string anEntityName = {}, Entity* anEntity = nullptr)
        : entityName(std::move(anEntityName)), entity(anEntity) {}

    std::string getString() const { return entityName; }

    std::string entityName;
    Entity* entity {nullptr};
};

class CreateWeaponEv : public EventOf<EventId::CreateWeaponEv> {
public:
    explicit CreateWeaponEv(Entity* aShooter = nullptr, int aWeaponType = 0, bool aFirstShot = false)
        : shooter(aShooter), weaponType(aWeaponType), firstShot(aFirstShot) {}

    Entity* shooter {nullptr};
    int weaponType {0};
    bool firstShot {false};
};

class ChangeWeightEv : public EventOf<EventId::ChangeWeightEv> {
public:
    explicit ChangeWeightEv(Entity* anEntity = nullptr, std::int32_t aPercent = 0, bool aRestore = false)
        : entity(anEntity), percent(aPercent), restore(aRestore) {}

    Entity* entity {nullptr};
    // The entity's name: a delayed event finds its entity by it, and skips one that is gone.
    std::string name;
    std::int32_t percent {0};
    bool restore {false};
};

class ShieldPowerEv : public EventOf<EventId::ShieldPowerEv> {
public:
    explicit ShieldPowerEv(Entity* anEntity = nullptr, int aPower = 0, std::string aName = {})
        : entity(anEntity), power(aPower), name(std::move(aName)) {}

    Entity* entity {nullptr};
    int power {0};
    // The shielded ship's name: only its weapon acts, and a ship gone by then is skipped.
    std::string name;
};

class ShockEffectEv : public EventOf<EventId::ShockEffectEv> {
public:
    explicit ShockEffectEv(Entity* anEntity = nullptr, bool anOn = false, std::string aName = {})
        : entity(anEntity), on(anOn), name(std::move(aName)) {}

    Entity* entity {nullptr};
    bool on {false};
    // The shooting ship's name: only its weapon shows the lightning, a ship gone by then none.
    std::string name;
};

class EnableWeaponEv : public EventOf<EventId::EnableWeaponEv> {
public:
    explicit EnableWeaponEv(Entity* anEntity = nullptr, int aWeaponType = 0)
        : entity(anEntity), weaponType(aWeaponType) {}

    Entity* entity {nullptr};
    int weaponType {0};
};

// A hit by a weapon's ammunition: the missile hit and the ammunition's weapon type.
class WeaponHitEv : public EventOf<EventId::WeaponHitEv>, public MissileHit {
public:
    WeaponHitEv() = default;
    WeaponHitEv(std::string aMissileName, Player* aPlayer, Entity* aHitEntity, int aDamage,
                const Vec3d& aHitPoint, std::string aHitEntityName, bool aRemoveMissile, int aWeaponType)
        : MissileHit {std::move(aMissileName),   aPlayer,        aHitEntity, aDamage, aHitPoint,
                      std::move(aHitEntityName), aRemoveMissile, false},
          weaponType(aWeaponType) {}

    std::string getString() const { return missileName; }

    int weaponType {0};
};

class AddPodToBBoxListEv : public EventOf<EventId::AddPodToBBoxListEv> {
public:
    explicit AddPodToBBoxListEv(Entity* aPod = nullptr) : pod(aPod) {}

    Entity* pod {nullptr};
};
