// libFuzzer target: BMP reading (OS/2 and run-length files included), conversion to an image and
// writing back.

#include "engine/Dib.h"

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto dib = readBmp(data, size);
    if (!dib) {
        return 0;
    }
    const auto image = dibToBitmap(*dib);
    if (image) {
        const Dib again = bitmapToDib(*image);
        if (dibToBitmap(again) != image) {
            __builtin_trap();
        }
    }
    static const std::string path = "/tmp/dedu_bmp_fuzz_" + std::to_string(::getpid()) + ".bmp";
    saveDibFile(&*dib, path);
    return 0;
}
