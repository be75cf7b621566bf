#pragma once
// Writes 8-bit palette pictures as GIF89a files (one image, LZW-compressed): the demo
// installation's pictures are drawn by our generators and stored in the format the system reads.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class GifWriter {
public:
    static constexpr int paletteSize = 256;
    using Palette = std::array<std::array<std::uint8_t, 3>, paletteSize>;

    // A palette of 256 greys, index i being (i, i, i).
    static Palette greyPalette();

    // The GIF file's bytes for width × height palette indices, top row first.
    static std::vector<std::uint8_t> encode(int width, int height, const Palette& palette,
                                            const std::vector<std::uint8_t>& indices);
    // Writes encode()'s bytes to path; false when the file cannot be written.
    static bool write(const std::string& path, int width, int height, const Palette& palette,
                      const std::vector<std::uint8_t>& indices);
};
