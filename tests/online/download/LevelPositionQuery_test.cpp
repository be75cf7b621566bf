/*
 * Checks how a level's positions are turned into character types, using small text tables written
 * to a temporary folder. The fixture writes a schema, three types and two interleaved levels; a
 * test may overwrite either table before asking. ask then runs the query with a chosen level,
 * count and random draw, and returns both the types answered and the error text, because a query
 * can fail after answering some positions. The last test checks the row arithmetic for random
 * positions alone.
 */
#include "online/download/LevelPositionQuery.h"

#include "core/catalogue/CatalogueFixture.h"
#include "core/events/OnlineEvents.h"
#include "core/settings/Exception.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using catalogue_test::Row;

const Row positionsHeader {"LevelID", "ID", "PositionInLevel", "WUBTypeID"};

// The number serves as both the row's ID and its place in the level.
Row position(const std::string& level, int i, const std::string& typeId) {
    return {level, std::to_string(i), std::to_string(i), typeId};
}

// A data folder with the catalogue's WUBTYPES (TYPEID first, DIRNAME fourth: read by name) and
// the level positions, one level interleaved with another so that the walk must filter.
class LevelPositionQueryTest : public testing::Test {
protected:
    LevelPositionQueryTest() {
        // The level table's columns are added to the shared schema, in the same order as
        // positionsHeader; the two must be changed together.
        testsupport::writeFile(data.file("schema.ini"),
                               std::string(catalogue_test::schema) +
                                   "\n[LEVELWUBPOSITIONS]\nCol1=LevelID Text\nCol2=ID Text\n"
                                   "Col3=PositionInLevel Text\nCol4=WUBTypeID Text\n");
        writeTypes({catalogue_test::typeRow("T1", "7", "Dir1"), catalogue_test::typeRow("T2", "7", "Dir2"),
                    catalogue_test::typeRow("T3", "7", "Dir3")});
        // Filtered by level, these rows read T2, T1, T3, T2, T1 for level 3 and T1, T3 for level
        // 4, which the count cases rely on.
        writePositions({position("LVL_3", 0, "T2"), position("LVL_4", 0, "T1"), position("LVL_3", 1, "T1"),
                        position("LVL_3", 2, "T3"), position("LVL_4", 1, "T3"), position("LVL_3", 3, "T2"),
                        position("LVL_3", 4, "T1")});
    }

    // Replaces the whole table, so a test's rows stand alone and are not added to the
    // constructor's.
    void writeTypes(const std::vector<Row>& rows) {
        testsupport::writeFile(data.file("WUBTYPES"),
                               catalogue_test::tableText(catalogue_test::typesHeader, rows));
    }
    void writePositions(const std::vector<Row>& rows) {
        testsupport::writeFile(data.file("LEVELWUBPOSITIONS"),
                               catalogue_test::tableText(positionsHeader, rows));
    }

    // The type ids answered, and the error text when one was thrown.
    struct Outcome {
        std::vector<std::string> typeIds;
        std::string error;
    };
    // The default draw gives 0, the first row, for tests in which chance plays no part.
    Outcome ask(
        int level, int count, const LevelPositionDraw& draw = [] { return 0; }) {
        SelectMultipleDEDuAtFactory event(level, count);
        Outcome outcome;
        try {
            answerLevelPositions(event, data.path().string(), draw);
        } catch (const Exception& e) {
            outcome.error = e.text();
        }
        // Runs after a caught error too, so the answers found before the failure are kept in the
        // outcome.
        for (const FactoryTypeRecord& answer : event.answers) {
            outcome.typeIds.push_back(answer.typeId);
        }
        return outcome;
    }

    testsupport::TempDir data;
};

using Ids = std::vector<std::string>;

TEST_F(LevelPositionQueryTest, CountChoosesHowManyPositionsInFileOrder) {
    const struct {
        int level;
        int count;
        Ids expected;
        std::string error;
    } cases[] = {
        {3, -1, {"T2", "T1", "T3", "T2", "T1"}, ""},
        {3, 0, {"T2", "T1", "T3", "T2", "T1"}, ""},
        {3, 4, {"T2", "T1", "T3", "T2"}, ""},
        {4, -1, {"T1", "T3"}, ""},
        {9, -1, {}, ""},
        {3,
         6,
         {"T2", "T1", "T3", "T2", "T1"},
         "Error at Downloader/504:not enough dedu LEVELWUBPOSITIONS for levelLVL_3"},
        {9, 1, {}, "Error at Downloader/504:not enough dedu LEVELWUBPOSITIONS for levelLVL_9"},
    };
    // A count of 0 or -1 takes all positions, and a level without any is then no error. A positive
    // count is a demand: asking level 3 for 6 yields its five answers and then the error.
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " count " + std::to_string(c.count));
        const Outcome outcome = ask(c.level, c.count);
        EXPECT_EQ(outcome.typeIds, c.expected);
        EXPECT_EQ(outcome.error, c.error);
    }
}

