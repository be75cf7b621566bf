#pragma once
// Readable test failures for the scroll bars' rectangles and copies.

#include "hub/tree/ScrollBarPartTable.h"

#include <wx/gdicmn.h>

#include <ostream>

void PrintTo(const wxRect& rect, std::ostream* out);
void PrintTo(const StretchCopy& copy, std::ostream* out);
