#pragma once
// Dialog units: a template's sizes in quarters of its font's average character width and eighths
// of its character height, as dialog templates count them. One conversion for every dialog.

#include <wx/font.h>
#include <wx/gdicmn.h>

struct DialogUnits {
    int baseWidth {6};   // average width of the font's letters, in pixels
    int baseHeight {13}; // height of the font's characters, in pixels

    // The base units of a font: the average width of the 52 Latin letters, rounded, and the
    // character height.
    static DialogUnits ofFont(const wxFont& font);

    int toPixelsX(int units) const { return units * baseWidth / 4; }
    int toPixelsY(int units) const { return units * baseHeight / 8; }
    wxRect toPixels(int x, int y, int width, int height) const {
        return {toPixelsX(x), toPixelsY(y), toPixelsX(width), toPixelsY(height)};
    }
};
