#pragma once
// The demo installation's skins: for each layout a toy-box main picture, its mask, the picture
// of the layout without tree, the four state pictures of every button, "skin.ini" and the
// settings files of the hub modules, and the look of the viewer frames.

#include <string>

class DemoSkin {
public:
    // Layout folders and their sizes: the default 800 × 600 and the two larger ones; each has the
    // arena lobby's page of its size in the installation folder.
    struct Layout {
        const char* folder;
        int width;
        int height;
        const char* gamePage;
    };
    static constexpr Layout layouts[] = {{"MirabelQV600_800", 800, 600, "gamePage600x800.html"},
                                         {"MirabelClassicQV", 1024, 768, "gamePage.htm"},
                                         {"MirabelQV1152_864", 1152, 864, "gamepage1152x864.html"}};

    // Writes every layout under skinRoot ("<installation>/Skin"); throws std::runtime_error on
    // a file that cannot be written or a font that cannot be loaded.
    static void write(const std::string& skinRoot, const std::string& fontPath);
    static void writeLayout(const Layout& layout, const std::string& folder, const std::string& fontPath);
};
