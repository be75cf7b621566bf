#include "hub/dialogs/SkinProgressGeometry.h"

#include <algorithm>
#include <cstdint>

namespace {

// trunc(length / 100.0 × percent), computed exactly: in floating point a length like 29 comes out
// one short at 100 %, and the full bar would keep a black column.
int share(int length, int percent) {
    return static_cast<int>(static_cast<std::int64_t>(length) * percent / 100);
}

int tilesFor(int length, int tile) {
    if (length <= 0 || tile <= 0) {
        return 0;
    }
    return (length + tile - 1) / tile;
}

} // namespace

int SkinProgressGeometry::percent(int position, int lower, int span) {
    const std::int64_t offset = static_cast<std::int64_t>(position) - lower;
    return static_cast<int>(offset * 100 / std::max(1, span));
}

wxRect SkinProgressGeometry::interior(const wxRect& client, bool border) {
    wxRect inside = client;
    if (border) {
        inside.Deflate(1);
    }
    inside.Deflate(1);
    inside.width = std::max(0, inside.width);
    inside.height = std::max(0, inside.height);
    return inside;
}

wxRect SkinProgressGeometry::filled(const wxRect& interior, int percent, bool vertical) {
    wxRect part = interior;
    if (vertical) {
        int height = share(interior.height, percent);
        // A top edge above the interior's stops one pixel below it.
        if (height > interior.height) {
            height = interior.height - 1;
        }
        part.height = std::max(0, height);
        part.y = interior.y + interior.height - part.height;
    } else {
        int width = share(interior.width, percent);
        // A right edge beyond the interior's stops one pixel short of it.
        if (width > interior.width) {
            width = interior.width - 1;
        }
        part.width = std::max(0, width);
    }
    return part;
}

SkinProgressGeometry::TileGrid SkinProgressGeometry::tileGrid(const wxSize& area, const wxSize& tile) {
    return TileGrid {tilesFor(area.x, tile.x), tilesFor(area.y, tile.y)};
}
