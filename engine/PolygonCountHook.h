#pragma once
// The running arena game's per-frame polygon counter, reached without the engine knowing the game:
// the game installs a hook while it runs, and every drawn mesh slot reports its faces through it.

#include <functional>

// An empty hook (the default) means no game runs: counts go nowhere.
void setPolygonCountHook(std::function<void(int)> hook);
void addPolygonCount(int count);
