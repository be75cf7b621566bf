#pragma once
// A missile's motion: a plain motion that removes its missile after two seconds and, once its
// owner is set, tests every 0.07 s whether the segment flown since the last test crossed an
// entity, reporting the hit (or its leaving the arena) as a MissileHitEv.

#include "arena_mechanics/motion/MMotion.h"

class Player;

class MMissleMotion : public MMotion {
public:
    static constexpr double lifetime = 2.0;
    static constexpr double checkPeriod = 0.07;

    MMissleMotion(const MotionType& motionType, std::string name, Entity& owner);
    ~MMissleMotion() override;

    void execEvent(Event& event) override;
    void setPose(double time, const Vec3d& position, const Vec3d& lookAt, const Vec3d& up) override;

    void checkMissileCollision();

    const std::string& ownerName() const { return _ownerName; }
    const Vec3d& checkStart() const { return _checkStart; }

private:
    void onOwnerSetEv(const OwnerSetEv& event);
    // The hit of the entity crossed first, or nothing; the first hit ends the pass.
    bool testEntity(Entity& entity, const Vec3d& p);

    std::string _name;
    Player* _ownerPlayer {nullptr};
    std::string _ownerName;
    Vec3d _checkStart;
    int _checkTimerId {-1};
    int _killTimerId {-1};
};
