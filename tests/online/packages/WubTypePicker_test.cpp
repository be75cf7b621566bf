/*
 * Checks which SERVERWUBTYPES row is drawn for a new character. On the first run the picker
 * removes some rows for good and marks this in the profile under InstallUS, j704; after that it
 * draws rows until one passes the rarity test or the attempts run out. The tests fix draws, level
 * and time slot, then compare the drawn type and the rows left. Tests of the draw alone set j704
 * to 1 first, as the removal would otherwise spend draws and delete rows.
 */
#include "online/packages/WubTypePicker.h"

#include "online/packages/BuilderFixture.h"

#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"

#include <gmock/gmock.h>

#include <optional>

namespace builder_test {
namespace {

std::vector<Row> numberedTypes(int count) {
    std::vector<Row> rows;
    for (int i = 1; i <= count; ++i) {
        // The zero keeps ids at two digits, T01 to T12. The rarity stays empty, so the first row
        // drawn is accepted.
        rows.push_back(serverType((i < 10 ? "T0" : "T") + std::to_string(i)));
    }
    return rows;
}

class PickerTest : public BuilderTest {
protected:
    // Draws from SERVERWUBTYPES as the builder does; answers the drawn TYPEID.
    std::string pick() {
        const PackageBuildSettings s = settings();
        DbTable types(db::SERVERWUBTYPES::TABLE, data.folder());
        // The picker returns its choice through the table, which it leaves on the drawn row; the
        // field read next depends on that position.
        WubTypePicker(s.now, s.draw, s.level, s.profileFolder).pick(types);
        return types.getField(db::SERVERWUBTYPES::TYPEID);
    }
    std::vector<std::string> remainingIds() const {
        std::vector<std::string> ids;
        for (const Row& row : records("SERVERWUBTYPES")) {
            // Index 3 is TYPEID in the server table's column order.
            ids.push_back(row.at(3));
        }
        return ids;
    }
};

struct FirstRunCase {
    const char* name;
    // Empty leaves the key out of the profile, as in a new installation; a stored 0 must be
    // treated in the same way.
    std::optional<int> j704;
    int rows;
    int draw;
    std::vector<std::string> remaining;
    std::string picked;
};

class FirstRunTest : public PickerTest, public testing::WithParamInterface<FirstRunCase> {};

// The first draw of an installation removes a quarter of the rows plus one, the j-th removal
// drawing among the first (rows - j); later draws take what is left.
TEST_P(FirstRunTest, RemovesAQuarterPlusOneOnlyOnce) {
    const FirstRunCase& c = GetParam();
    writeTable("SERVERWUBTYPES", serverTypesHeader, numberedTypes(c.rows));
    if (c.j704) {
        ASSERT_TRUE(profile().writeInt("InstallUS", "j704", *c.j704));
    }
    draws = {c.draw};

    EXPECT_EQ(pick(), c.picked);

    EXPECT_EQ(remainingIds(), c.remaining);
    EXPECT_EQ(profile().readInt("InstallUS", "j704", -1), 1);
}

// Twelve rows lose 12 / 4 + 1 = 4. With draw 0 the top row goes each time, T01 to T04. With 32767
// the last row in range goes: T11 of the first 11, then T10, T09 and T08, so T12 is never reached.
// Four rows lose 4 / 4 + 1 = 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstRunTest,
    testing::Values(
        FirstRunCase {"FromTheTop",
                      std::nullopt,
                      12,
                      0,
                      {"T05", "T06", "T07", "T08", "T09", "T10", "T11", "T12"},
                      "T05"},
        FirstRunCase {"FromTheEnd",
                      std::nullopt,
                      12,
                      32767,
                      {"T01", "T02", "T03", "T04", "T05", "T06", "T07", "T12"},
                      "T12"},
        FirstRunCase {
            "ZeroIsNotDone", 0, 12, 0, {"T05", "T06", "T07", "T08", "T09", "T10", "T11", "T12"}, "T05"},
        FirstRunCase {"AlreadyDone",
                      1,
                      12,
                      32767,
                      {"T01", "T02", "T03", "T04", "T05", "T06", "T07", "T08", "T09", "T10", "T11", "T12"},
                      "T12"},
        FirstRunCase {"FourRows", std::nullopt, 4, 0, {"T03", "T04"}, "T03"}),
    [](const testing::TestParamInfo<FirstRunCase>& info) { return info.param.name; });

struct RarityCase {
    std::string rarity;
    int level;
    int slot;
    bool accepted;
};

class RarityTest : public PickerTest, public testing::WithParamInterface<RarityCase> {};

// The first draw lands on the row under test, the second on an always-welcome row.
TEST_P(RarityTest, ARareTypeIsDrawnOnlyAtItsLevelOrTime) {
    const RarityCase& c = GetParam();
    writeTable("SERVERWUBTYPES", serverTypesHeader, {serverType("RARE", c.rarity), serverType("COMMON")});
    ASSERT_TRUE(profile().writeInt("InstallUS", "j704", 1));
    level = c.level;
    slot = c.slot;
    // Draw 0 is the first row, RARE. If it is turned down, 32767 takes the last row, COMMON, whose
    // empty rarity always passes.
    draws = {0, 32767};

    EXPECT_EQ(pick(), c.accepted ? "RARE" : "COMMON")
        << "COMPNAYID \"" << c.rarity << "\" at level " << c.level << ", time slot " << c.slot;
}

// Empty, non-numeric, zero and negative rarities pass. 3 and 4 need a level at least as high,
// whatever the time. From 5 to 10 the level does not help: the slot within the hundred seconds
// must be at most 10 minus the rarity, so 7 passes at 3 and at 203 but not at 4. For 11 no slot is
// low enough.
INSTANTIATE_TEST_SUITE_P(Cases, RarityTest,
                         testing::Values(RarityCase {"", 1, 99, true}, RarityCase {"abc", 1, 99, true},
                                         RarityCase {"0", 1, 99, true}, RarityCase {"-3", 1, 99, true},
                                         RarityCase {"3", 3, 99, true}, RarityCase {"3", 5, 99, true},
                                         RarityCase {"3", 2, 0, false}, RarityCase {"4", 4, 0, true},
                                         RarityCase {"7", 1, 3, true}, RarityCase {"7", 1, 4, false},
                                         RarityCase {"7", 9, 4, false}, RarityCase {"7", 1, 203, true},
                                         RarityCase {"5", 1, 5, true}, RarityCase {"5", 1, 6, false},
                                         RarityCase {"9", 1, 1, true}, RarityCase {"9", 1, 2, false},
                                         RarityCase {"10", 1, 0, true}, RarityCase {"10", 1, 1, false},
                                         RarityCase {"11", 1, 0, false}));

TEST_F(PickerTest, AfterTheLastDrawTheDrawnRowIsTakenAnyway) {
    writeTable("SERVERWUBTYPES", serverTypesHeader,
               {serverType("NEVER", "11"), serverType("NOTEITHER", "12")});
    ASSERT_TRUE(profile().writeInt("InstallUS", "j704", 1));
    draws = {0};

    EXPECT_EQ(pick(), "NEVER");
    // One draw and a hundred redraws, all on the first row. The limit keeps a table of unwelcome
    // types from looping forever.
    EXPECT_EQ(drawCount, 101u);
}

// The factory's first starter character is always of type "WBTQWL": the demo keeps it as the last
// row, which the first-run removal never draws, whatever the draws are.
TEST_F(PickerTest, TheDemoStarterTypeSurvivesTheFirstRun) {
    for (const std::vector<int>& drawn :
         {std::vector<int> {0}, std::vector<int> {32767}, std::vector<int> {16383},
          std::vector<int> {32767, 0, 32767, 0, 32767, 20000}}) {
        // Each round needs the full table again, since the previous one deleted rows, and j704
        // back at 0 so that the removal runs once more.
        std::filesystem::copy_file(std::filesystem::path(DEDU_DEMO_DIR) / "SERVERWUBTYPES",
                                   data.file("SERVERWUBTYPES"),
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(profile().writeInt("InstallUS", "j704", 0));
        draws = drawn;
        // Restarts the sequence, so that the mixed draws begin with their first value.
        drawCount = 0;
        pick();
        const std::vector<std::string> left = remainingIds();
        EXPECT_NE(std::find(left.begin(), left.end(), "WBTQWL"), left.end()) << drawn.front();
    }
}

} // namespace
} // namespace builder_test
