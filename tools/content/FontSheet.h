#pragma once
// Draws a bitmap font image for the text displayer: 512 × 256 texels, 32-texel cells in the grid
// of GlyphTable, light anti-aliased glyphs on black, rendered with FreeType from a TrueType font.

#include <cstdint>
#include <string>
#include <vector>

class FontSheet {
public:
    static constexpr int width = 512;
    static constexpr int height = 256;
    static constexpr int cell = 32;
    // Font size and baseline inside a cell, chosen so that capitals and descenders fit.
    static constexpr int pixelSize = 28;
    static constexpr int baseline = 25;
    // Ink keeps this many texels from the left edge of the cell and from the blank part.
    static constexpr int margin = 1;

    // Renders the sheet for the Windows-1252 code page; throws std::runtime_error when the font
    // cannot be loaded.
    static std::vector<std::uint8_t> render(const std::string& fontPath);

    // The Unicode character of a Windows-1252 byte (0 for the five unassigned bytes).
    static char32_t fromWindows1252(std::uint8_t code);
};
