#pragma once
// The look the skinned dialogs of the demo share: a coral panel with a plum outline, a glossy
// title band and rainbow beads along its bottom, a dark inner panel, and a cream mat round the
// embedded page.

#include "tools/content/SkinPainter.h"

namespace dialog_panel {

// Fills the picture with the outline colour and paints the panel inside panelBox; answers the
// panel's face inside its rim. beads: how many sit along the bottom edge, centred on centreX.
Box paintFrame(SkinPainter& painter, const Box& panelBox, double radius, double rim, double centreX,
               int beads);
void paintInner(SkinPainter& painter, const Box& innerBox, double radius);
// The page shows its own colour where it hides a two-pixel border of itself.
void paintPageMat(SkinPainter& painter, const SkinRect& page);

} // namespace dialog_panel
