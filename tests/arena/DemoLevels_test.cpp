// The demo installation's four levels load from its tables, and every model a level lists is
// there and loads.

#include "arena/level/CacheLevel.h"
#include "arena_presentation/graphics/GraphicFactory.h"
#include "core/tables/DbTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class DemoLevels : public testing::Test {
protected:
    void SetUp() override {
        m_previousFolder = DbTable::defaultFolder();
        DbTable::setDefaultFolder(DEDU_DEMO_DIR);
    }
    void TearDown() override { DbTable::setDefaultFolder(m_previousFolder); }

private:
    std::string m_previousFolder;
};

TEST_F(DemoLevels, EveryLevelLoadsWithItsModels) {
    CacheLevel cache;
    const std::string gameFolder = std::string(DEDU_DEMO_DIR) + "/WUBNovaWar/";
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        cache.clear();
        ASSERT_NO_THROW(cache.cacheCurrentLevel(level));
        EXPECT_FALSE(cache.levelName().empty());
        EXPECT_EQ(cache.podiums().size(), 5U);
        ASSERT_NE(cache.podiumGraphics(), nullptr);
        EXPECT_FALSE(cache.playerGraphicTypeId().empty());
        EXPECT_FALSE(cache.arenaModelFile().empty());
        for (const GraphicTypeInfo& info : cache.graphicTypes()) {
            const auto holder = makeGraphicHolder(info, gameFolder);
            EXPECT_NE(holder->model(), nullptr) << info.id << ": " << info.folder << "\\" << info.modelFile;
        }
        const auto arena =
            makeGraphicHolder(GraphicTypeInfo("arena", "", cache.arenaModelFile(), false), gameFolder);
        EXPECT_NE(arena->model(), nullptr) << cache.arenaModelFile();
    }
    // The demo module's levels have their character positions.
    for (const int level : {1, 4}) {
        cache.clear();
        cache.cacheCurrentLevel(level);
        EXPECT_GE(cache.wubPositions().size(), 4U) << level;
    }
}

// Motions divide by the mass: the loader refuses a level whose table has a row without one.
TEST_F(DemoLevels, EveryMotionTypeHasAMass) {
    DbTable motions("MOTIONTYPES", DEDU_DEMO_DIR);
    motions.selectWhere("", "");
    int count = 0;
    while (motions.fetchNext()) {
        ++count;
        EXPECT_GT(std::atof(motions.getField("Mass").c_str()), 0) << motions.getField("Type");
    }
    EXPECT_GT(count, 0);
}

// A type without time would give a game whose countdown never ends it.
TEST_F(DemoLevels, EveryCharacterTypeBringsTime) {
    DbTable types("WUBTYPES", DEDU_DEMO_DIR);
    types.selectWhere("", "");
    int count = 0;
    while (types.fetchNext()) {
        ++count;
        EXPECT_GT(std::atoi(types.getField("TIMEENERGY").c_str()), 0) << types.getField("TYPEID");
    }
    EXPECT_GT(count, 0);
}

} // namespace
