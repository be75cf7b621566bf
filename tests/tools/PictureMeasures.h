#pragma once
// Measures of the generated pictures that the skin tests compare: the brightness of a pixel and
// of a whole picture.

#include "platform/gfx/Image.h"

#include <cstdint>

namespace picture_test {

// Perceived brightness, 0 to 255.
inline int brightness(const platform::gfx::Image& picture, int x, int y) {
    const std::uint8_t* p = picture.pixel(x, y);
    return (p[0] * 30 + p[1] * 59 + p[2] * 11) / 100;
}

inline double meanBrightness(const platform::gfx::Image& picture) {
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            sum += brightness(picture, x, y);
        }
    }
    return sum / (picture.width() * picture.height());
}

} // namespace picture_test
