#pragma once
// What the arena core asks of the game's weapon manager: the weapon id of a "WPN_" name and what
// the weapon display shows of a weapon.

#include "core/events/EventTarget.h"
#include "core/runtime/GameRegistry.h"

#include <optional>
#include <string>

class WeaponCatalogue : public EventTarget {
public:
    static constexpr int defaultMissile = 8;

    WeaponCatalogue(EventTarget* parent, std::string name) : EventTarget(parent, std::move(name)) {}

    // The id of a weapon name; defaultMissile when the name is not in the table.
    virtual int findWeaponId(const std::string& weaponName) const = 0;
    // The display model, label and offset of a weapon id; nothing when there is no such record.
    virtual std::optional<WeaponDisplayInfo> weaponDisplay(int /*weaponId*/) const { return std::nullopt; }
};
