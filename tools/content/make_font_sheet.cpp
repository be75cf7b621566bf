// Writes the bitmap font image "text1.gif" of the demo installation.
// Usage: make_font_sheet <font.ttf> <output.gif>

#include "tools/content/FontSheet.h"
#include "tools/content/GifWriter.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <font.ttf> <output.gif>\n", argv[0]);
        return 2;
    }
    // Failures arrive in two ways: write returns false, while an exception from either step lands
    // in the handler below. Both end with exit code 1; wrong arguments give 2.
    try {
        const auto pixels = FontSheet::render(argv[1]);
        // The pixels must match the width and height that FontSheet declares, since those are
        // passed separately.
        if (!GifWriter::write(argv[2], FontSheet::width, FontSheet::height, GifWriter::greyPalette(),
                              pixels)) {
            std::fprintf(stderr, "make_font_sheet: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_font_sheet: %s\n", error.what());
        return 1;
    }
    return 0;
}
