#pragma once
// Readable test messages for the rectangles and points of the child-frame tests.

#include "core/settings/IniFile.h"

#include <wx/gdicmn.h>

#include <ostream>

inline void PrintTo(const wxRect& rect, std::ostream* out) {
    *out << "(" << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height << ")";
}

inline void PrintTo(const wxPoint& point, std::ostream* out) {
    *out << "(" << point.x << ", " << point.y << ")";
}

inline void PrintTo(const IniFile::Rect& rect, std::ostream* out) {
    *out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << "}";
}
