#pragma once
// The geometry of a series page: a type's cell from its page place in 1/100000 of the page, the
// shifted cell of a further character, the label box and font, and the pointer's hit rule.

#include <optional>

namespace series_layout {

// Page units: a place of 100000 spans the whole page.
constexpr double pageUnits = 100000.0;
// Each further character of a type is shifted down and right by this many page units.
constexpr int characterShift = 2000;
// Labels: the font is a seventh of the first cell's width, never above this.
constexpr int maxLabelFontHeight = 20;
constexpr int labelFontDivisor = 7;

struct Cell {
    int left {0};
    int top {0};
    int width {0};
    int height {0};
    bool operator==(const Cell&) const = default;
};

struct Box {
    int left {0};
    int top {0};
    int right {0};
    int bottom {0};
    bool operator==(const Box&) const = default;
};

struct Place {
    int x {0};
    int y {0};
    int width {0};
    int height {0};
};

// The cell of the character at index in its type on a page of pageWidth × pageHeight pixels;
// nothing when a value of the place lies outside 0 to 99999. Computed in double precision and
// truncated toward zero (single precision is off by a pixel for some places).
std::optional<Cell> cellOf(const Place& place, int pageWidth, int pageHeight, int index = 0);

int labelFontHeight(int firstCellWidth);
// The label's box centred on the cell's middle line, fontHeight high (plus 2 above).
Box labelBox(const Cell& cell, int fontHeight);
// Strictly inside, more than one pixel away from every edge.
bool hits(const Cell& cell, int x, int y);

// The page's instruction text: its font height and the top of its line.
struct TitleLine {
    int fontHeight {0};
    int y {0};
};
TitleLine titleLine(int pageHeight, double heightPercent1000, double yPercent1000);
// The text box for a text cx wide, centred across [left, right) on the title line.
Box titleBox(int left, int right, const TitleLine& line, int textWidth);
// The icon beside the text box: after it, or before it for right-to-left text.
Box iconBox(const Box& text, int iconWidth, int iconHeight, bool rightToLeft);

} // namespace series_layout
