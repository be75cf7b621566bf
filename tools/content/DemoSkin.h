#pragma once
// The demo installation's skins: for each layout a toy-box main picture, its mask, the picture
// of the layout without tree, the four state pictures of every button, "skin.ini" and the
// settings files of the hub modules, and the look of the viewer frames.

#include <string>

class DemoSkin {
public:
    // Layout folders and their sizes: the default 800 × 600 and the two larger ones.
    struct Layout {
        const char* folder;
        int width;
        int height;
    };
    static constexpr Layout layouts[] = {
        {"MirabelQV600_800", 800, 600}, {"MirabelClassicQV", 1024, 768}, {"MirabelQV1152_864", 1152, 864}};

    // Writes every layout under skinRoot ("<installation>/Skin"); throws std::runtime_error on
    // a file that cannot be written or a font that cannot be loaded.
    static void write(const std::string& skinRoot, const std::string& fontPath);
    static void writeLayout(const Layout& layout, const std::string& folder, const std::string& fontPath);
};
