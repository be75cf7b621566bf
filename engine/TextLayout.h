#pragma once
// Measures text in the bitmap font with a given style and breaks it into lines: the metrics and
// word wrap of the text displayer, which need no device.

#include "engine/TextStyle.h"

#include <cstddef>
#include <functional>
#include <string_view>

class TextLayout {
public:
    // Callers pass this as the last index to mean the whole text.
    static constexpr int wholeText = 32767;
    // Every glyph's blank width when the style asks for a fixed width.
    static constexpr float fixedBlank = 4.0f;
    // A wrapped line holds at most this many characters (plus the terminating zero).
    static constexpr std::size_t maxLineLength = 127;

    struct GlyphInfo {
        // Top left corner of the glyph's cell in texels.
        int cellX {0};
        int cellY {0};
        // Blank texels of the cell.
        float blank {0};
        bool printable {false};
    };

    // The glyph of text[index], text[index + 1] being the next character (none past the end).
    static GlyphInfo glyphInfo(const TextStyle& style, std::string_view text, std::size_t index);
    // Pixels the pen moves for one glyph of the given blank width.
    static float advance(const TextStyle& style, float blank);
    // Sum of the advances of text[first] to text[last], stopping at the end of the text or a zero
    // byte; 0 when size is 0 or less.
    static float textWidth(const TextStyle& style, std::string_view text, int first = 0,
                           int last = wholeText);

    // Breaks text into lines no wider than width (a word without a space may overflow it), ending
    // a line at every line feed and after maxLineLength characters; hands each line to drawLine in
    // order.
    static void wrap(const TextStyle& style, std::string_view text, float width,
                     const std::function<void(std::string_view line)>& drawLine);
};
