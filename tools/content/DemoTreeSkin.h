#pragma once
// The demo installation's character-tree pictures: the night sky behind the tree, the band behind
// a series row and the scroll bars' parts, in the toy box's colours.

#include "platform/gfx/Image.h"

#include <string>

class DemoTreeSkin {
public:
    // The tree's rectangle in the base 800 × 600 layout, so the sky is not stretched there.
    static constexpr int backgroundWidth = 200;
    static constexpr int backgroundHeight = 304;
    // One series row; stretched sideways to the tree's width.
    static constexpr int seriesWidth = 200;
    static constexpr int seriesHeight = 26;

    // The scroll bars' picture: every part is copied from a fixed rectangle of it.
    static constexpr int scrollBarWidth = 144;
    static constexpr int scrollBarHeight = 120;
    static constexpr int barSize = 18;
    // The plain area whose single columns and rows make the tracks of both bars.
    static constexpr int trackX = 0;
    static constexpr int trackY = 83;
    static constexpr int trackWidth = 22;
    static constexpr int trackHeight = 18;
    // The vertical bar's track when the pointer is elsewhere.
    static constexpr int verticalTrackRow = 112;
    static constexpr int sizeBoxX = 100;
    static constexpr int sizeBoxY = 100;

    static platform::gfx::Image background(const std::string& fontPath);
    static platform::gfx::Image seriesBand(const std::string& fontPath);
    static platform::gfx::Image scrollBar(const std::string& fontPath);

    // Writes TreeBackground.bmp, TreeSeries.bmp and SkinScrollBar.bmp into skinRoot
    // ("<installation>/Skin"); throws std::runtime_error on a file that cannot be written.
    static void write(const std::string& skinRoot, const std::string& fontPath);
};
