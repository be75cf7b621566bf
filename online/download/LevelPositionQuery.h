#pragma once
// The level question of the arena lobby: which character type stands at each position of a level,
// from LEVELWUBPOSITIONS and WUBTYPES, with a drawn type where a position says "RANDOM".

#include "platform/Random.h"

#include <functional>
#include <string>

class SelectMultipleDEDuAtFactory;

// One draw in 0..32767.
using LevelPositionDraw = std::function<int()>;

// Appends to event.answers the TYPEID, DIRNAME and TYPENAME of the type at each of the first
// event.count positions of level event.level (all of them when count < 1), in file order. The
// tables are read from dataFolder (empty: the default folder). A missing position, an unknown type
// id or an empty WUBTYPES for a drawn position is logged and thrown as Exception "Error at
// Downloader/<line>:<text>"; the answers found before it stay. draw defaults to the process's
// generator, which is never reseeded here.
void answerLevelPositions(SelectMultipleDEDuAtFactory& event, const std::string& dataFolder,
                          const LevelPositionDraw& draw = platform::random15);

// The WUBTYPES row (1-based) that draw r picks among n rows: n × (r ÷ 32766) in single precision,
// plus one, at most n when n ≥ 1.
int levelRandomRow(int n, int r);
