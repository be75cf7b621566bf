// The lenient conversions of the level tables: what a number, a flag and a vector read as, in
// the C locale's terms whatever the program's locale is.

#include "arena/level/LevelValues.h"

#include <gtest/gtest.h>

#include <limits>

// Reading is decimal and stops at the first character that does not fit, so "0x10" is 0 and "12.9"
// is 12. A sign must be followed directly by a digit: "- 5" and "+-1" are 0. Values beyond the
// range end at the limits of int and do not wrap.
TEST(LevelValues, IntegersReadLikeStrtol) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"42", 42},
                 {"  -3", -3},
                 {"+7", 7},
                 {"12abc", 12},
                 {"abc", 0},
                 {"", 0},
                 {"- 5", 0},
                 {"+-1", 0},
                 {"12.9", 12},
                 {"\t\n 8", 8},
                 {"0x10", 0},
                 {"99999999999", std::numeric_limits<int>::max()},
                 {"-99999999999", std::numeric_limits<int>::min()}};
    for (const auto& c : cases) {
        EXPECT_EQ(LevelValues::toInt(c.text), c.expected) << '"' << c.text << '"';
    }
}

// An exponent without digits is left out, so "1e" is 1, and the comma in "1,5" ends the number.
// Too large becomes infinity with the sign kept, too small becomes 0.
TEST(LevelValues, RealsReadLikeStrtod) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {{"2.5", 2.5},
                 {"-1e3", -1000},
                 {" +.5", 0.5},
                 {"3.25kg", 3.25},
                 {"1,5", 1},
                 {"abc", 0},
                 {"", 0},
                 {"1e", 1},
                 {"-", 0},
                 {"1e999", std::numeric_limits<double>::infinity()},
                 {"-1e999", -std::numeric_limits<double>::infinity()},
                 {"1e-999", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(LevelValues::toReal(c.text), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(LevelValues::toFloat("0.1"), 0.1f);
    // 1e39 fits a double but lies above the largest float, about 3.4e38.
    EXPECT_EQ(LevelValues::toFloat("1e39"), std::numeric_limits<float>::infinity());
}

TEST(LevelValues, VectorsTakeUpToThreeBlankSeparatedNumbers) {
    const struct {
        const char* text;
        int count;
        Vec3d expected;
    } cases[] = {
        {"1.5 0 -20", 3, {1.5, 0, -20}},
        {"1   2   3", 3, {1, 2, 3}},
        {" 1\t2\n3 trailing", 3, {1, 2, 3}},
        {"1 2 3 4", 3, {1, 2, 3}},
        {"1-2-3", 3, {1, -2, -3}}, // as "%f %f %f" reads it: a sign starts the next number
        {"1 2", 2, {1, 2, 0}},
        {"1,2,3", 1, {1, 0, 0}}, // a comma separates nothing
        {"", 0, {0, 0, 0}},
        {"x 1 2", 0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Filled with 9s to show that components without a number are set to 0 and not left as
        // they were: "1 2" must give 1 2 0.
        Vec3d v {9, 9, 9};
        EXPECT_EQ(LevelValues::scanVector(c.text, v), c.count) << '"' << c.text << '"';
        EXPECT_EQ(v.x, c.expected.x) << c.text;
        EXPECT_EQ(v.y, c.expected.y) << c.text;
        EXPECT_EQ(v.z, c.expected.z) << c.text;
    }
    // Each component at single precision, widened.
    EXPECT_EQ(LevelValues::toVector("0.1 0.2 0.3").y, static_cast<double>(0.2f));
}

// A flag is compared as text with nothing trimmed or converted, so "01" is false although it would
// read as the number 1.
TEST(LevelValues, FlagsAndHashes) {
    EXPECT_TRUE(LevelValues::toFlag("1"));
    for (const char* text : {"1.0", "yes", "", " 1", "01", "true"}) {
        EXPECT_FALSE(LevelValues::toFlag(text)) << '"' << text << '"';
    }
    EXPECT_EQ(LevelValues::commasFromHashes("Fire#Ice"), "Fire,Ice");
    EXPECT_EQ(LevelValues::commasFromHashes("##a"), ",,a");
}
