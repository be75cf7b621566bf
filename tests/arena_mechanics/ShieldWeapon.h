#pragma once
// The mechanics' weapon with a shield that a test switches on directly.

#include "arena_mechanics/weapons/MWeapon.h"

class ShieldWeapon : public MWeapon {
public:
    using MWeapon::MWeapon;

    int shieldPower() const override { return power; }

    int power {0};
};
