#include "hub/views/ViewColours.h"

#include <algorithm>

namespace {

// Half of the draw's range: above it a channel is full.
constexpr int drawHalf = 16383;
// Brighter than this the colour counts as white.
constexpr double nearlyWhite = 2.8;

double channelOf(int drawn) {
    return drawn > drawHalf ? 1.0 : 0.0;
}

std::uint32_t byteOf(double channel) {
    // Out-of-range channels are held to a byte so they never spill into their neighbours.
    return static_cast<std::uint32_t>(std::clamp(static_cast<int>(channel * 255), 0, 255));
}

} // namespace

ViewColour viewBackgroundColour(const std::optional<ViewColour>& typeColour, bool hasFile,
                                const std::function<int()>& draw) {
    ViewColour colour;
    if (typeColour) {
        colour = *typeColour;
    } else {
        colour.r = channelOf(draw());
        colour.g = channelOf(draw());
        colour.b = channelOf(draw());
        if (colour.r == 0.0 && colour.g == 0.0 && colour.b == 0.0) {
            colour.r = 1.0;
            colour.g = colour.b = channelOf(draw());
        }
    }
    if (colour.r + colour.g + colour.b > nearlyWhite) {
        colour.r = 0.0;
    }
    if (!hasFile) {
        colour = {1.0, 1.0, 1.0};
    }
    return colour;
}

std::uint32_t clearColourOf(const ViewColour& colour) {
    return 0xFF000000u + byteOf(colour.r) * 65536u + byteOf(colour.g) * 256u + byteOf(colour.b);
}
