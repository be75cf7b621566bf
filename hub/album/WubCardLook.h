#pragma once
// The character card's look from "Skin/WubCard.ini": its skin, colours, fonts, place and size,
// the picture's place and the four text fields; every missing value has its default.

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

#include <string>

struct WubCardLook {
    std::string labelFontName {"Arial"};
    std::string valueFontName {"Arial"};
    std::string labelFontWeight {"normal"};
    std::string valueFontWeight {"normal"};
    int labelFontHeight {24};
    int valueFontHeight {24};
    wxColour background {0, 0, 0};
    std::string skinFile {"Skin/WubCard.bmp"};
    wxColour transColor {255, 0, 0};
    wxPoint position {100, 50};
    wxSize size {100, 100};
    wxColour labelColor {255, 255, 255};
    wxColour valueColor {255, 255, 255};
    std::string nameAlignment {"center"};
    std::string paramAlignment {"center"};
    wxSize pictureSize {128, 256};
    wxPoint picturePosition {30, 25};
    wxSize actualPictureSize {128, 256};
    // The text fields' rectangles in the card (sections WubName, Shield, Weapon, Time).
    wxRect nameField {100, 100, 100, 100};
    wxRect shieldField {100, 100, 100, 100};
    wxRect weaponField {100, 100, 100, 100};
    wxRect timeField {100, 100, 100, 100};

    // The settings file read (any separators and letter case); a missing file gives the defaults.
    static WubCardLook read(const std::string& file);

    // A font of that face and pixel height, weight "normal" (400) or "bold" (700); any other
    // weight gives no font (not IsOk), and the text is then drawn in the card's own font.
    static wxFont makeFont(const std::string& face, const std::string& weight, int height);
};
