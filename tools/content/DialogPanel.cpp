#include "tools/content/DialogPanel.h"

#include "tools/content/ToyBoxColours.h"

using namespace toybox;

namespace dialog_panel {

Box paintFrame(SkinPainter& painter, const Box& panelBox, double radius, double rim, double centreX,
               int beads) {
    // The outline colour first, everywhere: the panel's hard edge then never blends with the key.
    painter.fill(SkinPainter::solid(plum));
    const Box frame {panelBox.x + rim, panelBox.y + rim, panelBox.w - 2 * rim, panelBox.h - 2 * rim};
    painter.roundRect(frame, radius - rim, SkinPainter::vertical(coral, berry, frame.y, frame.y + frame.h));
    // The gloss of the title band and rainbow beads along the bottom edge.
    painter.roundRect(Box {frame.x + 16, frame.y + 3, frame.w - 32, 18}, 9, SkinPainter::solid(white), 0.16);
    for (int i = 0; i < beads; ++i) {
        painter.circle(centreX + (i - beads / 2) * 19.0, frame.y + frame.h - 3.5, 2.2, rainbow[i % 6]);
    }
    return frame;
}

void paintInner(SkinPainter& painter, const Box& innerBox, double radius) {
    painter.roundRect(innerBox, radius,
                      SkinPainter::vertical(grape, night, innerBox.y, innerBox.y + innerBox.h));
    painter.roundRectOutline(innerBox, radius, 2.5, cream, 0.9);
}

void paintPageMat(SkinPainter& painter, const SkinRect& page) {
    // A cream mat round a plum line, the page's own colour inside it.
    const Box inside = page.box();
    const Box mat = page.box(5);
    painter.roundRect(mat, 10, SkinPainter::solid(cream));
    painter.roundRectOutline(mat, 10, 1.5, plum, 0.7);
    painter.roundRect(Box {inside.x - 1, inside.y - 1, inside.w + 2, inside.h + 2}, 3,
                      SkinPainter::solid(plum), 0.35);
    painter.roundRect(inside, 2, SkinPainter::solid(cream));
}

} // namespace dialog_panel
