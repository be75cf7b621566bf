/*
 * Fills the empty entries of a parts table with the mechanics' makers and leaves entries that are
 * already set as they are. The table is taken and returned by value, so a caller has to use the
 * result. No part is built here; the makers run when the table's user calls them.
 */
#include "arena_mechanics/ArenaMechanics.h"

#include "arena/game/VGGame.h"
#include "arena/parts/EntityMotion.h"
#include "arena_mechanics/bonus/BonusManager.h"
#include "arena_mechanics/collision/CollisionManager.h"
#include "arena_mechanics/collision/HitCheckerFactory.h"
#include "arena_mechanics/motion/MotionFactory.h"
#include "arena_mechanics/weapons/MWeapon.h"
#include "arena_mechanics/weapons/WeaponManager.h"

ArenaComponents withArenaMechanics(ArenaComponents table) {
    if (!table.motion) {
        table.motion = &makeMotion;
    }
    if (!table.hitChecker) {
        table.hitChecker = &makeHitChecker;
    }
    if (!table.weapon) {
        // The lambdas capture nothing and get what they need as arguments, so one table can serve
        // several games.
        table.weapon = [](EventTarget* parent, Entity& entity, int ownWeapon) {
            return std::make_unique<MWeapon>(parent, entity, ownWeapon);
        };
    }
    if (!table.weaponManager) {
        table.weaponManager = [](VGGame& game) { return std::make_unique<WeaponManager>(&game); };
    }
    if (!table.collisionManager) {
        table.collisionManager = [](VGGame& game) { return std::make_unique<CollisionManager>(game); };
    }
    if (!table.bonusManager) {
        table.bonusManager = [](VGGame& game) { return std::make_unique<BonusManager>(&game); };
    }
    return table;
}
