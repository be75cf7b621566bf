/*
 * Works from the window's edge inwards: a thin outer edge, the coloured band with its corner
 * marks, then an inner rectangle whose top holds the caption, and from the caption the icons,
 * their click areas and the title. The working rectangle shrinks between these stages, so their
 * order matters. Sizes are not clamped: a window smaller than its borders gives negative widths or
 * heights.
 */
#include "hub/views/ChildFrameLayout.h"

namespace {

// The rectangle made smaller by dx at left and right and by dy at top and bottom.
wxRect reduced(const wxRect& rect, int dx, int dy) {
    return wxRect(rect.x + dx, rect.y + dy, rect.width - 2 * dx, rect.height - 2 * dy);
}

// The four strips of an edge dx wide and dy high just inside the rectangle.
void addEdge(std::vector<wxRect>& to, const wxRect& rect, int dx, int dy) {
    to.emplace_back(rect.x, rect.y, dx, rect.height);
    // GetRight is the last column inside the rectangle, hence the + 1; the strips overlap at the
    // corners.
    to.emplace_back(rect.GetRight() + 1 - dx, rect.y, dx, rect.height);
    to.emplace_back(rect.x, rect.y, rect.width, dy);
    to.emplace_back(rect.x, rect.GetBottom() + 1 - dy, rect.width, dy);
}

} // namespace

ChildFrameLayout ChildFrameLayout::compute(wxSize window, int frameWidth, int borderWidth, wxSize icon) {
    ChildFrameLayout layout;
    const int h = captionHeight;
    const int b = borderHeight;
    const int f = frameHeight;
    const int bx = borderWidth;
    const int fx = frameWidth;

    wxRect rect(0, 0, window.x, window.y);
    addEdge(layout.frameColour, rect, bx, b);
    rect = reduced(rect, bx, b);
    addEdge(layout.band, rect, fx - bx, f - b);

    // With both widths at the system values, e = 4 - 2 = 2, g = 4 - 2 = 2 and k = 4 + 10 - 3 = 11.
    // In a window of 200 by 150 the left marks then start at (1, 21) and (1, 129), and the top
    // ones at x = 12 and x = 188.
    const int e = f - 2 * b;
    const int g = fx - 2 * bx;
    const int k = fx + markInset - 3 * bx;
    const int left = rect.x;
    const int top = rect.y;
    const int right = rect.GetRight() + 1;
    const int bottom = rect.GetBottom() + 1;
    for (const wxPoint at : {wxPoint(left, top + e + h), wxPoint(left, bottom - e - h),
                             wxPoint(right - g, top + e + h), wxPoint(right - g, bottom - e - h)}) {
        layout.marks.emplace_back(at.x, at.y, g, 1);
    }
    for (const wxPoint at : {wxPoint(left + k, top), wxPoint(right - k, top), wxPoint(left + k, bottom - e),
                             wxPoint(right - k, bottom - e)}) {
        layout.marks.emplace_back(at.x, at.y, 1, e);
    }

    rect = reduced(rect, g, e);
    wxRect caption(rect.x, rect.y, rect.width, b + h);
    addEdge(layout.frameColour, caption, bx, b);
    caption = reduced(caption, bx, b);
    layout.caption = caption;
    addEdge(layout.frameColour, rect, bx, b);

    const int captionRight = caption.GetRight() + 1;
    const int captionBottom = caption.GetBottom() + 1;
    const int iconY = (icon.y + caption.y) / 2 + 2;
    // With 12 by 12 icons in that window the caption ends at x = 196, which puts the close icon at
    // (182, 10) and the maximise icon at (167, 10), three pixels apart.
    layout.closeIcon = wxPoint(captionRight - icon.x - 2, iconY);
    layout.maxIcon = wxPoint(captionRight - 2 * icon.x - 5, iconY);
    // The hit rectangles keep their own arithmetic: they are what clicks have always been
    // tested against.
    const int hitTop = (caption.y + icon.y) / 2 + caption.y - f - captionBottom + 2;
    const int closeLeft = captionRight - icon.x - fx - bx - 2;
    // In the same window this runs from (177, -11) to (189, 1), relative to a client origin of (4,
    // 22).
    layout.closeRect = IniFile::Rect {closeLeft, hitTop, closeLeft + icon.x, hitTop + icon.y};
    const int maxLeft = captionRight - 2 * icon.x - fx - bx - 5;
    layout.maxRect = IniFile::Rect {maxLeft, hitTop, maxLeft + icon.x, hitTop + icon.y};

    layout.titleArea = wxRect(caption.x, caption.y, layout.maxIcon.x - caption.x, caption.height);
    const wxPoint origin = clientOrigin(fx);
    layout.client = wxRect(origin.x, origin.y, window.x - 2 * fx, window.y - 2 * f - h);
    return layout;
}

bool ChildFrameLayout::contains(const IniFile::Rect& rect, wxPoint clientPoint) {
    return clientPoint.x >= rect.left && clientPoint.x <= rect.right && clientPoint.y >= rect.top &&
           clientPoint.y <= rect.bottom;
}
