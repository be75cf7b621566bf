#pragma once
// The hit checker of the fast shots (homing missile, laser beam, machine gun): the segment the
// shot moved along since the previous check is tested against each candidate's collision body.
// It also runs the hit pass that the reach and burst checkers share.

#include "arena_mechanics/collision/MCollision.h"

class MSweepCollision : public MCollision {
public:
    // The damage is the DAMAGE_HP of the ammunition's weapon record.
    MSweepCollision(Entity& entity, const Vec3d& startPosition, double checkPeriod);

    void checkHits() override;
    // Does the ammunition hit the candidate in this pass; the reach and burst tests write the
    // pass's hit point.
    virtual bool hitTest(Entity& candidate, const Vec3d& candidatePosition, Vec3d& hitPoint);

protected:
    // Whether this hit ends the ammunition: every hit but a mine's.
    virtual bool endsWithThisHit() const;
    // The hit's two reports: the MissileHitEv on the game's timers, the WeaponHitEv at once.
    void reportHit(Entity* hitEntity, int damage, double time);

private:
    static bool isCandidate(const Entity& entity);
    // A shielded ship or a released pod, unless the pass's hit point is its very position.
    static bool isProtected(const Entity& entity, const Vec3d& position, const Vec3d& hitPoint);
};
