/*
 * Answers how much blank space belongs to a character, given the one after it, from a 256-entry
 * table built once on first use. Bytes the grid and the shared cells don't fill keep the default
 * glyph, so any byte is a valid index. blankValue starts from the table's value, lets a matching
 * pair rule replace it and then adds the room before a capital A.
 */
#include "engine/GlyphTable.h"

#include <string_view>

namespace {

struct PairRule {
    std::uint8_t ch;
    std::string_view next;
    int value;
};

// Letters whose base value changes with the character after them.
constexpr PairRule pairRules[] = {
    {'L', " v", 11},  {'R', "aeo", 6},     {'T', "eoy", 7}, {'Y', " ,.eo", 7}, {'c', "eo", 8},
    {'k', " deo", 7}, {'r', " ,.deo", 10}, {'t', "u", 9},   {'y', " ,.eo", 6},
};

// Characters that leave room for a following capital A.
constexpr std::string_view roomBeforeA = "WPTFfrVY7/^\"'\x91\x92\x93\x94";

std::array<GlyphTable::Glyph, 256> buildTable() {
    std::array<GlyphTable::Glyph, 256> table {};
    for (int row = 0; row < GlyphTable::glyphRows; ++row) {
        for (int column = 0; column < GlyphTable::columns; ++column) {
            const auto& entry =
                GlyphTable::grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            table[entry.code] = {column, row, entry.value, true};
        }
    }
    // Runs after the grid loop because it copies finished entries, cell position included.
    for (const auto& [code, owner] : GlyphTable::sharedCells) {
        table[code] = table[owner];
    }
    return table;
}

} // namespace

const std::array<GlyphTable::Glyph, 256>& GlyphTable::table() {
    static const std::array<Glyph, 256> built = buildTable();
    return built;
}

int GlyphTable::blankValue(std::uint8_t ch, std::uint8_t next) {
    const Glyph& g = glyph(ch);
    if (!g.printable) {
        return unprintableValue;
    }
    int value = g.value;
    for (const PairRule& rule : pairRules) {
        // A hit replaces the base value: 'T' before 'o' gives 7 instead of 3.
        if (rule.ch == ch && next != 0 && rule.next.find(static_cast<char>(next)) != std::string_view::npos) {
            value = rule.value;
            break;
        }
    }
    // 'T' before 'A' gives 3 + 3 = 6.
    if (next == 'A' && roomBeforeA.find(static_cast<char>(ch)) != std::string_view::npos) {
        value += beforeCapitalA;
    }
    return value;
}
