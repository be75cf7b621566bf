#pragma once
// JPEG decoding over libjpeg into 24-bit RGB pixels, top row first. The library's fatal errors
// show its message in a message box titled "JPEG Error" and make the decode fail.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class JpegFile {
public:
    static constexpr std::uint64_t maxPixels = 1u << 26;

    static bool decode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& rgb, int& width,
                       int& height);
    static bool readFile(const std::string& path, std::vector<std::uint8_t>& rgb, int& width, int& height);
};
