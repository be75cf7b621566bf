/*
 * Copies a weapon record whole by handing over to the defaulted assignment.
 */
#include "arena_mechanics/weapons/WeaponInfo.h"

void WeaponInfo::copyFrom(const WeaponInfo& other) {
    *this = other;
}
