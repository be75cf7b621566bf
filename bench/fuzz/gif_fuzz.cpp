// libFuzzer target: the GIF reader on arbitrary bytes.

#include "engine/GifReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GifReader reader;
    std::string error;
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    // On success the buffer must hold three bytes per pixel, so 4 by 2 needs 24; the casts come
    // first to keep int from overflowing.
    if (reader.read(data, size, "fuzz.gif", error, pixels, width, height) &&
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
        __builtin_trap();
    }
    return 0;
}
