/*
 * Measures text and breaks it into lines for a style, without drawing. glyphInfo looks up a
 * character's cell and blank space, advance turns the blank into a pen step, textWidth sums the
 * steps, and wrap measures growing pieces with textWidth to find the breaks.
 */
#include "engine/TextLayout.h"

#include "engine/GlyphTable.h"

#include <array>

namespace {

constexpr char lineFeed = '\n';

// Zero past the end gives the last character a defined neighbour and stops textWidth. The cast
// keeps characters above 127 from becoming negative.
std::uint8_t byteAt(std::string_view text, std::size_t index) {
    return index < text.size() ? static_cast<std::uint8_t>(text[index]) : 0;
}

} // namespace

TextLayout::GlyphInfo TextLayout::glyphInfo(const TextStyle& style, std::string_view text,
                                            std::size_t index) {
    const std::uint8_t ch = byteAt(text, index);
    const GlyphTable::Glyph& glyph = GlyphTable::glyph(ch);
    GlyphInfo info;
    info.cellX = glyph.column * style.cellSize;
    info.cellY = glyph.row * style.cellSize;
    info.printable = glyph.printable;
    // Proportional spacing depends on the next character as well as this one.
    info.blank = style.fixedWidth
                     ? fixedBlank
                     : static_cast<float>(2 * GlyphTable::blankValue(ch, byteAt(text, index + 1)));
    return info;
}

float TextLayout::advance(const TextStyle& style, float blank) {
    // The blank is in font texels and is scaled to the drawn size: size 16, cell 32 and blank 8
    // give 16 - 4 = 12.
    return style.size - style.size * blank / style.cellSizeFloat;
}

float TextLayout::textWidth(const TextStyle& style, std::string_view text, int first, int last) {
    if (style.size <= 0.0f || first < 0) {
        return 0.0f;
    }
    float width = 0.0f;
    // last is inclusive; a zero byte or the text's end stops the sum earlier.
    for (int i = first; i <= last; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (byteAt(text, index) == 0) {
            break;
        }
        width += advance(style, glyphInfo(style, text, index).blank);
    }
    return width;
}

void TextLayout::wrap(const TextStyle& style, std::string_view text, float width,
                      const std::function<void(std::string_view line)>& drawLine) {
    text = text.substr(0, text.find('\0'));
    std::size_t start = 0;
    const std::size_t end = text.size();
    while (start < end) {
        std::size_t candidate = end; // none
        std::size_t i = start;
        bool ended = false;
        while (i < end) {
            const char ch = text[i];
            const std::size_t length = i - start + 1;
            // Recorded before the width test, so a space that itself overflows can still be the
            // break.
            if (ch == ' ' || ch == lineFeed) {
                candidate = i;
            }
            const std::string_view line = text.substr(start, length);
            // The line buffer bounds a line that never grows wider than the width.
            if (textWidth(style, line) > width || ch == lineFeed || length == maxLineLength) {
                ended = true;
                break;
            }
            ++i;
        }
        if (!ended) {
            drawLine(text.substr(start));
            return;
        }
        // The space or line feed at the break is dropped, and the next line starts after it.
        if (candidate != end) {
            drawLine(text.substr(start, candidate - start));
            start = candidate + 1;
        } else {
            // With no break the line is cut after character i, overflow included, so start
            // advances even when the width fits nothing.
            drawLine(text.substr(start, i - start + 1));
            start = i + 1;
            while (start < end && text[start] == ' ') {
                ++start;
            }
        }
    }
}
