/*
 * Checks how text is measured and broken into lines, with no drawing involved. A character
 * advances by the style's size less its blank texels, which depend on the character and on the one
 * after it. The width tests add up these advances, the glyph tests look at single cells and pairs,
 * and the wrap tests collect the lines handed to a callback.
 */
#include "engine/TextLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gathers the callback's lines in order. They arrive as views, so each is copied into a string of
// its own.
std::vector<std::string> wrapped(const TextStyle& style, std::string_view text, float width) {
    std::vector<std::string> lines;
    TextLayout::wrap(style, text, width, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

} // namespace

TEST(TextLayout, WidthsWithTheDefaultStyle) {
    const TextStyle style;
    struct Case {
        std::string text;
        float width;
    };
    // At size 32 an advance is 32 less the blank: "A" is 32 − 8 = 24. In "TA" the blank of "T"
    // doubles from 6 to 12, so the width is 20 + 24 = 44.
    for (const Case& c : std::vector<Case> {
             {"", 0},
             {"A", 24},
             {" ", 16},
             {"i", 10},
             {"TA", 32 - 12 + 24}, // T before A: (3 + 3) × 2 blank texels
             {"Te", 32 - 14 + 32 - 14},
             {"T", 32 - 6},
             {"\x95", 16}, // not in the table: advances half the size
             {"\xff", 16},
             {"LEVEL 1", 18 + 20 + 24 + 20 + 10 + 16 + 10}, // L before a space: blank 22
         }) {
        EXPECT_FLOAT_EQ(TextLayout::textWidth(style, c.text), c.width) << '"' << c.text << '"';
    }
}

TEST(TextLayout, RangeStopsAtTheLastIndexOrAZeroByte) {
    const TextStyle style;
    // Both indices are inclusive: 1 to 2 covers two letters, 2 × 24 = 48.
    EXPECT_FLOAT_EQ(TextLayout::textWidth(style, "AAAA", 1, 2), 48);
    // The explicit length of 5 keeps the zero byte and the letters behind it in the view;
    // measuring still stops at the zero, after two letters.
    EXPECT_FLOAT_EQ(TextLayout::textWidth(style, std::string_view("AA\0AA", 5)), 48);
}

TEST(TextLayout, NonPositiveSizeMeasuresZero) {
    // A negative size must not turn into a negative width.
    for (float size : {0.0f, -5.0f}) {
        TextStyle style;
        style.size = size;
        EXPECT_EQ(TextLayout::textWidth(style, "AAA"), 0.0f);
    }
}

TEST(TextLayout, FixedWidthAdvancesTheSameForEveryCharacter) {
    TextStyle style;
    style.fixedWidth = true;
    // The advance is 32 × (1 − 4 / 32) = 28 even for a control character and a byte above 127,
    // which have no printable glyph.
    for (const char* text : {"A", "i", " ", "\x01", "\xc8"}) {
        // The cast to unsigned char makes "\xc8" appear as 200 in a failure message; a signed char
        // would print a negative number.
        EXPECT_FLOAT_EQ(TextLayout::textWidth(style, text), 28) << int(static_cast<unsigned char>(text[0]));
    }
}

TEST(TextLayout, GlyphCellsAndSharedQuotes) {
    const TextStyle style;
    const auto a = TextLayout::glyphInfo(style, "A", 0);
    // Cells are 32 texels wide and high, so (0, 64) is the first cell of the third row.
    EXPECT_EQ(a.cellX, 0);
    EXPECT_EQ(a.cellY, 64);
    EXPECT_TRUE(a.printable);
    // The straight and the curly quote are different characters with one shared picture.
    const auto straight = TextLayout::glyphInfo(style, "\"", 0);
    const auto curly = TextLayout::glyphInfo(style, "\x94", 0);
    EXPECT_EQ(straight.cellX, curly.cellX);
    EXPECT_EQ(straight.cellY, curly.cellY);
    EXPECT_EQ(TextLayout::glyphInfo(style, "'", 0).cellX, TextLayout::glyphInfo(style, "\x92", 0).cellX);
    EXPECT_FALSE(TextLayout::glyphInfo(style, " ", 0).printable);
    // A character missing from the table is half blank: 16 of 32 texels.
    EXPECT_EQ(TextLayout::glyphInfo(style, "\x7f", 0).blank, 16);
}

TEST(TextLayout, PairAdjustments) {
    const TextStyle style;
    struct Case {
        const char* pair;
        float blank;
    };
    // Index 0 asks for the first character's blank, which the second one changes: "L" has 14
    // before "x" but 22 before "v". The "\x93" literal is split because "A" is a hex digit and
    // would otherwise be read as part of the escape.
    for (const Case& c : {Case {"L ", 22}, Case {"Lv", 22}, Case {"Lx", 14}, Case {"Ra", 12}, Case {"Yo", 14},
                          Case {"ce", 16}, Case {"ko", 14}, Case {"k.", 12}, Case {"r,", 20}, Case {"tu", 18},
                          Case {"y ", 12}, Case {"WA", 8}, Case {"fA", 22},
                          Case {"\x93"
                                "A",
                                24},
                          Case {"BA", 14}}) {
        EXPECT_FLOAT_EQ(TextLayout::glyphInfo(style, c.pair, 0).blank, c.blank) << c.pair;
    }
}

TEST(TextLayout, WrapBreaksAtSpacesLineFeedsAndOverflowingWords) {
    const TextStyle style; // "A" advances 24, " " 16
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    // A word without a space is cut after the character that crosses the limit: five "A" make 120,
    // over 100, and still stay together. With a space on the line the break goes there: "AA AA" is
    // 48 + 16 + 48 = 112, so the second word moves down. A line feed at the very end adds no empty
    // line, and empty text gives no line at all.
    for (const Case& c : std::vector<Case> {
             {"AAAAAA", 100, {"AAAAA", "A"}},
             {"AAAAAA   AA", 100, {"AAAAA", "A  ", "AA"}}, // cut before the last space taken
             {"AA AA AA", 100, {"AA", "AA", "AA"}},
             {"AA AA AA", 200, {"AA AA AA"}},
             {"AB\n", 1000, {"AB"}},
             {"A\nB", 1000, {"A", "B"}},
             {"A\n\nB", 1000, {"A", "", "B"}},
             {"", 100, {}},
         }) {
        EXPECT_EQ(wrapped(style, c.text, c.width), c.lines) << '"' << c.text << '"';
    }
}

TEST(TextLayout, WrapCutsLinesAtTheLineBuffer) {
    TextStyle style;
    // The first word alone is longer than the line buffer, so it has to be cut in the middle. The
    // width limit of a billion never matters.
    const std::string words = std::string(200, 'i') + " " + std::string(20, 'i');
    for (float size : {32.0f, 0.0f}) {
        style.size = size; // at size 0 every width is 0, so only the buffer can end a line
        const auto lines = wrapped(style, words, 1e9f);
        ASSERT_EQ(lines.size(), 2u) << size;
        EXPECT_EQ(lines[0].size(), TextLayout::maxLineLength);
        // Nothing is lost at the cut: the second line starts with the letters that did not fit.
        EXPECT_EQ(lines[1], std::string(200 - TextLayout::maxLineLength, 'i') + " " + std::string(20, 'i'));
    }
}
