#pragma once
// The level loader of the program and its cache of the last level loaded: playing the same level
// again reuses its records, the game's motion types and the loaded models. One instance lives
// from start-up to shutdown behind a process-wide pointer.

#include "arena/level/LevelLoader.h"
#include "arena/parts/LevelGraphic.h"

#include <memory>
#include <vector>

class CacheLevel : public LevelLoader {
public:
    CacheLevel();
    ~CacheLevel();

    // The one instance, or nullptr before start-up made it and after shutdown.
    static CacheLevel* current();

    // Whether profile DebugCacheLevel (default 1) is 1 and level n is the one held.
    bool isCached(int n) const;
    // Restores the plain level tables from their scrambled copies and loads level n. A failed
    // load leaves nothing cached.
    void cacheCurrentLevel(int n);
    // Deletes the models and motion types and clears the records; keeps the cached number.
    void clear();

    int cachedLevel() const { return m_cachedLevel; }

    // Filled by the world when a level is loaded, reused while the level stays cached.
    std::vector<std::unique_ptr<MotionType>>& motionTypes() { return m_motionTypeObjects; }
    std::vector<std::unique_ptr<LevelGraphic>>& graphicHolders() { return m_graphicHolders; }

private:
    std::vector<std::unique_ptr<MotionType>> m_motionTypeObjects;
    std::vector<std::unique_ptr<LevelGraphic>> m_graphicHolders;
    int m_cachedLevel {-1};
};
