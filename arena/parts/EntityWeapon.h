#pragma once
// What the arena core asks of an entity's weapon (the mechanics' MWeapon): to take another weapon
// type when a bonus is picked up. It is a child target of ships only.

#include "core/events/EventTarget.h"

class EntityWeapon : public EventTarget {
public:
    EntityWeapon(EventTarget* parent, std::string name) : EventTarget(parent, std::move(name)) {}

    virtual void reloadWeaponInfo(int weaponType) = 0;
};
