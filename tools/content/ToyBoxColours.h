#pragma once
// The colours of the demo skin's toy box, shared by every picture drawn for it so that the
// dialogs look like the main window.

#include "tools/content/SkinPainter.h"

namespace toybox {

constexpr Rgb sky {205, 232, 255};
constexpr Rgb plum {84, 28, 78};
constexpr Rgb coral {255, 128, 96};
constexpr Rgb berry {226, 66, 112};
constexpr Rgb cream {255, 249, 232};
constexpr Rgb white {255, 255, 255};
constexpr Rgb sunny {255, 226, 92};
constexpr Rgb grape {78, 48, 150};
constexpr Rgb night {30, 34, 100};
constexpr Rgb leaf {92, 190, 80};
// The night sky of the tree's panel, from its top edge to its bottom edge.
constexpr Rgb treePanelTop {60, 46, 120};
constexpr Rgb treePanelBottom {36, 30, 84};
constexpr Rgb rainbow[] = {{255, 96, 96},  {255, 168, 64}, {255, 218, 72},
                           {108, 202, 92}, {76, 168, 242}, {172, 112, 232}};

} // namespace toybox
