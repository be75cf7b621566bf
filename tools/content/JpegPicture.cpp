/*
 * Copies an image pixel by pixel onto a Canvas, dropping the alpha bits, has the canvas write the
 * JPEG and turns a reported failure into an exception.
 */
#include "tools/content/JpegPicture.h"

#include "tools/content/Canvas.h"

#include <stdexcept>

namespace jpegpicture {

void save(const platform::gfx::Image& image, const std::filesystem::path& path, int quality) {
    Canvas canvas(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            canvas.set(x, y, image.argb(x, y) & 0xFFFFFF);
        }
    }
    if (!canvas.writeJpeg(path.string(), quality)) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace jpegpicture
