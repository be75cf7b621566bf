#pragma once
// The look of the demo skins' viewer frames: the two caption pictures, the close and maximise
// icons and section [ChildFrame] of skin.ini, in the toy box's colours.

#include <string>

class DemoChildFrameSkin {
public:
    static constexpr const char* closeIcon = "CloseIcon.bmp";
    static constexpr const char* maxIcon = "MaxIcon.bmp";

    // Writes the pictures into the skin folder and returns the section's text for skin.ini;
    // throws std::runtime_error on a file that cannot be written.
    static std::string write(const std::string& folder, const std::string& fontPath);
};
