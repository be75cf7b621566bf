// The 3D character view's background colour and the clear colour it becomes.
#include "hub/views/ViewColours.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Hands out the given draws in order and counts how many were taken.
struct Draws {
    // The draws are read with at(), so a draw past the end of this list throws and fails the test
    // instead of reading stray memory.
    std::vector<int> values;
    std::size_t taken {0};
    // The returned function keeps a pointer to this object, so the Draws must outlive every call
    // made through it.
    std::function<int()> source() {
        return [this] { return values.at(taken++); };
    }
};

TEST(ViewColours, TypeColourIsUsedAsStored) {
    // "128 0 255" as the type stores it: each value over 256.
    Draws none;
    const ViewColour colour =
        viewBackgroundColour(ViewColour {128 / 256.0, 0, 255 / 256.0}, true, none.source());
    // 0.5 * 255 is 127.5, cut to 7F, and 255 / 256.0 * 255 is just over 254, cut to FE; the top
    // byte is full alpha.
    EXPECT_EQ(clearColourOf(colour), 0xFF7F00FEu);
    EXPECT_EQ(none.taken, 0u) << "no random draw for a type with a colour";
}

TEST(ViewColours, RandomColourFromDraws) {
    // The first three draws switch red, green and blue on or off in that order, so {on, off, 0}
    // gives pure red.
    constexpr int on = 16384, off = 16383; // the threshold sits between these
    struct Case {
        std::string name;
        std::vector<int> draws;
        std::uint32_t clear;
    };
    const std::vector<Case> cases {
        {"red", {on, off, 0}, 0xFFFF0000u},
        {"green", {0, 32767, 0}, 0xFF00FF00u},
        {"blue", {off, off, on}, 0xFF0000FFu},
        {"yellow", {on, on, 0}, 0xFFFFFF00u},
        {"magenta", {on, 0, on}, 0xFFFF00FFu},
        {"cyan", {0, on, on}, 0xFF00FFFFu},
        {"black becomes red", {0, 0, 0, 0}, 0xFFFF0000u},
        {"black becomes white, then cyan", {0, 0, 0, on}, 0xFF00FFFFu},
        {"white becomes cyan", {on, on, on}, 0xFF00FFFFu},
    };
    // An all-off result takes a fourth draw to choose red or white, and white then loses its red
    // and ends as cyan. Three draws that are on reach cyan without a fourth.
    for (const Case& c : cases) {
        Draws draws {c.draws};
        const ViewColour colour = viewBackgroundColour(std::nullopt, true, draws.source());
        EXPECT_EQ(clearColourOf(colour), c.clear) << c.name;
        EXPECT_EQ(draws.taken, c.draws.size()) << c.name << ": every draw taken, no more";
    }
}

TEST(ViewColours, PlaceholderIsAlwaysWhite) {
    Draws draws {{0, 32767, 0}};
    EXPECT_EQ(clearColourOf(viewBackgroundColour(std::nullopt, false, draws.source())), 0xFFFFFFFFu);
    Draws none;
    // The empty list would throw on a first draw, so this also shows that a stored colour is
    // passed over without drawing.
    EXPECT_EQ(clearColourOf(viewBackgroundColour(ViewColour {0.5, 0, 0}, false, none.source())), 0xFFFFFFFFu);
}

TEST(ViewColours, ANearlyWhiteTypeColourLosesItsRed) {
    Draws none;
    const ViewColour colour = viewBackgroundColour(ViewColour {1, 0.95, 0.95}, true, none.source());
    EXPECT_EQ(colour.r, 0.0);
    EXPECT_EQ(colour.g, 0.95);
}

TEST(ViewColours, ClearColourTruncatesEachChannel) {
    EXPECT_EQ(clearColourOf({0, 0, 0}), 0xFF000000u);
    EXPECT_EQ(clearColourOf({1, 1, 1}), 0xFFFFFFFFu);
    // 0.999 * 255 is 254.7 and gives FE, while 0.0039 * 255 is 0.99 and gives 00: nothing is
    // rounded up.
    EXPECT_EQ(clearColourOf({0.999, 0.5, 0.0039}), 0xFFFE7F00u);
    EXPECT_EQ(clearColourOf({1.5, -0.2, 0}), 0xFFFF0000u) << "out-of-range channels stay in their byte";
}

} // namespace
