#pragma once
// The background colour of the 3D character view: the type's own colour, else a random bright
// one, and the clear colour it becomes.

#include <cstdint>
#include <functional>
#include <optional>

struct ViewColour {
    double r {0}, g {0}, b {0}; // 0..1
};

// The type's colour when it has one; otherwise each of r, g, b is full or off by one draw each
// (draw gives 0..32767; the program passes platform::random15). Black becomes red, with one
// further draw deciding green and blue together; a colour that comes out white (or nearly) loses
// its red, so that white stays the placeholder character's (hasFile false) sign.
ViewColour viewBackgroundColour(const std::optional<ViewColour>& typeColour, bool hasFile,
                                const std::function<int()>& draw);

// 0xFFRRGGBB with each channel truncated from colour·255.
std::uint32_t clearColourOf(const ViewColour& colour);
