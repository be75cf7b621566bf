#pragma once
// Which graphic part an entity gets, and the level's models: the makers the presentation gives
// the arena's table of parts.

#include "arena/level/LevelRecords.h"
#include "arena/parts/ArenaComponents.h"
#include "arena/parts/EntityGraphic.h"
#include "arena/parts/LevelGraphic.h"

#include <memory>

std::unique_ptr<EntityGraphic> makeGraphic(const GraphicRequest& request);
// The model of one graphic type, from the game folder.
std::unique_ptr<LevelGraphic> makeGraphicHolder(const GraphicTypeInfo& info, const std::string& gameFolder);
