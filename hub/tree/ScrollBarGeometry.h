#pragma once
// The arithmetic of the self-drawn scroll bars: where the bars lie in a window, where their parts
// lie, which part a point is over and the position a dragged thumb stands for. Pure, so that it is
// tested without a display.

#include "hub/tree/ScrollBarInfo.h"

#include <wx/gdicmn.h>

// Part numbers, as the draw records carry them.
namespace ScrollBarPart {
constexpr int none = -1;
constexpr int arrowBefore = 0; // left or up
constexpr int arrowAfter = 1;  // right or down
constexpr int trackBefore = 2;
constexpr int trackAfter = 3;
constexpr int thumb = 5;
} // namespace ScrollBarPart

// The part rectangles of one bar; a part that has no room is an empty rectangle.
struct ScrollBarParts {
    wxRect arrowBefore;
    wxRect arrowAfter;
    wxRect trackBefore;
    wxRect trackAfter;
    wxRect thumb;

    // The rectangle of a part number (empty for a number that is no part).
    wxRect rect(int part) const;
};

// Where the bars of a window lie: the vertical one along the right edge, the horizontal one along
// the bottom, the size box in the corner when both show; the content is what is left.
struct ScrollBarFrame {
    wxRect horizontal;
    wxRect vertical;
    wxRect sizeBox;
    wxRect content;
};

class ScrollBarGeometry {
public:
    static ScrollBarFrame frame(const wxSize& client, bool horizontalShows, bool verticalShows,
                                int verticalWidth, int horizontalHeight);

    // The parts of a bar: square arrows at both ends (shrunk, half each, when the bar is too short
    // for two), the thumb sized page/range of the track but at least `minThumb` (none when it does
    // not fit), placed linearly by position, and the track on either side of it. Without a thumb
    // the whole track is the part before it.
    static ScrollBarParts parts(const wxRect& bar, bool vertical, const ScrollBarInfo& info, int minThumb);

    // The part under a point, or ScrollBarPart::none.
    static int hitTest(const ScrollBarParts& parts, const wxPoint& point);

    // The position that shows when the thumb is dragged `delta` pixels along the bar from where it
    // was when the drag began (at info.position); a drag of no pixels keeps the position.
    static int positionFromThumbDrag(const wxRect& bar, bool vertical, const ScrollBarInfo& info,
                                     int minThumb, int delta);
};
