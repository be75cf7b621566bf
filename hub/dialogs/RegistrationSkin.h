#pragma once
// The sign-up dialog's skin: "Skin/UIRegistration.ini" places the close button and the page on
// the background picture and names its see-through colour.

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <string>

struct RegistrationSkin {
    static constexpr char settingsFile[] = "Skin/UIRegistration.ini";
    static constexpr char background[] = "Skin/UI_Registration.bmp";
    static constexpr char closePicture[] = "Skin/Registration_Close.bmp";
    static constexpr char closeOverPicture[] = "Skin/Registration_Close_over.bmp";

    wxRect closeButton;
    wxRect page;
    // Red unless the file names another.
    wxColour transColor {255, 0, 0};

    // Each rectangle from its section's left, top, right and bottom (numbers cut to integers,
    // 0 when missing, so no file gives empty rectangles).
    static RegistrationSkin read(const std::string& file = settingsFile);
};
