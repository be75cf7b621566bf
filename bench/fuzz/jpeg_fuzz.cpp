// libFuzzer target: the JPEG wrapper over libjpeg, with its message boxes answered silently.

#include "engine/JpegFile.h"

#include "platform/MessageBox.h"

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
    if (JpegFile::decode(data, size, rgb, width, height) &&
        rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
        __builtin_trap();
    }
    return 0;
}
