#pragma once
// Colour keys of texture surfaces: a colour's pixel value in a surface's format and the surface's
// source colour key. Colours are 0x00BBGGRR values; −1 stands for "no colour".

#include "platform/gfx/Surface.h"

#include <cstdint>

inline constexpr std::int32_t invalidColor = -1;

// The colour's pixel value (0x00RRGGBB) in the surface; with −1 the value of the pixel at (0, 0);
// −1 when the surface is empty.
std::int64_t matchSurfaceColor(const platform::gfx::Surface& surface, std::int32_t color);
// Texels of the matched colour become transparent at the surface's next restore.
void setSurfaceColorKey(platform::gfx::Surface& surface, std::int32_t color);
