#pragma once
// Skin pictures as the frame and its buttons use them: loading a BMP, JPEG or GIF file into a
// window bitmap, and the row runs of the pixels that lie outside a key colour (a window shape).

#include "core/settings/IniFile.h"
#include "platform/gfx/Image.h"

#include <wx/bitmap.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skin {

std::optional<platform::gfx::Image> loadPicture(const std::string& path);
wxBitmap toBitmap(const platform::gfx::Image& image);
// The window bitmap's pixels, opaque.
platform::gfx::Image toImage(const wxBitmap& bitmap);

struct KeyColour {
    std::uint8_t red {255};
    std::uint8_t green {255};
    std::uint8_t blue {255};
};

// Each maximal run of pixels of a row whose colour lies outside the key range (each component
// from the key's to the key's plus the tolerance, at most 255), as a one-pixel-high rectangle,
// rows from the top. Empty for an empty picture.
std::vector<IniFile::Rect> regionRuns(const platform::gfx::Image& image, KeyColour key, int tolerance);

} // namespace skin
