#pragma once
// Where a skinned child frame draws each part of its border and caption, and where its icons
// answer clicks: pure arithmetic on the window size, the band widths and the icon size.

#include "core/settings/IniFile.h"

#include <wx/gdicmn.h>

#include <vector>

struct ChildFrameLayout {
    // Stand-ins for the desktop's window metrics: the caption height, the border and frame
    // heights, and the frame and border widths used where the skin leaves them at 0.
    static constexpr int captionHeight = 18;
    static constexpr int borderHeight = 1;
    static constexpr int frameHeight = 4;
    static constexpr int systemFrameWidth = 4;
    static constexpr int systemBorderWidth = 1;
    // A vertical corner mark sits this far (plus the band) from the frame's side.
    static constexpr int markInset = 10;

    // Everything in window coordinates unless said otherwise.
    std::vector<wxRect> frameColour; // outer border and the caption's and client's edges
    std::vector<wxRect> band;        // inner band, active or inactive border colour
    std::vector<wxRect> marks;       // one-pixel black sizing-corner marks
    wxRect caption;                  // where the caption picture is stretched
    wxPoint closeIcon;               // top-left of the close icon
    wxPoint maxIcon;                 // top-left of the maximise icon
    wxRect titleArea;                // the title is clipped to it
    wxRect client;                   // the inner rectangle that holds the view
    IniFile::Rect closeRect;         // client coordinates, negative y above the client area
    IniFile::Rect maxRect;

    // frameWidth and borderWidth are the skin's FrameX and borderX after the 0 → system rule.
    static ChildFrameLayout compute(wxSize window, int frameWidth, int borderWidth, wxSize icon);

    // The offset of client coordinates in the window.
    static wxPoint clientOrigin(int frameWidth) { return wxPoint(frameWidth, frameHeight + captionHeight); }
    // Both edges included.
    static bool contains(const IniFile::Rect& rect, wxPoint clientPoint);
};
