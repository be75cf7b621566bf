#pragma once
// The largest picture a decoder makes, whatever its file declares: 4096 × 4096 pixels, far beyond
// any skin, page or texture, so that one picture of a package costs at most 64 MB as an image.

#include <cstdint>

inline constexpr std::uint64_t maxPicturePixels = std::uint64_t {1} << 24;
