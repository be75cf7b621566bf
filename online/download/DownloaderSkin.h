#pragma once
// The download dialog's skin: "Skin/UIDownload.ini" places the buttons, the page and the progress
// bar on the background picture and names its see-through colour.

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <string>

struct DownloaderSkin {
    static constexpr char settingsFile[] = "Skin/UIDownload.ini";
    static constexpr char background[] = "Skin/UI_Download.bmp";
    static constexpr char cancelPicture[] = "Skin/Download_Cancel.bmp";
    static constexpr char cancelOverPicture[] = "Skin/Download_Cancel_over.bmp";
    static constexpr char minimizePicture[] = "Skin/Download_Minimize.bmp";
    static constexpr char minimizeOverPicture[] = "Skin/Download_Minimize_over.bmp";
    static constexpr char progressPicture[] = "Skin/UI_Progress.bmp";

    wxRect cancelButton;
    wxRect minimizeButton;
    wxRect page;
    wxRect progressBar;
    // Red unless the file names another.
    wxColour transColor {255, 0, 0};

    // Each rectangle from its section's left, top, right and bottom (numbers cut to integers,
    // 0 when missing).
    static DownloaderSkin read(const std::string& file = settingsFile);
};
