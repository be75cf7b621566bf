// The level cache: when a level counts as held, that playing it again reads no table, that a
// failed load leaves nothing held, and that loading first restores the plain level tables.

#include "arena/level/CacheLevel.h"

#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "core/tables/EncryptorDecryptor.h"

#include "LevelDatabase.h"
#include "LogCapture.h"
#include "support/MessageBoxAnswers.h"
#include "support/ScopedProfileFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using leveltest::LevelDatabase;
using leveltest::LogCapture;

namespace {

// A loaded model that counts its deletion.
class CountedGraphic : public LevelGraphic {
public:
    // Keeps a reference to the counter, so the counter must outlive the graphic. The fixture owns
    // it, and the caches are locals of the tests, which end first.
    explicit CountedGraphic(int& deleted) : m_deleted(deleted) {}
    ~CountedGraphic() override { ++m_deleted; }
    const std::string& graphicTypeId() const override { return m_id; }
    bool cull() const override { return false; }
    GraphicObject* model() const override { return nullptr; }
    void restoreTextures(platform::gfx::Device3D&) override {}

private:
    int& m_deleted;
    std::string m_id {"GT_ROCK"};
};

class CacheLevelTest : public testing::Test {
protected:
    // Levels 3 and 4 get exactly one rock each, and there is one motion type. The tests rely on
    // these counts: a size of 2 after a reload would mean that records of an earlier load were
    // left in the cache.
    CacheLevelTest() {
        db.addCommonTypes();
        for (int n : {3, 4}) {
            db.addPlayableLevel(n, "Level " + std::to_string(n));
            db.add("LEVELENTITIES",
                   {{"ID", "rock"}, {"LEVELID", "LVL_" + std::to_string(n)}, {"ENTITYTYPEID", "ETP_Rock"}});
        }
        db.add("MOTIONTYPES", {{"Type", "MT_Slow"}, {"Mass", "1"}});
    }

    // What the world does when a game loads: reads the level unless it is held, then builds the
    // level's models and motion types into the cache.
    void playGame(CacheLevel& cache, int n) {
        if (cache.isCached(n)) {
            return;
        }
        // Clearing comes before the load, so the models of the level held before are deleted at
        // this point. If the load then throws, no model has been added yet.
        cache.clear();
        cache.cacheCurrentLevel(n);
        cache.graphicHolders().push_back(std::make_unique<CountedGraphic>(deletedGraphics));
        cache.motionTypes().push_back(std::make_unique<MotionType>("MT_Slow", 1, 1, 1, 1));
    }

    static int loadsTraced() {
        // The line break in the searched text matters: the later trace lines "cacheCurrentLevel 1"
        // and "cacheCurrentLevel loaded and exit" begin the same way and would otherwise be
        // counted too.
        return LogCapture::count(LogCapture::trace(), " -- CacheLevel::cacheCurrentLevel\n");
    }

    // Members are built in this order and destroyed in reverse, so the profile folder and the log
    // capture are in place before the database is written and outlast it.
    testsupport::ScopedProfileFolder profile;
    LogCapture logs;
    LevelDatabase db;
    int deletedGraphics {0};
};

} // namespace

TEST_F(CacheLevelTest, OneInstanceBehindTheProcessWidePointer) {
    EXPECT_EQ(CacheLevel::current(), nullptr);
    {
        CacheLevel cache;
        EXPECT_EQ(CacheLevel::current(), &cache);
        EXPECT_THROW(CacheLevel second, Exception);
        // The failed second construction must leave the pointer alone. An object whose constructor
        // throws gets no destructor call, so nothing would put the pointer right afterwards.
        EXPECT_EQ(CacheLevel::current(), &cache);
        EXPECT_EQ(cache.cachedLevel(), -1);
    }
    EXPECT_EQ(CacheLevel::current(), nullptr);
}

// DebugCacheLevel comes from the root's profile when there is a root, else from the profile
// itself; anything but 1 turns the cache off.
TEST_F(CacheLevelTest, HeldLevelCountsAsCachedOnlyWhileCachingIsOn) {
    const struct {
        bool withRoot;
        std::optional<int> debugCacheLevel;
        bool cached;
    } cases[] = {{false, std::nullopt, true}, {false, 1, true}, {false, 0, false}, {false, 2, false},
                 {true, std::nullopt, true},  {true, 1, true},  {true, 0, false}};
    for (const auto& c : cases) {
        const std::string what = std::string(c.withRoot ? "root, " : "no root, ") +
                                 (c.debugCacheLevel ? std::to_string(*c.debugCacheLevel) : "unset");
        // A profile for each case, so that an unset case cannot pick up the value written by an
        // earlier one. The value is written before the root and the cache are made.
        testsupport::ScopedProfileFolder caseProfile;
        if (c.debugCacheLevel) {
            ASSERT_TRUE(caseProfile.profile().writeInt("InstallUS", "DebugCacheLevel", *c.debugCacheLevel));
        }
        std::unique_ptr<GlobalControl> root;
        if (c.withRoot) {
            root = std::make_unique<GlobalControl>(nullptr);
            root->setPaths(db.folder().string(), db.folder().string());
            // The root restores the plain tables from their copies: nothing is missing.
        }
        CacheLevel cache;
        EXPECT_FALSE(cache.isCached(3)) << "a first game, " << what;
        playGame(cache, 3);
        // The level is recorded as held even with caching off; the setting changes only the answer
        // of isCached, which is what makes playGame load again.
        EXPECT_EQ(cache.cachedLevel(), 3);
        EXPECT_EQ(cache.isCached(3), c.cached) << what;
        EXPECT_FALSE(cache.isCached(4)) << what;
    }
}

