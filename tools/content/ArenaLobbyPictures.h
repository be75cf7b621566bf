#pragma once
// The pictures of the arena lobby's page, under the installation's "WUBNovaWar" folder: one
// picture per demo level ("LvlImages/lvlImg_<level>.jpg") and the level browser's arrow buttons
// in their enabled and greyed states ("GamePage/<state>_<forward|back>_button.jpg").

#include "platform/gfx/Image.h"

#include <filesystem>
#include <string>

class ArenaLobbyPictures {
public:
    // The demo's levels, numbered from 1.
    static constexpr int levelCount = 4;
    static constexpr int levelWidth = 320;
    static constexpr int levelHeight = 200;
    static constexpr int buttonSize = 48;

    // Throws std::runtime_error when the font cannot be loaded.
    static platform::gfx::Image levelPicture(int level, const std::string& boldFontPath);
    static platform::gfx::Image arrowButton(bool forward, bool enabled);
    // Every picture into its folder under installation/WUBNovaWar; throws std::runtime_error on
    // failure.
    static void write(const std::filesystem::path& installation, const std::string& boldFontPath);
};
