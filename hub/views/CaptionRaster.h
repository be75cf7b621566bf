#pragma once
// The raster work of a skinned caption done on images, since cairo has no raster operations:
// stretching a picture's top-left part and the MERGEPAINT combination (source inverted, OR
// destination).

#include "platform/gfx/Image.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

namespace caption {

// The picture's red, green and blue; an empty image for an empty picture.
wxImage toWxImage(const platform::gfx::Image& picture);

// Fills the part of the rectangle that lies on the image.
void fillRect(wxImage& target, const wxRect& rect, const wxColour& colour);

// Stretches the picture's left min(picture width, area width) columns, all rows, over the area
// of the target (nearest pixel), clipped to the target.
void stretchTopLeft(wxImage& target, const wxRect& area, const wxImage& picture);

// target := NOT source OR target, per colour component, for the source placed at the point;
// clipped to the target.
void mergePaint(wxImage& target, const wxImage& source, wxPoint at);

} // namespace caption
