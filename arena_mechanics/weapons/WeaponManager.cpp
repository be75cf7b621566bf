/*
 * Builds the table of weapon records once, in the constructor, and then answers lookups by id or
 * name from it. Ids and names are set first because the table read finds each row by the record's
 * name; a record's index, its id and its place in weaponNames are the same number. Bad ids and
 * unknown names get a fallback or an empty answer instead of failing. Apart from the lookups, a
 * hit event is turned into a particle effect on the running game, and a mine's hit also queues the
 * removal of the mine.
 */
#include "arena_mechanics/weapons/WeaponManager.h"

#include "arena/game/VGGame.h"
#include "arena/level/LevelValues.h"
#include "arena/world/Entity.h"
#include "arena/world/Player.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/runtime/GameRegistry.h"
#include "core/settings/Log.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"

#include <memory>

namespace {

constexpr int homingMissile = 0;
constexpr int machineGun = 2;
constexpr int sensorMine = 4;
constexpr int noWeapon = 10;

constexpr int fireballHitEffect = 2;
constexpr int machineGunBulletHitEffect = 8;
constexpr int mineExplosionEffect = 9;
constexpr int shotHitEffect = 15;

// Hit effects start on the ground plane, whatever the height of the hit.
constexpr double hitEffectHeight = 1.0;

const Vec3d displayOffset {-7.0, -2.7, 15.0};

// Works on the row the table stands on, so fetchNext must have succeeded first. weaponId and name
// are left as the constructor set them. The display offset is the same for each type and does not
// come from the table, and ready becomes 1 only for a record that had a row.
void fillFromRow(WeaponInfo& info, const DbTable& row) {
    namespace col = db::WEAPONTYPES;
    info.displayName = row.getField(col::DisplayName);
    info.displayGraphic = row.getField(col::DisplayGraphicTypeID);
    info.ammoGraphic = row.getField(col::AmmoGraphicTypeID);
    info.firingGraphic = row.getField(col::FiringGraphicTypeID);
    info.delay = LevelValues::toReal(row.getField(col::DELAY));
    info.numItems = LevelValues::toInt(row.getField(col::NUM_ITEMS));
    // The speed is a whole number: a fraction in the table is dropped.
    info.velocity = LevelValues::toInt(row.getField(col::VELOCITY));
    info.burstSize = LevelValues::toInt(row.getField(col::BURST_SIZE));
    info.burstDelay = LevelValues::toReal(row.getField(col::BURST_DELAY));
    info.damage = LevelValues::toInt(row.getField(col::DAMAGE_HP));
    info.shieldPower = LevelValues::toInt(row.getField(col::SHIELD_POWER));
    info.ttl = LevelValues::toReal(row.getField(col::TTL));
    info.weight = LevelValues::toInt(row.getField(col::WEIGHT));
    info.displayOffset = displayOffset;
    info.ready = 1;
}

} // namespace

WeaponManager::WeaponManager(EventTarget* parent) : WeaponCatalogue(parent, "WeaponManager") {
    on<&WeaponManager::onWeaponHitEv>();
    for (int id = 0; id < weaponTypeCount; ++id) {
        m_weapons[id].weaponId = id;
        m_weapons[id].name = weaponNames[id];
    }
    ReadWeaponsProp();
}

void WeaponManager::ReadWeaponsProp() {
    DbTable table(db::WEAPONTYPES::TABLE, "");
    traceLine("ReadWeaponsProp");
    // Without the table every record stays empty: one line says why.
    if (!table.isOk()) {
        logError("WeaponManager::ReadWeaponsProp: " + table.errorText());
    }
    // One table object serves all the queries, each selectWhere starting the next one. A type
    // without a row does not stop the loop. The missing-row message is logged only while the table
    // is in order, so a table failure is not reported as missing rows.
    for (WeaponInfo& info : m_weapons) {
        traceLine(info.name);
        table.selectWhere(db::WEAPONTYPES::WeaponID, info.name);
        if (table.fetchNext()) {
            fillFromRow(info, table);
        } else if (table.isOk()) {
            // The record stays empty: with a burst of 0 the weapon never fires.
            logError("WeaponManager::ReadWeaponsProp: no WEAPONTYPES row for " + info.name);
        }
    }
    traceLine("ReadWeaponsProp exit");
}

// The reference points into the manager's own array, so it holds only as long as the manager
// lives.
const WeaponInfo& WeaponManager::weaponInfo(int weaponId) const {
    if (weaponId < 0 || weaponId >= weaponTypeCount) {
        logError("WeaponManager::weaponInfo: no weapon type " + std::to_string(weaponId));
        return m_weapons[noWeapon];
    }
    return m_weapons[weaponId];
}

// A linear search with an exact comparison. An unknown name gives defaultMissile and logs nothing,
// so a caller cannot tell a misspelt name from the default weapon.
int WeaponManager::findWeaponId(const std::string& weaponName) const {
    for (const WeaponInfo& info : m_weapons) {
        if (info.name == weaponName) {
            return info.weaponId;
        }
    }
    return defaultMissile;
}

// Unlike weaponInfo, a bad id gives an empty optional and no log line. The strings are copied into
// the result, so it does not depend on the manager's lifetime.
std::optional<WeaponDisplayInfo> WeaponManager::weaponDisplay(int weaponId) const {
    if (weaponId < 0 || weaponId >= weaponTypeCount) {
        return std::nullopt;
    }
    const WeaponInfo& info = m_weapons[weaponId];
    return WeaponDisplayInfo {info.displayGraphic, info.displayName, info.displayOffset};
}

// Weapon types without a case of their own keep the general shot effect.
void WeaponManager::onWeaponHitEv(WeaponHitEv& event) {
    int effect = shotHitEffect;
    switch (event.weaponType) {
    case homingMissile:
        effect = fireballHitEffect;
        break;
    case machineGun:
        effect = machineGunBulletHitEffect;
        break;
    case sensorMine: {
        const Entity* hit = event.hitEntity;
        // A mine reacts only to a spaceship owned by the opponent. Any other hit returns here,
        // before the effect and the removal, so the mine stays in place.
        if (hit == nullptr || !hit->is(EntityCategory::SPACESHIP) || hit->ownerKind() != Player::opponent) {
            return;
        }
        effect = mineExplosionEffect;
        // The mine goes at the next tick, found by name: it may be gone by then.
        if (VGGame* game = VGGame::current()) {
            game->addTimer(std::make_unique<RemoveEntityEv>(nullptr, event.missileName), 0, 0);
        }
        break;
    }
    default:
        break;
    }
    // Only x and z of the hit are used: a hit at (12, 4.5, -3) shows its effect at (12, 1, -3).
    // The null argument means the effect follows no entity.
    if (GameRegistry* game = runningGame()) {
        game->spawnParticle(effect, Vec3d(event.hitPoint.x, hitEffectHeight, event.hitPoint.z), nullptr);
    }
}

WeaponManager* WeaponManager::current() {
    VGGame* game = VGGame::current();
    return game != nullptr ? dynamic_cast<WeaponManager*>(game->weaponManager()) : nullptr;
}
