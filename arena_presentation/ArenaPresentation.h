#pragma once
// The presentation's makers for the arena's table of parts: the level's models, the entities'
// graphic parts, the game's particle effects and its sound.

#include "arena/parts/ArenaComponents.h"

// The table with every maker the presentation supplies filled in where it was empty.
ArenaComponents withArenaPresentation(ArenaComponents table);
