#pragma once
// The demo installation's dialog pictures: the default dialog skin (a rounded panel keyed on pure
// red), its round accept button in two states, and the progress bar's tile.

#include "platform/gfx/Image.h"

#include <string>

class DemoDialogSkin {
public:
    static constexpr int dialogWidth = 400;
    static constexpr int dialogHeight = 290;
    static constexpr int buttonSize = 75;
    // The accept button's top edge lies this far below the dialog's vertical centre (the skin's
    // "ButtonMoveY"): low enough to leave three lines of text above it.
    static constexpr int buttonMoveY = 50;
    // Where the button sits on the dialog, as the message box places it.
    static constexpr int buttonLeft = dialogWidth / 2 - 37;
    static constexpr int buttonTop = dialogHeight / 2 + buttonMoveY;
    static constexpr int tileWidth = 30;
    static constexpr int tileHeight = 16;

    // Whether the pixel lies on the dialog's panel; every other pixel is pure red (the key).
    static bool insidePanel(int x, int y);
    // Whether the pixel lies on the round button; the others show the dialog beneath the button's
    // seat, so the square picture looks round.
    static bool insideButton(int x, int y);

    static platform::gfx::Image dialog(const std::string& fontPath);
    static platform::gfx::Image acceptButton(bool lit, const std::string& fontPath);
    static platform::gfx::Image progressTile();

    // Writes DefDialogSkin.bmp, Accept.bmp, Accept_over.bmp and UI_Progress.bmp into skinRoot
    // ("<installation>/Skin"); throws std::runtime_error on a file that cannot be written.
    static void write(const std::string& skinRoot, const std::string& fontPath);
};
