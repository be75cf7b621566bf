// libFuzzer target: the JPEG wrapper over libjpeg, with its message boxes answered silently.
// Declared sizes are capped far below the program's limit: the decoder's paths are the same for a
// small picture, and a large one would spend each run filling pixels instead of trying inputs.

#include "engine/JpegFile.h"

#include "platform/MessageBox.h"

namespace {

constexpr std::uint64_t fuzzPixelLimit = 256 * 256;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool silenced = [] {
        platform::setMessageBoxHandler(
            [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
        return true;
    }();
    (void)silenced;
    std::vector<std::uint8_t> rgb;
    int width = 0;
    int height = 0;
    std::string failure;
    if (JpegFile::decode(data, size, rgb, width, height, &failure, fuzzPixelLimit) &&
        rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
        __builtin_trap();
    }
    return 0;
}
