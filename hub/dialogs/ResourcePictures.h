#pragma once
// The application's own pictures by resource id, drawn by the program (they ship with it, not
// with a skin).

#include <wx/bitmap.h>

// The picture of an id; an empty bitmap for an id that has none.
wxBitmap resourcePicture(int id);
