#pragma once
// The hit checker of the electric shock: while a ship or pod stays within reach of the shooter,
// every check deals it a small portion of the shock's damage, until the whole has been dealt. It
// also aims the shock's beam.

#include "arena_mechanics/collision/MSweepCollision.h"

class MBurstCollision : public MSweepCollision {
public:
    // The portion per check is the shock's DAMAGE_HP spread over its TTL in check periods.
    MBurstCollision(Entity& entity, const Vec3d& startPosition, double reach, double checkPeriod);

    bool hitTest(Entity& candidate, const Vec3d& candidatePosition, Vec3d& hitPoint) override;

    double reach() const { return _reach; }
    int totalDamage() const { return _totalDamage; }
    int dealtDamage() const { return _dealtDamage; }
    int damageQuantum() const { return _damageQuantum; }

protected:
    // A shock ends with the last portion of its damage, not with its first hit.
    bool endsWithThisHit() const override { return _lastCheck; }

private:
    double _reach {0};
    bool _lastCheck {false};
    int _totalDamage {0};
    int _dealtDamage {0};
    int _damageQuantum {0};
};
