#pragma once
// The weapon part of an arena entity. Every entity has one, but only a ship's receives events: an
// activation becomes one shot or a volley of CreateWeaponEv, each using one item and launching
// one piece of ammunition or applying a special weapon (shield, nitro, shock); a bonus pickup
// makes the bonus weapon current until its items run out; enemies explode on touch or deploy
// what they carry at the end of their firing animation.

#include "arena/parts/EntityWeapon.h"
#include "arena_mechanics/weapons/WeaponInfo.h"
#include "core/math/Vec3d.h"

#include <string>

class ActivateBonusEv;
class ActivateWeaponEv;
class BonusSelectedEv;
class ChangeWeightEv;
class CreateWeaponEv;
class EnableWeaponEv;
class Entity;
class EntityCollidedEv;
class ShieldPowerEv;
class ShockEffectEv;
class WeaponManager;

class MWeapon : public EntityWeapon {
public:
    static constexpr double launchAhead = 6.0;
    static constexpr double mineBehind = 2.0;

    MWeapon(EventTarget* parent, Entity& owner, int ownWeapon);

    void reloadWeaponInfo(int weaponType) override;
    int shieldPower() const override { return m_shieldPower; }
    int boostsRunning() const override { return m_nitrosRunning; }

    const WeaponInfo& currentWeapon() const { return m_current; }
    int ownWeapon() const { return m_ownWeapon; }
    int shieldEffect() const { return m_shieldEffect; }
    int nitroEffect() const { return m_nitroEffect; }
    int shockEffect() const { return m_shockEffect; }

    // Lays the entity the owner deploys, in front of it; the end of the firing animation calls it.
    void deployEntity(Entity& layer);

private:
    void onEntityCollidedEv(EntityCollidedEv& event);
    void onBonusSelectedEv(BonusSelectedEv& event);
    void onActivateWeaponEv(ActivateWeaponEv& event);
    void onActivateBonusEv(ActivateBonusEv& event);
    void onCreateWeaponEv(CreateWeaponEv& event);
    void onChangeWeightEv(ChangeWeightEv& event);
    void onShieldPowerEv(ShieldPowerEv& event);
    void onShockEffectEv(ShockEffectEv& event);
    void onEnableWeaponEv(EnableWeaponEv& event);

    void volley(Entity& entity, int weaponType);
    void fireOnce(Entity& entity, int weaponType);
    void launch(Entity& shooter, const WeaponInfo& weapon, bool firstShot);
    void applyShield(Entity& shooter, const WeaponInfo& weapon);
    void applyNitro(Entity& shooter, const WeaponInfo& weapon);
    void applyShock(Entity& shooter, const WeaponInfo& weapon);
    void explode(Entity& exploding, Entity* other);
    void deployByAnimation(Entity& entity);
    // The game's weapon records; a weapon outside a game has the empty record.
    const WeaponInfo& recordOf(int weaponType) const;
    bool ownerIs(const Entity* entity) const { return entity == &m_owner; }

    Entity& m_owner;
    WeaponInfo m_current;
    int m_ownWeapon {0};
    int m_shieldPower {0};
    int m_shieldEffect {-1};
    int m_nitroEffect {-1};
    int m_shockEffect {-1};
    int m_nitroRestore {-1};
    int m_shieldEnd {-1};
    int m_shockEnd {-1};
    // Nitros applied whose restore has not come yet: the last restore gives back the engine.
    int m_nitrosRunning {0};
};
