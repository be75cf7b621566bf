#pragma once
// Stands in for the mechanics' MWeapon: a ship's weapon answers ActivateWeaponEv for its ship
// with a MissileReleasedEv to the world, so a shot still makes a missile.

#include "arena/parts/EntityWeapon.h"

class ActivateWeaponEv;
class Entity;

class StandInMWeapon : public EntityWeapon {
public:
    StandInMWeapon(EventTarget* parent, Entity& entity, int weaponId);

    void reloadWeaponInfo(int weaponType) override { m_weaponId = weaponType; }
    int weaponId() const { return m_weaponId; }

    void onActivateWeaponEv(ActivateWeaponEv& event);

private:
    Entity& m_entity;
    int m_weaponId {0};
};
