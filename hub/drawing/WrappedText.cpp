/*
 * Breaks text into lines that fit a width and draws them inside a rectangle. wrapWords does the
 * breaking and learns widths only through the measure function it is given, so it needs no device
 * context. drawWrappedText supplies a measure based on its DC, then places each line by its
 * alignment and moves down by the character height.
 */
#include "hub/drawing/WrappedText.h"

#include <wx/dcclient.h>

namespace drawing {

namespace {

// The words of one paragraph (no line breaks), split at runs of spaces.
std::vector<std::string> wordsOf(const std::string& paragraph) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (pos < paragraph.size()) {
        // Skipping the whole run of spaces means no empty words arise; a paragraph of spaces alone
        // gives no words at all.
        const std::size_t start = paragraph.find_first_not_of(' ', pos);
        if (start == std::string::npos) {
            break;
        }
        const std::size_t end = paragraph.find(' ', start);
        words.push_back(paragraph.substr(start, end == std::string::npos ? std::string::npos : end - start));
        pos = end == std::string::npos ? paragraph.size() : end;
    }
    return words;
}

} // namespace

std::vector<std::string> wrapWords(const std::string& text, int width,
                                   const std::function<int(const std::string&)>& measure) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    for (;;) {
        std::size_t end = text.find('\n', pos);
        std::string paragraph = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        // Text with CR LF line ends leaves the CR at the end of the paragraph, where it would be
        // measured and drawn as part of the last word.
        if (!paragraph.empty() && paragraph.back() == '\r') {
            paragraph.pop_back();
        }
        std::string line;
        for (const std::string& word : wordsOf(paragraph)) {
            const std::string longer = line.empty() ? word : line + ' ' + word;
            // Measures the whole candidate line, not the sum of its words. If each character
            // counts 1 and the width is 7, "aa bb cccc" gives "aa bb" (5) and then "cccc", since
            // all three words need 10. The test for an empty line lets a word that is too wide
            // stand alone.
            if (!line.empty() && measure(longer) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
        // Added even when empty, so blank lines keep their height: "a\n" gives "a" and "", and an
        // empty text gives one empty line.
        lines.push_back(line);
        if (end == std::string::npos) {
            break;
        }
        pos = end + 1;
    }
    return lines;
}

void drawWrappedText(wxDC& dc, const std::string& text, const wxRect& rect, LineAlign align) {
    if (text.empty() || rect.IsEmpty()) {
        return;
    }
    const auto measure = [&dc](const std::string& s) {
        return dc.GetTextExtent(wxString::FromUTF8(s)).GetWidth();
    };
    // The clipping ends when this object goes out of scope.
    const wxDCClipper clip(dc, rect);
    int y = rect.GetTop();
    const int lineHeight = dc.GetCharHeight();
    for (const std::string& line : wrapWords(text, rect.GetWidth(), measure)) {
        // GetBottom is the last row inside the rectangle: with top 10 and height 20 it is 29, so
        // drawing stops from y 30 on. A line that starts inside but reaches below is still drawn
        // and clipped.
        if (y >= rect.GetBottom() + 1) {
            break;
        }
        const wxString shown = wxString::FromUTF8(line);
        const int lineWidth = dc.GetTextExtent(shown).GetWidth();
        int x = rect.GetLeft();
        if (align == LineAlign::centre) {
            // Negative for a line wider than the rectangle: a line of 120 in a width of 100 starts
            // 10 to the left and is clipped at both ends.
            x += (rect.GetWidth() - lineWidth) / 2;
        } else if (align == LineAlign::right) {
            x += rect.GetWidth() - lineWidth;
        }
        dc.DrawText(shown, x, y);
        y += lineHeight;
    }
}

} // namespace drawing
