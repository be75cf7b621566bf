/*
 * Turns a scalable font into one sheet of 8-bit brightness values, one glyph per grid entry. Each
 * entry's byte is mapped to Unicode, rendered by FreeType, squeezed sideways if too wide, then
 * copied centred into its cell on a common baseline. Rendering reuses the face's single glyph
 * slot, so a glyph must be copied before the next is loaded.
 */
#include "tools/content/FontSheet.h"

#include "engine/GlyphTable.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

namespace {

constexpr std::uint8_t firstUpper = 0x80;
constexpr std::uint8_t firstLatin1 = 0xA0;

// Bytes 0x80 to 0x9F of Windows-1252; above them it agrees with Latin-1.
constexpr std::array<char32_t, 32> upperControls {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// Renders one character at the given horizontal squeeze (1.0 = none).
const FT_Bitmap& renderGlyph(FT_Face face, char32_t ch, double squeeze) {
    // FreeType matrices are 16.16 fixed point, so a squeeze of 0.75 becomes 0xC000. Only x is
    // scaled, which leaves the baseline alone. The transform stays on the face, so even 1.0 has to
    // be set again.
    FT_Matrix matrix {static_cast<FT_Fixed>(squeeze * 0x10000), 0, 0, 0x10000};
    FT_Set_Transform(face, &matrix, nullptr);
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) {
        throw std::runtime_error("FontSheet: cannot render character " + std::to_string(ch));
    }
    return face->glyph->bitmap;
}

} // namespace

char32_t FontSheet::fromWindows1252(std::uint8_t code) {
    // Only 0x80 to 0x9F needs the table: 0x80 gives index 0 and so 0x20AC, while 0x41 is returned
    // unchanged.
    if (code >= firstUpper && code < firstLatin1) {
        return upperControls[code - firstUpper];
    }
    return code;
}

std::vector<std::uint8_t> FontSheet::render(const std::string& fontPath) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        throw std::runtime_error("FontSheet: FreeType does not start");
    }
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), fontPath.c_str(), 0, &rawFace) != 0) {
        throw std::runtime_error("FontSheet: cannot load the font " + fontPath);
    }
    // Declared after the library so that it is destroyed first: FT_Done_FreeType also frees its
    // faces, and the other order would free this one twice.
    std::unique_ptr<FT_FaceRec_, FaceDeleter> face(rawFace);
    FT_Set_Pixel_Sizes(face.get(), 0, pixelSize);

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height, 0);
    for (int row = 0; row < GlyphTable::glyphRows; ++row) {
        for (int column = 0; column < GlyphTable::columns; ++column) {
            const auto& entry =
                GlyphTable::grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            // The ink stays inside the part of the cell that the text displayer advances over.
            const int room = cell - 2 * entry.value - 2 * margin;
            const char32_t ch = fromWindows1252(entry.code);
            const FT_Bitmap* bitmap = &renderGlyph(face.get(), ch, 1.0);
            // With an entry value of 4 the room is 32 - 8 - 2 = 22, so a glyph 30 wide is rendered
            // again at 22/30. A column left over by rounding is cut below.
            if (static_cast<int>(bitmap->width) > room) {
                bitmap = &renderGlyph(face.get(), ch, static_cast<double>(room) / bitmap->width);
            }
            const int glyphWidth = std::min(static_cast<int>(bitmap->width), room);
            const int left = column * cell + margin + (room - glyphWidth) / 2;
            // bitmap_top is the ink's height above the baseline: 20 in row 1 gives 32 + 25 - 20 =
            // 37.
            const int top = row * cell + baseline - face->glyph->bitmap_top;
            for (int y = 0; y < static_cast<int>(bitmap->rows); ++y) {
                const int py = top + y;
                // Rows beyond the cell are dropped, or they would show up in the neighbouring
                // glyph.
                if (py < row * cell || py >= (row + 1) * cell) {
                    continue;
                }
                for (int x = 0; x < glyphWidth; ++x) {
                    const std::uint8_t value = bitmap->buffer[y * bitmap->pitch + x];
                    auto& out =
                        pixels[static_cast<std::size_t>(py) * width + static_cast<std::size_t>(left + x)];
                    out = std::max(out, value);
                }
            }
        }
    }
    return pixels;
}
