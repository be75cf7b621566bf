#pragma once
// The fonts the skins and dialog templates name, mapped to the fonts installed with the program:
// metric-compatible where one exists, else a face that holds the same scripts.

#include <string>

namespace drawing {

// "Arial" → "Liberation Sans"; "MS Sans Serif", "Aharoni" → "DejaVu Sans" (ignoring case); any
// other face as it stands.
std::string installedFace(const std::string& face);

} // namespace drawing
