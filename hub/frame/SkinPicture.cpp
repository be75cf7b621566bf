/*
 * Carries skin pictures between files, the portable image type and wx bitmaps, and cuts a picture
 * into the row runs outside a key colour. toBitmap and toImage walk the pixels in step, four bytes
 * each on the image side and three on the wx side. Transparency is lost on the way to wx, and
 * toImage fills it in as opaque. Empty or invalid input gives an empty result in both directions.
 */
#include "hub/frame/SkinPicture.h"

#include "engine/Picture.h"

#include <wx/image.h>

#include <algorithm>

namespace skin {

std::optional<platform::gfx::Image> loadPicture(const std::string& path) {
    Picture picture;
    if (!picture.load(path)) {
        return std::nullopt;
    }
    return *picture.bitmap();
}

wxBitmap toBitmap(const platform::gfx::Image& image) {
    if (image.empty()) {
        return wxBitmap();
    }
    // The false leaves the new pixels uncleared, since the loop below writes each of them.
    wxImage converted(image.width(), image.height(), false);
    unsigned char* rgb = converted.GetData();
    const std::uint8_t* rgba = image.data();
    const std::size_t count =
        static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height());
    for (std::size_t i = 0; i < count; ++i) {
        rgb[i * 3] = rgba[i * 4];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
    return wxBitmap(converted);
}

platform::gfx::Image toImage(const wxBitmap& bitmap) {
    // ConvertToImage needs a valid bitmap, so an invalid one is turned away first.
    if (!bitmap.IsOk()) {
        return {};
    }
    const wxImage converted = bitmap.ConvertToImage();
    platform::gfx::Image image(converted.GetWidth(), converted.GetHeight());
    const unsigned char* rgb = converted.GetData();
    std::uint8_t* rgba = image.data();
    const std::size_t count =
        static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height());
    for (std::size_t i = 0; i < count; ++i) {
        rgba[i * 4] = rgb[i * 3];
        rgba[i * 4 + 1] = rgb[i * 3 + 1];
        rgba[i * 4 + 2] = rgb[i * 3 + 2];
        rgba[i * 4 + 3] = 255;
    }
    return image;
}

std::vector<IniFile::Rect> regionRuns(const platform::gfx::Image& image, KeyColour key, int tolerance) {
    std::vector<IniFile::Rect> runs;
    if (image.empty()) {
        return runs;
    }
    // Computed as int so the sum cannot wrap in a byte: a low of 250 with tolerance 10 gives 255,
    // not 4. A negative tolerance counts as 0, an exact match.
    const auto top = [tolerance](std::uint8_t low) { return std::min(255, low + std::max(0, tolerance)); };
    const int redHigh = top(key.red);
    const int greenHigh = top(key.green);
    const int blueHigh = top(key.blue);
    const auto isKey = [&](const std::uint8_t* p) {
        return p[0] >= key.red && p[0] <= redHigh && p[1] >= key.green && p[1] <= greenHigh &&
               p[2] >= key.blue && p[2] <= blueHigh;
    };
    // With key pixels at x 0 and 3 of a row five wide, the runs are 1 to 3 and 4 to 5, the right
    // edge being exclusive.
    for (int y = 0; y < image.height(); ++y) {
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && isKey(image.pixel(x, y))) {
                ++x;
            }
            const int start = x;
            while (x < image.width() && !isKey(image.pixel(x, y))) {
                ++x;
            }
            // A row that ends in key pixels leaves start at the width, so no empty run is added.
            if (x > start) {
                runs.push_back(IniFile::Rect {start, y, x, y + 1});
            }
        }
    }
    return runs;
}

} // namespace skin
