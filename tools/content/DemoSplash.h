#pragma once
// The demo installation's splash picture "Splash2.bmp": the toy box's name plate over a rainbow,
// a few friends on a hill, on a rounded panel keyed on pure magenta so its corners are cut away.

#include "platform/gfx/Image.h"

#include <cstdint>
#include <filesystem>
#include <string>

class DemoSplash {
public:
    static constexpr int width = 480;
    static constexpr int height = 320;
    static constexpr std::uint32_t key = 0xFFFF00FF; // the colour the splash window leaves out
    static constexpr char fileName[] = "Splash2.bmp";

    // Whether the pixel lies on the panel; every other pixel is the key.
    static bool insidePanel(int x, int y);
    static platform::gfx::Image picture(const std::string& fontPath);

    // Writes the picture into the installation folder; throws std::runtime_error on failure.
    static void write(const std::filesystem::path& installation, const std::string& fontPath);
};
