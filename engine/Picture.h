#pragma once
// A bitmap loaded from a BMP, GIF or JPEG file, chosen by the last three characters of the name.

#include "platform/gfx/Image.h"

#include <optional>
#include <string>

class Picture {
public:
    // Replaces the bitmap by the file's; true only when a bitmap resulted (false for a missing
    // file, an unknown ending such as ".jpeg", or a file that does not decode).
    [[nodiscard]] bool load(const std::string& path);
    [[nodiscard]] bool loadGif(const std::string& path);
    [[nodiscard]] bool loadJpeg(const std::string& path);

    bool hasBitmap() const { return m_bitmap.has_value(); }
    // None until a load succeeds.
    const platform::gfx::Image* bitmap() const { return m_bitmap ? &*m_bitmap : nullptr; }
    void clear() { m_bitmap.reset(); }

private:
    [[nodiscard]] bool loadBmp(const std::string& path);

    std::optional<platform::gfx::Image> m_bitmap;
};
