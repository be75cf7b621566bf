#pragma once
// The demo installation's dialog pictures: the default dialog skin (a rounded panel keyed on pure
// red), its round accept button in two states, and the progress bar's tile.

#include "platform/gfx/Image.h"

#include <string>

class DemoDialogSkin {
public:
    static constexpr int dialogWidth = 360;
    static constexpr int dialogHeight = 240;
    static constexpr int buttonSize = 75;
    // The accept button's top edge lies this far below the dialog's vertical centre.
    static constexpr int buttonMoveY = 15;
    static constexpr int tileWidth = 30;
    static constexpr int tileHeight = 16;

    // Whether the pixel lies on the dialog's panel; every other pixel is pure red (the key).
    static bool insidePanel(int x, int y);
    // Whether the pixel lies on the round button; every other pixel is pure red.
    static bool insideButton(int x, int y);

    static platform::gfx::Image dialog(const std::string& fontPath);
    static platform::gfx::Image acceptButton(bool lit, const std::string& fontPath);
    static platform::gfx::Image progressTile();

    // Writes DefDialogSkin.bmp, Accept.bmp, Accept_over.bmp and UI_Progress.bmp into skinRoot
    // ("<installation>/Skin"); throws std::runtime_error on a file that cannot be written.
    static void write(const std::string& skinRoot, const std::string& fontPath);
};
