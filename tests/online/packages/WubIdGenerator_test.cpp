/*
 * Checks how new character ids are formed, recorded and kept unique. The generator takes its
 * random numbers through a draw callback, so the fixture's draw count shows how many shuffles ran:
 * 35 draws for each candidate. An id that is handed out already stands as a row in SERVERWUBS, and
 * that row is what bars it from being given again.
 */
#include "online/packages/WubIdGenerator.h"

#include "online/packages/BuilderFixture.h"

#include "core/settings/Exception.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <random>
#include <set>

namespace builder_test {
namespace {

class IdTest : public BuilderTest {
protected:
    WubIdGenerator generator() { return WubIdGenerator(data.folder(), settings().draw); }
};

TEST_F(IdTest, IdsAreTwelveDifferentCharactersAndRecorded) {
    std::minstd_rand numbers(7);
    WubIdGenerator ids20(data.folder(), [&numbers] { return static_cast<int>(numbers() % 32768); });
    std::set<std::string> ids;
    for (int n = 0; n < 20; ++n) {
        const std::string id = ids20.generateWubId();
        ASSERT_EQ(id.size(), 14u) << id;
        EXPECT_EQ(id.substr(0, 2), "1-");
        const std::string body = id.substr(2);
        EXPECT_EQ(std::set<char>(body.begin(), body.end()).size(), 12u) << id;
        EXPECT_EQ(body.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 20u);
    const std::vector<Row> rows = records("SERVERWUBS");
    ASSERT_EQ(rows.size(), 20u);
    std::set<std::string> recorded;
    for (const Row& row : rows) {
        EXPECT_EQ(row, (Row {row[0], "", "-", "-", "-"}));
        recorded.insert(row[0]);
    }
    EXPECT_EQ(recorded, ids);
}

// The same draws give the same first candidate; once that id is recorded the next shuffle is used.
TEST_F(IdTest, ARecordedIdIsNotGivenAgain) {
    draws = {5};
    const std::string first = generator().generateWubId();
    drawCount = 0;

    // This new generator meets the same constant draw, so its first candidate is the recorded id.
    // Its next shuffle can differ under equal draws only by going on from the order the first one
    // left, which makes 70 draws in all.
    const std::string second = generator().generateWubId();

    EXPECT_NE(second, first);
    EXPECT_EQ(drawCount, 2u * 35);
    EXPECT_EQ(records("SERVERWUBS").size(), 2u);
}

TEST_F(IdTest, ATableThatRefusesEveryRowEndsAfterAHundredAttempts) {
    // Without its file the table takes no row, so each attempt spends one full shuffle and fails
    // until the limit ends the loop.
    std::filesystem::remove(data.file("SERVERWUBS"));
    draws = {5, 17, 29};

    try {
        generator().generateWubId();
        FAIL() << "an id was given without a row";
    } catch (const Exception& e) {
        EXPECT_EQ(e.text(), "Cannot record a new character id in SERVERWUBS");
    }
    EXPECT_EQ(drawCount, 100u * 35);
}

} // namespace
} // namespace builder_test