TEST_F(LevelPositionQueryTest, AnswersCarryTheTypesIdDirectoryAndName) {
    SelectMultipleDEDuAtFactory event(4, -1);
    answerLevelPositions(event, data.path().string());
    EXPECT_EQ(event.answers,
              (std::vector<FactoryTypeRecord> {{"T1", "Dir1", "NameT1"}, {"T3", "Dir3", "NameT3"}}));
}

TEST_F(LevelPositionQueryTest, TypeIdsAreMatchedExactly) {
    writePositions({position("LVL_1", 0, "T1"), position("LVL_1", 1, "random"), position("LVL_1", 2, "T2")});
    // Only the upper-case word asks for a random type; "random" is looked up as an ordinary id and
    // not found.
    EXPECT_EQ(ask(1, -1).error, "Error at Downloader/518:WUBType id not in WUBTYPES random");
    // The walk stops at the failing second position: T1 is already answered and the T2 after it is
    // not reached.
    EXPECT_EQ(ask(1, -1).typeIds, Ids {"T1"});

    writePositions({position("LVL_1", 0, "t1")});
    EXPECT_EQ(ask(1, -1).error, "Error at Downloader/518:WUBType id not in WUBTYPES t1");
    // "lvl_1" is not the key of level 1.
    writePositions({position("lvl_1", 0, "T1")});
    EXPECT_EQ(ask(1, -1).typeIds, Ids {});
}

TEST_F(LevelPositionQueryTest, RandomPositionsTakeTheDrawnRow) {
    std::vector<Row> ten;
    Ids tenIds;
    for (int i = 1; i <= 10; ++i) {
        ten.push_back(catalogue_test::typeRow("R" + std::to_string(i), "7", "D" + std::to_string(i)));
        tenIds.push_back("R" + std::to_string(i));
    }
    writeTypes(ten);
    writePositions({position("LVL_2", 0, "RANDOM")});
    const struct {
        int draw;
        std::string expected;
    } cases[] = {
        {0, "R1"},      {3276, "R1"},   {3277, "R2"},   {16383, "R6"},
        {32765, "R10"}, {32766, "R10"}, {32767, "R10"}, // capped at the last row
    };
    // With ten rows, a row covers about a tenth of the draws: 3276 still gives the first and 3277
    // the second. Rows count from 1.
    for (const auto& c : cases) {
        SCOPED_TRACE("draw " + std::to_string(c.draw));
        EXPECT_EQ(ask(2, -1, [&] { return c.draw; }).typeIds, Ids {c.expected});
    }

    // One draw per random position, between fixed ones; the filter of a fixed one is not kept.
    writePositions({position("LVL_2", 0, "R3"), position("LVL_2", 1, "RANDOM"), position("LVL_2", 2, "R4"),
                    position("LVL_2", 3, "RANDOM")});
    // The first random position gets 32767 and so the last row, R10; the second gets 0 and so R1.
    // A third draw would throw.
    std::vector<int> draws {32767, 0};
    std::size_t drawn = 0;
    // R10 and R1 can be reached only if the lookups of R3 and R4 no longer narrow the type table
    // when the draw is made.
    EXPECT_EQ(ask(2, -1, [&] { return draws.at(drawn++); }).typeIds, (Ids {"R3", "R10", "R4", "R1"}));
    EXPECT_EQ(drawn, 2u);
}

TEST_F(LevelPositionQueryTest, RandomWithoutTypesIsAnError) {
    writeTypes({});
    writePositions({position("LVL_5", 0, "RANDOM")});
    // The largest draw is used, yet an empty type table must end in the error and leave no answer.
    const Outcome outcome = ask(5, -1, [] { return 32767; });
    EXPECT_EQ(outcome.error, "Error at Downloader/536:problem with count of WUBTypesTable");
    EXPECT_TRUE(outcome.typeIds.empty());
}

TEST(LevelRandomRow, SinglePrecisionAndTheCap) {
    EXPECT_EQ(levelRandomRow(10, 0), 1);
    EXPECT_EQ(levelRandomRow(10, 32767), 10);
    // With one row, even the highest draw has to stay on it.
    EXPECT_EQ(levelRandomRow(1, 32767), 1);
    // No rows: row 1, which cannot be read.
    EXPECT_EQ(levelRandomRow(0, 32767), 1);
}

} // namespace
