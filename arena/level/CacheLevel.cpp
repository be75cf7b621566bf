/*
 * Keeps the records of the level loaded last under its number, so that callers can ask whether a
 * level has to be read again. Loading itself is left to the LevelLoader base; this class adds the
 * number, the clean-up after a failed load and the process-wide pointer.
 */
#include "arena/level/CacheLevel.h"

#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "platform/Profile.h"

namespace {

CacheLevel* g_cacheLevel = nullptr;

constexpr const char* debugCacheLevel = "DebugCacheLevel";

} // namespace

CacheLevel::CacheLevel() {
    if (g_cacheLevel != nullptr) {
        // Throwing before the pointer is set leaves the first instance registered.
        throw Exception(locatedError(__FILE__, __LINE__, "a level cache exists already"));
    }
    g_cacheLevel = this;
}

CacheLevel::~CacheLevel() {
    clear();
    // Emptied here as well because clear returns early when no level is held.
    m_graphicHolders.clear();
    m_motionTypeObjects.clear();
    if (g_cacheLevel == this) {
        g_cacheLevel = nullptr;
    }
}

CacheLevel* CacheLevel::current() {
    return g_cacheLevel;
}

bool CacheLevel::isCached(int n) const {
    const char* section = platform::Profile::installUS;
    const GlobalControl* root = GlobalControl::current();
    const int caching = root != nullptr ? root->getProfileInt(section, debugCacheLevel, 1)
                                        : platform::Profile().readInt(section, debugCacheLevel, 1);
    return caching == 1 && n == m_cachedLevel;
}

void CacheLevel::cacheCurrentLevel(int n) {
    // Set before the load: at -1 clear would do nothing, and a failed first load would keep its
    // partial records.
    m_cachedLevel = n;
    traceLine("CacheLevel::cacheCurrentLevel");
    if (GlobalControl* root = GlobalControl::current()) {
        root->decryptFiles(true, false);
    }
    traceLine("CacheLevel::cacheCurrentLevel 1");
    try {
        loadLevel(n);
    } catch (...) {
        // Half-read records must not pass for the level: they go now, while clear still sees a
        // level held, and the next game of it loads in full.
        clear();
        m_cachedLevel = -1;
        throw;
    }
    traceLine("CacheLevel::cacheCurrentLevel loaded and exit");
}

void CacheLevel::clear() {
    if (m_cachedLevel == -1) {
        return;
    }
    m_graphicHolders.clear();
    m_motionTypeObjects.clear();
    LevelLoader::clear();
}
