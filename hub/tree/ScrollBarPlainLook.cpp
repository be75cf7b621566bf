/*
 * Draws one scroll-bar part with system colours, choosing the shape from the record's bar and part
 * and the shading from its state. Arrows are a button with a triangle on top, the thumb is the
 * bare button, and other parts are a plain fill. Each helper sets the pen and brush it needs and
 * leaves them selected in the device context, so no helper may rely on earlier settings.
 */
#include "hub/tree/ScrollBarPlainLook.h"

#include "hub/tree/ScrollBarGeometry.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

wxColour systemColour(wxSystemColour which) {
    return wxSystemSettings::GetColour(which);
}

void fill(wxDC& dc, const wxRect& rect, const wxColour& colour) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(rect);
}

// A button face, raised (or sunk while pressed) unless flat.
void drawButton(wxDC& dc, const wxRect& rect, unsigned state, bool flat) {
    // Whole-value comparisons: a state with both bits set is drawn as neither hot nor pressed.
    const bool pressed = state == ScrollBarDrawRecord::statePressed;
    const bool hot = state == ScrollBarDrawRecord::stateHot;
    wxColour face = systemColour(wxSYS_COLOUR_BTNFACE);
    if (hot) {
        face = face.ChangeLightness(115);
    } else if (pressed) {
        face = face.ChangeLightness(85);
    }
    fill(dc, rect, face);
    // A face under two pixels in either direction has no room for two edges and stays a plain
    // fill.
    if (rect.width < 2 || rect.height < 2) {
        return;
    }
    const wxColour light = systemColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    const wxColour dark = systemColour(wxSYS_COLOUR_BTNSHADOW);
    if (flat) {
        dc.SetPen(wxPen(dark));
        // The brush must be transparent here, or the outline's rectangle would cover the face just
        // filled.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(rect);
        return;
    }
    // Swapping the two edge colours makes the button look sunk while pressed.
    const wxColour& topLeft = pressed ? dark : light;
    const wxColour& bottomRight = pressed ? light : dark;
    dc.SetPen(wxPen(topLeft));
    dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetLeft(), rect.GetTop());
    dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetRight(), rect.GetTop());
    dc.SetPen(wxPen(bottomRight));
    dc.DrawLine(rect.GetRight(), rect.GetTop(), rect.GetRight(), rect.GetBottom());
    // DrawLine leaves out its end point, so the line runs to one pixel left of the rectangle to
    // include the bottom-left corner.
    dc.DrawLine(rect.GetRight(), rect.GetBottom(), rect.GetLeft() - 1, rect.GetBottom());
}

// The arrow's triangle, pointing away from the bar's middle.
void drawArrowGlyph(wxDC& dc, const wxRect& rect, bool vertical, bool after) {
    // A 16 × 16 button gives size 4 and centre 8. The down arrow then has its base at y = 6 from x
    // = 4 to 12 and its tip at y = 11; the up arrow has its base at y = 10 and its tip at y = 5.
    const int size = std::max(1, std::min(rect.width, rect.height) / 4);
    const wxPoint centre(rect.x + rect.width / 2, rect.y + rect.height / 2);
    wxPoint points[3];
    if (vertical) {
        const int tip = after ? size : -size;
        points[0] = wxPoint(centre.x - size, centre.y - tip / 2);
        points[1] = wxPoint(centre.x + size, centre.y - tip / 2);
        // The extra pixel keeps the tip off the base when size is 1, where tip / 2 is 0 and the
        // triangle would be a flat line.
        points[2] = wxPoint(centre.x, centre.y + tip / 2 + (after ? 1 : -1));
    } else {
        const int tip = after ? size : -size;
        points[0] = wxPoint(centre.x - tip / 2, centre.y - size);
        points[1] = wxPoint(centre.x - tip / 2, centre.y + size);
        points[2] = wxPoint(centre.x + tip / 2 + (after ? 1 : -1), centre.y);
    }
    const wxColour ink = systemColour(wxSYS_COLOUR_BTNTEXT);
    dc.SetPen(wxPen(ink));
    dc.SetBrush(wxBrush(ink));
    dc.DrawPolygon(3, points);
}

} // namespace

void drawPlainScrollBarPart(wxDC& dc, const ScrollBarDrawRecord& record, bool flat) {
    if (record.rect.IsEmpty()) {
        return;
    }
    if (record.bar == ScrollBarDrawRecord::barSizeBox) {
        fill(dc, record.rect, systemColour(wxSYS_COLOUR_BTNFACE));
        return;
    }
    const bool vertical = record.bar == 1;
    switch (static_cast<int>(record.part)) {
    case ScrollBarPart::arrowBefore:
    case ScrollBarPart::arrowAfter:
        drawButton(dc, record.rect, record.state, flat);
        drawArrowGlyph(dc, record.rect, vertical, record.part == ScrollBarPart::arrowAfter);
        break;
    case ScrollBarPart::thumb:
        drawButton(dc, record.rect, record.state, flat);
        break;
    // Both track pieces end up here; they darken while pressed but have no hot look.
    default: {
        const wxColour track = systemColour(wxSYS_COLOUR_SCROLLBAR);
        fill(dc, record.rect,
             record.state == ScrollBarDrawRecord::statePressed ? track.ChangeLightness(80) : track);
        break;
    }
    }
}
