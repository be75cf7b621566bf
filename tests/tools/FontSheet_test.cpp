/*
 * Renders one font into a glyph sheet and checks its texels cell by cell, along with the character
 * mapping the rendering relies on. The sheet is drawn once on first use and then shared, so the
 * tests may run in any order. Texels are read through a row-major lookup without a range check.
 */
#include "tools/content/FontSheet.h"

#include "engine/GlyphTable.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const std::vector<std::uint8_t>& sheet() {
    static const auto pixels = FontSheet::render(DEDU_SANS_FONT);
    return pixels;
}

std::uint8_t at(int x, int y) {
    return sheet()[static_cast<std::size_t>(y) * FontSheet::width + static_cast<std::size_t>(x)];
}

} // namespace

TEST(FontSheet, EveryGlyphHasInkOnlyInTheAdvancedPartOfItsCell) {
    for (int row = 0; row < GlyphTable::rows; ++row) {
        for (int column = 0; column < GlyphTable::columns; ++column) {
            const bool used = row < GlyphTable::glyphRows;
            // Texels past this column are the blank part the text displayer advances over.
            const int inkEnd = used ? FontSheet::cell - 2 * GlyphTable::grid[row][column].value : 0;
            int ink = 0;
            int stray = 0;
            for (int y = 0; y < FontSheet::cell; ++y) {
                for (int x = 0; x < FontSheet::cell; ++x) {
                    const bool lit = at(column * FontSheet::cell + x, row * FontSheet::cell + y) != 0;
                    (x < inkEnd ? ink : stray) += lit ? 1 : 0;
                }
            }
            EXPECT_EQ(stray, 0) << "row " << row << " column " << column;
            if (used) {
                EXPECT_GT(ink, 4) << "row " << row << " column " << column;
            }
        }
    }
}

TEST(FontSheet, CurlyQuotesComeFromTheirUnicodeCharacters) {
    // Windows-1252 differs from Latin-1 only in 0x80 to 0x9F, where 145 and 148 lie; 0xE9 is the
    // same in both.
    EXPECT_EQ(FontSheet::fromWindows1252(145), U'\u2018');
    EXPECT_EQ(FontSheet::fromWindows1252(148), U'\u201D');
    EXPECT_EQ(FontSheet::fromWindows1252('A'), U'A');
    EXPECT_EQ(FontSheet::fromWindows1252(0xE9), U'\u00E9');
}

TEST(FontSheet, SameFontSameSheet) {
    EXPECT_EQ(FontSheet::render(DEDU_SANS_FONT), sheet());
    EXPECT_THROW(FontSheet::render("/nonexistent/font.ttf"), std::runtime_error);
}
