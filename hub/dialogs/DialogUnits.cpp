/*
 * Measures a font through a one-pixel bitmap, without needing a window.
 */
#include "hub/dialogs/DialogUnits.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

DialogUnits DialogUnits::ofFont(const wxFont& font) {
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    dc.SetFont(font);
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &width, &height);
    DialogUnits units;
    // 338 pixels over 52 letters is 6.5: 338 / 26 = 13, (13 + 1) / 2 = 7.
    units.baseWidth = std::max(1, (width / 26 + 1) / 2);
    units.baseHeight = std::max(1, dc.GetCharHeight());
    return units;
}
