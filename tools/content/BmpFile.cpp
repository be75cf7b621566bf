/*
 * Converts a picture to a DIB and saves it, turning a non-zero result from the save into an
 * exception.
 */
#include "tools/content/BmpFile.h"

#include "engine/Dib.h"

#include <stdexcept>

namespace bmpfile {

void save(const platform::gfx::Image& image, const std::filesystem::path& path) {
    const Dib dib = bitmapToDib(image);
    if (saveDibFile(&dib, path.string()) != 0) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace bmpfile
