/*
 * Decodes a picture file into an image of four bytes per pixel. The resolved path's last three
 * characters pick the decoder, and the decoded pixels go into m_bitmap. Each loader drops the old
 * bitmap first and reports whether one exists at the end, so a failed load leaves the picture
 * empty. GIF and JPEG data arrive as packed RGB and share one conversion, while BMP data goes
 * through a Dib.
 */
#include "engine/Picture.h"

#include "engine/Dib.h"
#include "engine/GifReader.h"
#include "engine/JpegFile.h"

#include "platform/FileSystem.h"
#include "platform/WholeFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

using platform::gfx::Image;

namespace {

// Needs at least width * height * 3 bytes in rgb. Only three of each pixel's four output bytes are
// written; the fourth keeps what the Image constructor gave it.
Image imageFromRgb(const std::vector<std::uint8_t>& rgb, int width, int height) {
    Image image(width, height);
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::uint8_t* out = image.data();
    const std::uint8_t* in = rgb.data();
    for (std::size_t i = 0; i < count; ++i, out += 4, in += 3) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
    }
    return image;
}

} // namespace

bool Picture::load(const std::string& path) {
    m_bitmap.reset();
    const std::string resolved = platform::fs::resolvePath(path);
    // With an error code passed in, exists reports a failed query as false instead of throwing.
    std::error_code missing;
    if (!std::filesystem::exists(resolved, missing)) {
        return false;
    }
    // The dot is not looked at: "photo.jpeg" gives "PEG", which matches no decoder. A shorter path
    // is taken whole, because size() - 3 would wrap round and substr would throw.
    std::string extension = resolved.size() >= 3 ? resolved.substr(resolved.size() - 3) : resolved;
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (extension == "BMP") {
        return loadBmp(resolved);
    }
    if (extension == "GIF") {
        return loadGif(resolved);
    }
    if (extension == "JPG") {
        return loadJpeg(resolved);
    }
    return false;
}

bool Picture::loadBmp(const std::string& path) {
    m_bitmap.reset();
    const std::optional<std::string> bytes = platform::fs::readFile(path);
    if (!bytes) {
        return false;
    }
    if (const std::optional<Dib> dib =
            readBmp(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size())) {
        m_bitmap = dibToBitmap(*dib);
    }
    return hasBitmap();
}

bool Picture::loadGif(const std::string& path) {
    m_bitmap.reset();
    std::string error = "No Error";
    std::vector<std::uint8_t> rgb;
    int width = 0;
    int height = 0;
    if (GIFRead(error, platform::fs::resolvePath(path), rgb, width, height) && width > 0 && height > 0) {
        m_bitmap = imageFromRgb(rgb, width, height);
    }
    return hasBitmap();
}

bool Picture::loadJpeg(const std::string& path) {
    m_bitmap.reset();
    std::vector<std::uint8_t> rgb;
    int width = 0;
    int height = 0;
    if (JpegFile::readFile(platform::fs::resolvePath(path), rgb, width, height) && width > 0 && height > 0) {
        m_bitmap = imageFromRgb(rgb, width, height);
    }
    return hasBitmap();
}
