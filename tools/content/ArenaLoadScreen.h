#pragma once
// The picture the arena game shows while a level loads, "LoadScreen.jpg" in the installation
// folder: the crater with its rainbow gates, the player's ship and pods, and the game's name.

#include "platform/gfx/Image.h"

#include <filesystem>
#include <string>

class ArenaLoadScreen {
public:
    static constexpr int width = 800;
    static constexpr int height = 600;
    static constexpr char fileName[] = "LoadScreen.jpg";

    // Throws std::runtime_error when the font cannot be loaded.
    static platform::gfx::Image picture(const std::string& boldFontPath);
    // Writes the picture into the installation folder; throws std::runtime_error on failure.
    static void write(const std::filesystem::path& installation, const std::string& boldFontPath);
};
