#pragma once
// Stands in for the mechanics' WeaponManager: the ids of the eleven weapon names.

#include "arena/parts/WeaponCatalogue.h"

class StandInWeaponManager : public WeaponCatalogue {
public:
    explicit StandInWeaponManager(EventTarget* parent) : WeaponCatalogue(parent, "WeaponManager") {}

    int findWeaponId(const std::string& weaponName) const override;
};
