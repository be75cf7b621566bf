#pragma once
// What the X screen shows, read from the server itself: the toolkit's screen reads do not see the
// windows of other processes (the program under test) reliably.

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <string>

namespace testsupport {

wxColour rootPixel(int x, int y);

// Whether the screen shows the picture file (a BMP) over rect: compared at the rectangle's
// middle, 8 pixels down, where the skins' button pictures are plain.
bool showsPictureAt(const wxRect& rect, const std::string& pictureFile);

} // namespace testsupport
