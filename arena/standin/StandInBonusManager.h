#pragma once
// Stands in for the mechanics' BonusManager: no bonus grants a weapon; forgotten bonuses are
// counted.

#include "arena/parts/BonusCatalogue.h"

#include <string>
#include <vector>

class StandInBonusManager : public BonusCatalogue {
public:
    explicit StandInBonusManager(EventTarget* parent) : BonusCatalogue(parent, "BonusManager") {}

    int bonusWeaponOf(const Entity& /*bonus*/) const override { return -1; }
    void forgetBonus(const Entity& bonus) override;

    const std::vector<std::string>& forgotten() const { return m_forgotten; }

private:
    std::vector<std::string> m_forgotten;
};
