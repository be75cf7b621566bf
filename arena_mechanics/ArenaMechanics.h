#pragma once
// The mechanics' makers for the arena's table of parts: entity motions, the ammunition's hit
// checkers, the weapon manager, the collision manager and the bonus manager.
// The program gives every game it starts this table; the parts it leaves empty get stand-ins.

#include "arena/parts/ArenaComponents.h"

// The table with every maker the mechanics supply filled in where it was empty.
ArenaComponents withArenaMechanics(ArenaComponents table);
