#pragma once
// The maker of ammunition hit checkers for the arena's table of parts: the checker kind the
// entity asks for, with its reach, period, delays and shooter-hit flag.

#include "arena/parts/ArenaComponents.h"

#include <memory>

std::unique_ptr<EventTarget> makeHitChecker(const HitCheckerRequest& request);
