#pragma once
// The arithmetic of the skinned progress bar's paint: the percentage, the interior, the filled
// part and the grid of whole tiles that covers it. Pure, so that it can be tested without a display.

#include <wx/gdicmn.h>

struct SkinProgressGeometry {
    struct TileGrid {
        int columns {0};
        int rows {0};
    };

    // trunc(100 × (position − lower) / span); span is at least 1.
    static int percent(int position, int lower, int span);
    // The part of the client rectangle painted black: one pixel in from the edge, and one more
    // inside the black frame when the bar has a border.
    static wxRect interior(const wxRect& client, bool border);
    // The filled part of the interior: grows rightwards from the left edge, or upwards from the
    // bottom edge of a vertical bar. Empty for a percentage of 0 or below.
    static wxRect filled(const wxRect& interior, int percent, bool vertical);
    // Whole tiles of the given size, from the top-left corner, that cover an area of the given size.
    static TileGrid tileGrid(const wxSize& area, const wxSize& tile);
};
