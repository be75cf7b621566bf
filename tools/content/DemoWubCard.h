#pragma once
// The demo installation's character card: a rounded panel keyed on pure red with a seat for the
// character's picture, its name plate and three labelled value pills (Shield, Weapon, Time).

#include "platform/gfx/Image.h"

#include <string>

class DemoWubCard {
public:
    static constexpr int width = 340;
    static constexpr int height = 200;
    // The picture's seat, as "Skin/WubCard.ini" places the picture.
    static constexpr int pictureX = 18;
    static constexpr int pictureY = 44;
    static constexpr int pictureSize = 128;
    // The name plate and the value pills, as the settings file places the text fields.
    static constexpr int nameX = 160;
    static constexpr int nameY = 14;
    static constexpr int nameWidth = 164;
    static constexpr int nameHeight = 34;
    static constexpr int valueX = 244;
    static constexpr int valueWidth = 82;
    static constexpr int valueHeight = 30;
    static constexpr int rowY[3] = {64, 106, 148};

    // Whether the pixel lies on the card; every other pixel is pure red (the key).
    static bool insideCard(int x, int y);

    static platform::gfx::Image card(const std::string& fontPath);

    // Writes WubCard.bmp into skinRoot ("<installation>/Skin"); throws std::runtime_error on a
    // file that cannot be written.
    static void write(const std::string& skinRoot, const std::string& fontPath);
};
