#pragma once
// Packed device-independent bitmaps: a 40-byte info header, its colour table and the pixel rows
// (each padded to 4 bytes, bottom-up unless the height is negative) in one block; reading and
// writing .BMP files and converting to and from images.

#include "engine/PictureLimits.h"

#include "platform/gfx/Image.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Dib {
public:
    static constexpr std::uint32_t infoHeaderSize = 40;
    static constexpr std::uint32_t coreHeaderSize = 12;
    static constexpr std::uint32_t fileHeaderSize = 14;
    static constexpr std::uint16_t fileType = 0x4D42; // "BM"
    static constexpr std::uint32_t compressionRgb = 0;
    static constexpr std::uint32_t compressionRle8 = 1;
    static constexpr std::uint32_t compressionRle4 = 2;
    static constexpr std::uint32_t compressionBitfields = 3;
    // Bitmaps above this many pixels are refused before anything is allocated.
    static constexpr std::uint64_t maxPixels = maxPicturePixels;

    explicit Dib(std::vector<std::uint8_t> block) : m_block(std::move(block)) {}

    const std::vector<std::uint8_t>& block() const { return m_block; }
    std::vector<std::uint8_t>& block() { return m_block; }

    // Header fields; 0 when the block is too short to hold them.
    std::uint32_t headerSize() const { return field32(0); }
    std::int32_t width() const { return static_cast<std::int32_t>(field32(4)); }
    std::int32_t height() const { return static_cast<std::int32_t>(field32(8)); }
    std::uint16_t bitCount() const { return field16(14); }
    std::uint32_t compression() const { return field32(16); }
    std::uint32_t sizeImage() const { return field32(20); }
    std::uint32_t colorsUsed() const { return field32(32); }
    void setSizeImage(std::uint32_t size) { setField32(20, size); }
    void setColorsUsed(std::uint32_t count) { setField32(32, count); }

    // Bytes between the header and the pixels: the colour masks of a bit-field DIB and 4 bytes
    // per colour (the used-colour count, else by bit count: 1 → 2, 4 → 16, 8 → 256, others 0).
    std::size_t colorTableSize() const;
    // One padded row, and all rows, as the pixels of an uncompressed DIB take them.
    std::uint64_t stride() const;
    std::uint64_t computedImageSize() const;

    std::uint32_t field32(std::size_t offset) const;
    std::uint16_t field16(std::size_t offset) const;
    void setField32(std::size_t offset, std::uint32_t value);

private:
    std::vector<std::uint8_t> m_block;
};

struct DibRect {
    int left {0};
    int top {0};
    int right {0};
    int bottom {0};
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// The DIB of a .BMP file's bytes; none when the bytes are not a BMP this reader takes (12-byte core
// headers are refused) or when a count or size from the file reaches past its end.
std::optional<Dib> readDib(const std::uint8_t* data, std::size_t size);
std::optional<Dib> readDibFile(const std::string& path);
// What readDib takes, and OS/2 files too: their 12-byte core header and 3-byte colour entries
// become a 40-byte header and 4-byte entries. For loading pictures, as a general BMP loader does.
std::optional<Dib> readBmp(const std::uint8_t* data, std::size_t size);
// 0, or -1 when the DIB's header is not 40 bytes, its block is shorter than its header says, or
// the file cannot be written.
[[nodiscard]] int saveDibFile(const Dib* dib, const std::string& path);
// The image of a DIB, RLE8 and RLE4 included; none for broken blocks. Pixels a run-length stream
// never reaches (after an end of line, a delta or the end of the bitmap) keep colour 0, as in a
// freshly made DIB section.
std::optional<platform::gfx::Image> dibToBitmap(const Dib& dib);
// A 24-bit bottom-up DIB of the image.
Dib bitmapToDib(const platform::gfx::Image& bitmap);
// Copies the source rectangle of the bitmap onto the destination rectangle of the target, scaled
// by nearest pixel when the sizes differ; parts outside either image are left out. False when
// either rectangle is empty.
bool paintDib(platform::gfx::Image& target, const DibRect& destination, const platform::gfx::Image& bitmap,
              const DibRect& source);
