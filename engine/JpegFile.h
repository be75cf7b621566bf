#pragma once
// JPEG decoding over libjpeg into 24-bit RGB pixels, top row first. The library's fatal errors
// show its message in a message box titled "JPEG Error" and make the decode fail. A picture
// larger than its data can hold, or whose data ends before its last pixel, fails too: such a
// file would otherwise cost memory for pixels it does not have and give a grey picture.

#include "engine/PictureLimits.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class JpegFile {
public:
    static constexpr std::uint64_t maxPixels = maxPicturePixels;
    // Huffman-coded data spends at least one bit on every 8 × 8 block of each scan, and a block of
    // a subsampled component covers at most 32 × 32 pixels (sampling factors run to 4), so no
    // complete file holds more pixels a byte than this. Only arithmetic-coded files of one flat
    // colour could, and they are refused.
    static constexpr std::uint64_t maxPixelsPerByte = 8192;

    // On failure, failure (when given) says why for the log; it stays empty when the library's
    // fatal error has already been shown. Pictures above pixelLimit pixels are refused.
    static bool decode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& rgb, int& width,
                       int& height, std::string* failure = nullptr, std::uint64_t pixelLimit = maxPixels);
    // As decode, logging why a file that was read did not decode.
    [[nodiscard]] static bool readFile(const std::string& path, std::vector<std::uint8_t>& rgb, int& width,
                                       int& height);
};
