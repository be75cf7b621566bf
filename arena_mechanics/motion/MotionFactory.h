#pragma once
// Which motion an entity gets: the plain motion for ships and pods, and the variants for
// missiles, obstacles and mines, bonuses, the weapon display and the kinds of ammunition.

#include "arena/parts/ArenaComponents.h"

#include <memory>

std::unique_ptr<EntityMotion> makeMotion(const MotionRequest& request);
