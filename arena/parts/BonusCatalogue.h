#pragma once
// What the arena core asks of the game's bonus manager: the weapon a bonus grants, and taking a
// bonus off its counts when it goes.

#include "core/events/EventTarget.h"

class Entity;

class BonusCatalogue : public EventTarget {
public:
    BonusCatalogue(EventTarget* parent, std::string name) : EventTarget(parent, std::move(name)) {}

    // The weapon type a bonus entity grants, or -1.
    virtual int bonusWeaponOf(const Entity& bonus) const = 0;
    // Lowers the count of the record whose weapon name begins the bonus's name, and the total.
    virtual void forgetBonus(const Entity& bonus) = 0;
};
