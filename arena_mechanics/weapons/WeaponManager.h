#pragma once
// The game's catalogue of weapon types: one record per weapon name, read from the weapon-type
// table when the game is built and kept unchanged while it lives. It also answers the hit of a
// piece of weapon ammunition with the hit's particle effect.

#include "arena/parts/WeaponCatalogue.h"
#include "arena_mechanics/weapons/TypeNames.h"
#include "arena_mechanics/weapons/WeaponInfo.h"

#include <array>

class WeaponHitEv;

class WeaponManager : public WeaponCatalogue {
public:
    explicit WeaponManager(EventTarget* parent);

    // The record of a weapon type; record 10 (no weapon), and a logged error, for any other id.
    const WeaponInfo& weaponInfo(int weaponId) const;
    int findWeaponId(const std::string& weaponName) const override;
    std::optional<WeaponDisplayInfo> weaponDisplay(int weaponId) const override;

    void onWeaponHitEv(WeaponHitEv& event);

    // The running game's manager; nullptr without a game or when the game has another catalogue.
    static WeaponManager* current();

    // Numbers the entities that weapons deploy in this game, from 0.
    int nextDeployNumber() { return m_deployCounter++; }

private:
    void ReadWeaponsProp();

    std::array<WeaponInfo, weaponTypeCount> m_weapons;
    int m_deployCounter {0};
};
