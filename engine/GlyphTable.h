#pragma once
// The layout of the bitmap font images: which cell of the 16 × 8 grid holds each character (bytes
// of the language's code page) and how much of its cell is blank, with the pair adjustments that
// tighten some letters against the next one. The font sheet generator lays glyphs out from it.

#include <array>
#include <cstdint>

class GlyphTable {
public:
    static constexpr int columns = 16;
    static constexpr int rows = 8;
    static constexpr int glyphRows = 6;
    // The base value of every character the table does not hold.
    static constexpr int unprintableValue = 8;
    // Added when a listed character stands before a capital A.
    static constexpr int beforeCapitalA = 3;

    struct Entry {
        std::uint8_t code;
        std::uint8_t value;
    };
    // Row by row, the character of each cell and its base blank value (half the blank texels).
    static constexpr std::array<std::array<Entry, columns>, glyphRows> grid {{
        {{{'~', 6},
          {'!', 13},
          {64, 1},
          {35, 4},
          {'$', 7},
          {'%', 2},
          {'^', 7},
          {'&', 3},
          {42, 5},
          {'(', 10},
          {')', 11},
          {95, 8},
          {'+', 7},
          {',', 12},
          {'.', 12},
          {'/', 6}}},
        {{{96, 11},
          {'0', 5},
          {'1', 11},
          {'2', 6},
          {'3', 7},
          {'4', 5},
          {'5', 7},
          {'6', 5},
          {'7', 7},
          {'8', 6},
          {'9', 5},
          {'-', 10},
          {'=', 5},
          {';', 12},
          {':', 12},
          {'?', 7}}},
        {{{'A', 4},
          {'B', 7},
          {'C', 4},
          {'D', 4},
          {'E', 6},
          {'F', 7},
          {'G', 4},
          {'H', 5},
          {'I', 12},
          {'J', 9},
          {'K', 6},
          {'L', 7},
          {'M', 3},
          {'N', 5},
          {'O', 3},
          {'P', 7}}},
        {{{'Q', 1},
          {'R', 5},
          {'S', 7},
          {'T', 3},
          {'U', 6},
          {'V', 4},
          {'W', 1},
          {'X', 4},
          {'Y', 5},
          {'Z', 5},
          {'a', 7},
          {'b', 6},
          {'c', 7},
          {'d', 5},
          {'e', 7},
          {'f', 8}}},
        {{{'g', 5},
          {'h', 6},
          {'i', 11},
          {'j', 9},
          {'k', 6},
          {'l', 12},
          {'m', 1},
          {'n', 7},
          {'o', 6},
          {'p', 6},
          {'q', 6},
          {'r', 9},
          {'s', 8},
          {'t', 10},
          {'u', 7},
          {'v', 5}}},
        {{{'w', 2},
          {'x', 6},
          {'y', 5},
          {'z', 6},
          {60, 6},
          {62, 6},
          {92, 7},
          {124, 12},
          {147, 9},
          {148, 8},
          {145, 12},
          {146, 12},
          {'[', 10},
          {']', 10},
          {'{', 10},
          {'}', 10}}},
    }};
    // Characters drawn from another character's cell: the straight quotes use the right ones.
    static constexpr std::array<std::array<std::uint8_t, 2>, 2> sharedCells {{{34, 148}, {39, 146}}};

    struct Glyph {
        int column {0};
        int row {0};
        int value {unprintableValue};
        bool printable {false};
    };

    static const Glyph& glyph(std::uint8_t code) { return table()[code]; }
    // The blank value of ch followed by next (0 at the end of a text), pair adjustments applied.
    static int blankValue(std::uint8_t ch, std::uint8_t next);

private:
    static const std::array<Glyph, 256>& table();
};
