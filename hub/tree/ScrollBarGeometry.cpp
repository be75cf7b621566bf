/*
 * Turns a window size and a scroll state into rectangles, and a thumb drag back into a position. A
 * frame splits the client area between content, bars and size box; a bar's rectangle then goes
 * through a one-dimensional layout that serves both directions and is mapped to x or y last.
 * Laying out parts and converting drags share that layout, so they agree on where the thumb lies
 * when given the same state and minimum thumb size. Nothing is kept between calls.
 */
#include "hub/tree/ScrollBarGeometry.h"

#include <algorithm>
#include <cstdint>

namespace {

// a × b / c rounded to the nearest, without overflow (Win32's MulDiv for positive values).
int mulDiv(int a, int b, int c) {
    if (c == 0) {
        return 0;
    }
    // The product is taken in 64 bits; adding half the divisor rounds a half up, so 7 × 3 / 2
    // gives (21 + 1) / 2 = 11.
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    return static_cast<int>((product + c / 2) / c);
}

// The layout of a bar along its length, in offsets from the bar's start.
struct Axis {
    int arrow {0};
    int trackStart {0};
    int trackLength {0};
    int thumbLength {0}; // 0: no thumb
    int thumbStart {0};
};

// With a track of 68, a range of 0..99 and a page of 10 the share is 6.8, rounded to 7 and then
// raised to a minimum of 8. A result longer than the track becomes 0, which the callers read as
// "no thumb".
int thumbLengthFor(int track, const ScrollBarInfo& info, int minThumb) {
    const int range = info.maximum - info.minimum + 1;
    int length = info.page > 0 && range > 0 ? mulDiv(track, info.page, range) : minThumb;
    length = std::max(length, minThumb);
    return length > 0 && length <= track ? length : 0;
}

Axis axisOf(int length, int thickness, const ScrollBarInfo& info, int minThumb) {
    Axis axis;
    // Half the length is the limit, so two arrows cannot overlap: a bar 20 long and 16 thick gets
    // arrows of 10 and no track.
    axis.arrow = std::max(0, std::min(thickness, length / 2));
    axis.trackStart = axis.arrow;
    axis.trackLength = std::max(0, length - 2 * axis.arrow);
    axis.thumbLength = thumbLengthFor(axis.trackLength, info, minThumb);
    if (axis.thumbLength > 0) {
        const int positions = info.maxPosition() - info.minimum;
        const int room = axis.trackLength - axis.thumbLength;
        // The thumb travels over the track less its own length. For a bar 100 long and 16 thick
        // with range 0..99, page 10 and an 8 pixel thumb, position 45 of 90 gives 45 × 60 / 90 =
        // 30, so the thumb starts at 46.
        const int offset =
            positions > 0 ? mulDiv(info.clamp(info.position) - info.minimum, room, positions) : 0;
        axis.thumbStart = axis.trackStart + offset;
    }
    return axis;
}

// A span [start, start + length) along the bar as a rectangle of the bar.
wxRect along(const wxRect& bar, bool vertical, int start, int length) {
    if (length <= 0) {
        return {};
    }
    return vertical ? wxRect(bar.x, bar.y + start, bar.width, length)
                    : wxRect(bar.x + start, bar.y, length, bar.height);
}

} // namespace

wxRect ScrollBarParts::rect(int part) const {
    switch (part) {
    case ScrollBarPart::arrowBefore:
        return arrowBefore;
    case ScrollBarPart::arrowAfter:
        return arrowAfter;
    case ScrollBarPart::trackBefore:
        return trackBefore;
    case ScrollBarPart::trackAfter:
        return trackAfter;
    case ScrollBarPart::thumb:
        return thumb;
    default:
        return {};
    }
}

ScrollBarFrame ScrollBarGeometry::frame(const wxSize& client, bool horizontalShows, bool verticalShows,
                                        int verticalWidth, int horizontalHeight) {
    const int width = std::max(client.x, 0);
    const int height = std::max(client.y, 0);
    // A hidden bar takes no room, and a bar thicker than the window is cut to it, which keeps the
    // content's size from going negative.
    const int barWidth = verticalShows ? std::clamp(verticalWidth, 0, width) : 0;
    const int barHeight = horizontalShows ? std::clamp(horizontalHeight, 0, height) : 0;
    ScrollBarFrame result;
    result.content = wxRect(0, 0, width - barWidth, height - barHeight);
    if (verticalShows) {
        result.vertical = wxRect(width - barWidth, 0, barWidth, height - barHeight);
    }
    if (horizontalShows) {
        result.horizontal = wxRect(0, height - barHeight, width - barWidth, barHeight);
    }
    if (verticalShows && horizontalShows) {
        result.sizeBox = wxRect(width - barWidth, height - barHeight, barWidth, barHeight);
    }
    return result;
}

ScrollBarParts ScrollBarGeometry::parts(const wxRect& bar, bool vertical, const ScrollBarInfo& info,
                                        int minThumb) {
    const int length = vertical ? bar.height : bar.width;
    const int thickness = vertical ? bar.width : bar.height;
    const Axis axis = axisOf(length, thickness, info, minThumb);
    ScrollBarParts result;
    result.arrowBefore = along(bar, vertical, 0, axis.arrow);
    result.arrowAfter = along(bar, vertical, length - axis.arrow, axis.arrow);
    const int trackEnd = axis.trackStart + axis.trackLength;
    if (axis.thumbLength == 0) {
        result.trackBefore = along(bar, vertical, axis.trackStart, axis.trackLength);
        return result;
    }
    const int thumbEnd = axis.thumbStart + axis.thumbLength;
    // The three spans meet without gaps; at either end of the range one track piece has no length
    // and becomes an empty rectangle, which no point can hit.
    result.trackBefore = along(bar, vertical, axis.trackStart, axis.thumbStart - axis.trackStart);
    result.thumb = along(bar, vertical, axis.thumbStart, axis.thumbLength);
    result.trackAfter = along(bar, vertical, thumbEnd, trackEnd - thumbEnd);
    return result;
}

int ScrollBarGeometry::hitTest(const ScrollBarParts& parts, const wxPoint& point) {
    for (const int part : {ScrollBarPart::arrowBefore, ScrollBarPart::arrowAfter, ScrollBarPart::thumb,
                           ScrollBarPart::trackBefore, ScrollBarPart::trackAfter}) {
        if (parts.rect(part).Contains(point)) {
            return part;
        }
    }
    return ScrollBarPart::none;
}

int ScrollBarGeometry::positionFromThumbDrag(const wxRect& bar, bool vertical, const ScrollBarInfo& info,
                                             int minThumb, int delta) {
    const int length = vertical ? bar.height : bar.width;
    const int thickness = vertical ? bar.width : bar.height;
    const Axis axis = axisOf(length, thickness, info, minThumb);
    const int room = axis.trackLength - axis.thumbLength;
    // No movement must return early because pixels are coarser than positions: in the example of
    // axisOf, position 1 sits at offset 1, which would convert back to 2.
    if (axis.thumbLength == 0 || delta == 0 || room <= 0) {
        return info.clamp(info.position);
    }
    // The drag is measured from the thumb's place at info.position, so `info` must hold the
    // position at the press, not the current one. From position 45 a delta of 10 gives offset 40
    // and 40 × 90 / 60 = 60.
    const int offset = std::clamp(axis.thumbStart - axis.trackStart + delta, 0, room);
    return info.clamp(info.minimum + mulDiv(offset, info.maxPosition() - info.minimum, room));
}
