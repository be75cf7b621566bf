/*
 * Swaps the red and blue bytes of a colour to get a surface's pixel value and sets that as its
 * key, leaving an empty surface alone.
 */
#include "engine/ColorKey.h"

std::int64_t matchSurfaceColor(const platform::gfx::Surface& surface, std::int32_t color) {
    if (surface.image().empty()) {
        return -1;
    }
    if (color == invalidColor) {
        return surface.image().argb(0, 0) & 0xFFFFFF;
    }
    const auto value = static_cast<std::uint32_t>(color);
    // Example: 0x112233 gives 0x332211; the top byte is dropped.
    return static_cast<std::int64_t>((value & 0xFF) << 16 | (value & 0xFF00) | ((value >> 16) & 0xFF));
}

void setSurfaceColorKey(platform::gfx::Surface& surface, std::int32_t color) {
    const std::int64_t value = matchSurfaceColor(surface, color);
    if (value >= 0) {
        surface.setColorKey(static_cast<std::uint32_t>(value));
    }
}
