#pragma once
// Pictures resized with an area (box) filter: every new pixel is the average of the source area it
// covers, so a shrunk picture stays smooth instead of losing whole rows and columns.

#include "platform/gfx/Image.h"

// The source rectangle (clamped into the source) stretched to width × height. Each destination
// pixel averages the source pixels under it, weighted by how much of each it covers; enlarging
// thus repeats the nearest source pixel and blends only across source pixel edges. All four
// channels, alpha included, are averaged alike. An empty source rectangle or size gives an empty
// image.
platform::gfx::Image stretchArea(const platform::gfx::Image& source, int sourceX, int sourceY,
                                 int sourceWidth, int sourceHeight, int width, int height);
