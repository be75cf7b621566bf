#pragma once
// Text broken into lines at spaces to fit a width and drawn line under line, each line centred
// (or aligned) in a rectangle and clipped to it: the word-wrapped text of dialogs, cards and pages.

#include <wx/dc.h>
#include <wx/gdicmn.h>

#include <functional>
#include <string>
#include <vector>

namespace drawing {

// The lines of text for a width: a line break in the text always breaks; elsewhere a line takes
// as many words as fit (a word wider than the width stands alone on its line and is not cut).
// Spaces where a line breaks are dropped. measure gives a text's width.
std::vector<std::string> wrapWords(const std::string& text, int width,
                                   const std::function<int(const std::string&)>& measure);

enum class LineAlign { left, centre, right };

// Draws the wrapped lines with the DC's font and colours from the rectangle's top, nothing outside
// the rectangle.
void drawWrappedText(wxDC& dc, const std::string& text, const wxRect& rect, LineAlign align);

} // namespace drawing
