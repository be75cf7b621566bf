#pragma once
// The hit checker of a laid sensor mine: a candidate is hit when it comes within its own radius
// plus the mine's reach.

#include "arena_mechanics/collision/MSweepCollision.h"

class MRadiusCollision : public MSweepCollision {
public:
    MRadiusCollision(Entity& entity, const Vec3d& startPosition, double reach, double checkPeriod);

    bool hitTest(Entity& candidate, const Vec3d& candidatePosition, Vec3d& hitPoint) override;

    double reach() const { return _reach; }

private:
    double _reach {0};
};
