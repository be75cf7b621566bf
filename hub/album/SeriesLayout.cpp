/*
 * Computes the pixel geometry of a series page from places given in page units. The functions keep
 * no state, so the caller passes the current page size each time and gets boxes that fit it.
 */
#include "hub/album/SeriesLayout.h"

#include <algorithm>

namespace series_layout {

namespace {

bool inPageRange(int value) {
    return value >= 0 && value <= 99999;
}

int scaled(int units, int pixels) {
    return static_cast<int>(units / pageUnits * pixels);
}

} // namespace

std::optional<Cell> cellOf(const Place& place, int pageWidth, int pageHeight, int index) {
    // The range applies to the place before the shift, so a further character may reach beyond the
    // page.
    if (!inPageRange(place.x) || !inPageRange(place.y) || !inPageRange(place.width) ||
        !inPageRange(place.height)) {
        return std::nullopt;
    }
    const int shift = characterShift * std::max(0, index);
    // On a page 800 wide, x 23000 at index 1 becomes 25000 units, a quarter of the page, so left
    // is 200.
    return Cell {scaled(place.x + shift, pageWidth), scaled(place.y + shift, pageHeight),
                 scaled(place.width, pageWidth), scaled(place.height, pageHeight)};
}

int labelFontHeight(int firstCellWidth) {
    return std::min(firstCellWidth / labelFontDivisor, maxLabelFontHeight);
}

Box labelBox(const Cell& cell, int fontHeight) {
    // Top 100, height 60 and font 20 give a box from 118 to 140.
    return Box {cell.left, cell.height / 2 + cell.top - fontHeight / 2 - 2, cell.left + cell.width,
                cell.height / 2 + fontHeight / 2 + cell.top};
}

bool hits(const Cell& cell, int x, int y) {
    // With left 10 and width 20, x hits from 12 to 28.
    return cell.left + 1 < x && x < cell.left + cell.width - 1 && cell.top + 1 < y &&
           y < cell.top + cell.height - 1;
}

TitleLine titleLine(int pageHeight, double heightPercent1000, double yPercent1000) {
    return TitleLine {static_cast<int>(pageHeight * (heightPercent1000 / pageUnits)),
                      static_cast<int>(yPercent1000 / pageUnits * pageHeight)};
}

Box titleBox(int left, int right, const TitleLine& line, int textWidth) {
    const int f = line.fontHeight;
    // Text 200 wide on a page from 0 to 800 gets a box from 300 to 500.
    const int boxLeft = (right - left - textWidth) / 2;
    return Box {boxLeft, f / 2 + line.y - (f - 2) / 2 - 2, right - boxLeft - left,
                f / 2 + (f - 2) / 2 + line.y};
}

Box iconBox(const Box& text, int iconWidth, int iconHeight, bool rightToLeft) {
    const int top = (text.bottom - text.top) / 2 + text.top - iconHeight / 2;
    if (rightToLeft) {
        return Box {text.left - iconWidth, top, text.left, top + iconHeight};
    }
    return Box {text.right, top, text.right + iconWidth, top + iconHeight};
}

} // namespace series_layout