TEST_F(CacheLevelTest, SameLevelAgainReadsNothingWhileAnotherOrCachingOffReloads) {
    {
        CacheLevel cache;
        playGame(cache, 3);
        playGame(cache, 3);
        EXPECT_EQ(loadsTraced(), 1);
        EXPECT_EQ(deletedGraphics, 0);
        EXPECT_EQ(cache.graphicHolders().size(), 1u);
        EXPECT_EQ(cache.entities().size(), 1u);

        playGame(cache, 4);
        EXPECT_EQ(loadsTraced(), 2);
        // Only the model of level 3 has gone so far; that of level 4 follows when the cache ends,
        // which makes two.
        EXPECT_EQ(deletedGraphics, 1);
        EXPECT_EQ(cache.graphicHolders().size(), 1u);
        EXPECT_EQ(cache.motionTypes().size(), 1u);
        EXPECT_EQ(cache.entities().size(), 1u);
        EXPECT_EQ(cache.levelName(), "Level 4");
    }
    EXPECT_EQ(deletedGraphics, 2); // the destructor deletes what the level held

    const std::string trace = LogCapture::trace();
    // Each search starts where the one before ended, so the three lines must come in this order. A
    // search that fails gives npos, from which the next also finds nothing, so checking the last
    // result covers all three.
    const auto start = trace.find(" -- CacheLevel::cacheCurrentLevel\n");
    const auto restored = trace.find(" -- CacheLevel::cacheCurrentLevel 1\n", start);
    const auto loaded = trace.find(" -- CacheLevel::cacheCurrentLevel loaded and exit\n", restored);
    EXPECT_NE(loaded, std::string::npos) << trace;

    ASSERT_TRUE(profile.profile().writeInt("InstallUS", "DebugCacheLevel", 0));
    CacheLevel uncached;
    playGame(uncached, 3);
    playGame(uncached, 3);
    // The count runs on over the whole test: one load each for levels 3 and 4, then two for level
    // 3 with caching off.
    EXPECT_EQ(loadsTraced(), 4);
    EXPECT_EQ(uncached.entities().size(), 1u);
    EXPECT_EQ(uncached.graphicHolders().size(), 1u);
}

TEST_F(CacheLevelTest, FailedLoadHoldsNothingAndTheSameLevelThenLoadsInFull) {
    // Without its podium graphics row the level's load throws, after other records have already
    // been read.
    db.remove("LEVELPODIUMGRAPHICS", "LEVELID", "LVL_3");
    CacheLevel cache;
    EXPECT_THROW(playGame(cache, 3), Exception);
    EXPECT_EQ(cache.cachedLevel(), -1);
    EXPECT_FALSE(cache.isCached(3));

    db.add("LEVELPODIUMGRAPHICS", {{"LEVELID", "LVL_3"},
                                   {"BASEGRAPHICTYPEID", "GT_BASE"},
                                   {"BASEENEMYGRAPHICTYPEID", "GT_ENEMYBASE"},
                                   {"CAPGRAPHICTYPEID", "GT_CAP"}});
    playGame(cache, 3);
    // The failed attempt counts too, because the line is traced on entry.
    EXPECT_EQ(loadsTraced(), 2);
    EXPECT_TRUE(cache.isCached(3));
    // The half-read records of the failed load are gone, not doubled.
    EXPECT_EQ(cache.entities().size(), 1u);
    EXPECT_EQ(cache.enemyPodiumTypes().size(), 1u);
    EXPECT_EQ(cache.motionTypeRecords().size(), 1u);
    ASSERT_NE(cache.podiumGraphics(), nullptr);
}

TEST_F(CacheLevelTest, LoadingRestoresThePlainLevelTablesFromTheirScrambledCopies) {
    const testsupport::MessageBoxAnswers boxes(platform::MessageBoxResult::Ok);
    GlobalControl root(nullptr);
    root.setPaths(db.folder().string(), db.folder().string());
    // The plain LEVELS file was changed behind the copy's back.
    const std::string plain = testsupport::readFile(db.path("LEVELS"));
    // Puts "Stale" in place of "Level 3" in the name. The text is written straight to the file and
    // not through DbTable, so the scrambled copy keeps the old content.
    const std::string stale = plain.substr(0, plain.find("Level 3")) + "Stale" +
                              plain.substr(plain.find("Level 3") + std::string("Level 3").size());
    testsupport::writeFile(db.path("LEVELS"), stale);
    // Makes sure there is a copy to restore from, so that the checks below test the restore.
    ASSERT_NE(testsupport::readFile(EncryptorDecryptor::copyPath(db.path("LEVELS"))), "");

    CacheLevel cache;
    cache.cacheCurrentLevel(3);
    EXPECT_EQ(cache.levelName(), "Level 3");
    // The whole file must be back as it was, not just the name that the cache read.
    EXPECT_EQ(testsupport::readFile(db.path("LEVELS")), plain);
    EXPECT_TRUE(boxes.asked().empty());
    // The restore runs between the first two trace lines.
    const std::string trace = LogCapture::trace();
    // Chained as in the reload test: if the entry line or the restore line is absent, the last
    // search starts at npos and fails as well.
    const auto start = trace.find(" -- CacheLevel::cacheCurrentLevel\n");
    const auto restore = trace.find(" -- GlobalControl::decryptFiles\n", start);
    EXPECT_NE(trace.find(" -- CacheLevel::cacheCurrentLevel 1\n", restore), std::string::npos) << trace;
}
