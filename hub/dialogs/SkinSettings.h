#pragma once
// What the skinned dialogs read from their settings files alike: rectangles given by their edges
// and the see-through colour.

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <string>

class IniFile;

namespace skin_settings {

// The rectangle of a section's left, top, right and bottom (numbers cut to integers, 0 when
// missing, so a missing file gives an empty rectangle).
wxRect edges(const IniFile& settings, const std::string& section);

// [Params] transColor, "%f, %f, %f" (red, green, blue); pure red unless the file names another.
wxColour transColor(const IniFile& settings);

} // namespace skin_settings
