#pragma once
// The stand-in weapon of the mechanics' tests, with a shield that a test switches on.

#include "arena/standin/StandInMWeapon.h"

class ShieldWeapon : public StandInMWeapon {
public:
    using StandInMWeapon::StandInMWeapon;

    int shieldPower() const override { return power; }

    int power {0};
};
