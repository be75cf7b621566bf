#pragma once
// The demo installation's download dialog pictures: the background (a rounded panel keyed on pure
// red, with a title, the framed seat of the page, the progress bar's groove and the buttons' seats)
// and the Cancel and Minimize buttons in two states. "Skin/UIDownload.ini" places the parts on
// the seats these rectangles give.

#include "platform/gfx/Image.h"
#include "tools/content/SkinPainter.h"

#include <string>

class DemoDownloadSkin {
public:
    // Client pixels of the background picture.
    using Rect = SkinRect;

    // The dialog takes the background's size.
    static constexpr int width = 360;
    static constexpr int height = 300;
    static constexpr Rect cancelButton {254, 248, 334, 280};
    static constexpr Rect minimizeButton {314, 15, 340, 39};
    static constexpr Rect embeddedWeb {24, 60, 336, 238};
    static constexpr Rect progressCtrl {24, 254, 238, 274};

    // Whether the pixel lies on the dialog's panel; every other pixel is pure red (the key).
    static bool insidePanel(int x, int y);

    static platform::gfx::Image background(const std::string& fontPath);
    // Each button is drawn over the background beneath its seat, so its rounded corners blend in.
    static platform::gfx::Image cancel(bool lit, const std::string& fontPath);
    static platform::gfx::Image minimize(bool lit, const std::string& fontPath);

    // Writes UI_Download.bmp, Download_Cancel.bmp, Download_Cancel_over.bmp, Download_Minimize.bmp
    // and Download_Minimize_over.bmp into skinRoot ("<installation>/Skin"); the progress bar's tile
    // is the dialog skin's UI_Progress.bmp. Throws std::runtime_error on a file that cannot be
    // written.
    static void write(const std::string& skinRoot, const std::string& fontPath);
};
