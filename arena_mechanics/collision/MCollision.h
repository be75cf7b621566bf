#pragma once
// The hit checker of a piece of weapon ammunition: once the firing weapon has told the ammunition
// who shot it (OwnerSetEv), it runs a hit pass every check period. This base holds what every
// checker shares and runs no pass; the sweep checker implements it.

#include "core/events/EventTarget.h"
#include "core/math/Vec3d.h"

class Entity;

class MCollision : public EventTarget {
public:
    MCollision(Entity& entity, const Vec3d& startPosition, double checkPeriod);
    ~MCollision() override;

    void execEvent(Event& event) override;
    // One hit pass.
    virtual void checkHits() {}

    // The delay of the first check after OwnerSetEv (a mine arms late).
    void setStartDelay(double delay) { _startDelay = delay; }
    // The delay of every MissileHitEv the checker sends.
    void setHitDelay(double delay) { _hitDelay = delay; }
    // Clear: the shooting entity is never reported.
    void setShooterHit(bool shooterHit) { _shooterHit = shooterHit; }

    double checkPeriod() const { return _checkPeriod; }
    double startDelay() const { return _startDelay; }
    double hitDelay() const { return _hitDelay; }
    bool shooterHit() const { return _shooterHit; }
    int checkTimerId() const { return _checkTimerId; }
    int damage() const { return _damage; }
    bool removeAmmo() const { return _removeAmmo; }
    const Vec3d& position() const { return _position; }
    const Vec3d& prevPosition() const { return _prevPosition; }

protected:
    Entity& _entity;
    double _checkPeriod {0};
    double _startDelay {0};
    double _hitDelay {0};
    Vec3d _prevPosition;
    Vec3d _position;
    int _checkTimerId {0};
    int _damage {0};
    bool _removeAmmo {false};
    bool _shooterHit {true};
};
