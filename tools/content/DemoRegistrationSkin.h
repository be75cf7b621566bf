#pragma once
// The demo installation's sign-up dialog pictures: the background (a rounded panel keyed on pure
// red, with a welcoming title, a few friends and the framed seat of the page) and the close
// button in two states. "Skin/UIRegistration.ini" places the parts on these rectangles.

#include "platform/gfx/Image.h"
#include "tools/content/SkinPainter.h"

#include <string>

class DemoRegistrationSkin {
public:
    // Client pixels of the background picture.
    using Rect = SkinRect;

    // The dialog takes the background's size.
    static constexpr int width = 520;
    static constexpr int height = 420;
    static constexpr Rect closeButton {472, 16, 500, 44};
    static constexpr Rect embeddedWeb {24, 62, 496, 396};

    // Whether the pixel lies on the dialog's panel; every other pixel is pure red (the key).
    static bool insidePanel(int x, int y);

    static platform::gfx::Image background(const std::string& fontPath);
    // Drawn over the background beneath its seat, so its round edge blends in.
    static platform::gfx::Image close(bool lit, const std::string& fontPath);

    // Writes UI_Registration.bmp, Registration_Close.bmp and Registration_Close_over.bmp into
    // skinRoot ("<installation>/Skin"). Throws std::runtime_error on a file that cannot be written.
    static void write(const std::string& skinRoot, const std::string& fontPath);
};
