/*
 * Checks that random15 stays between 0 and randomMax and that seeding again with the same number
 * restarts the same sequence.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Random, StaysInFifteenBitsAndRepeatsForASeed) {
    platform::seedRandom(1234);
    std::vector<int> first;
    int highest = 0;
    for (int i = 0; i < 10000; ++i) {
        const int value = platform::random15();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, platform::randomMax);
        highest = std::max(highest, value);
        if (i < 20) {
            first.push_back(value);
        }
    }
    // Among 10000 evenly spread draws, missing the top few hundred values is practically
    // impossible.
    EXPECT_GT(highest, 32000); // the whole range is used, not a few bits of it

    platform::seedRandom(1234);
    for (const int expected : first) {
        EXPECT_EQ(platform::random15(), expected);
    }
}
