#pragma once
// What the arena core asks of an entity's weapon (the mechanics' MWeapon): to take another weapon
// type when a bonus is picked up, and the shield in force (missiles glance off a shield). It is a
// child target of ships only.

#include "core/events/EventTarget.h"

class EntityWeapon : public EventTarget {
public:
    EntityWeapon(EventTarget* parent, std::string name) : EventTarget(parent, std::move(name)) {}

    virtual void reloadWeaponInfo(int weaponType) = 0;
    // The shield power in force; 0 without a shield.
    virtual int shieldPower() const { return 0; }
    // Engine boosts (nitros) applied whose restore has not come yet.
    virtual int boostsRunning() const { return 0; }
};
