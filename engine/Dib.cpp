/*
 * Reads BMP files into device-independent bitmaps, converts those to and from images, saves them
 * and paints images scaled. readBmp sends files with a 12-byte header to readCoreDib and the rest
 * to readDib. Both build one block in the same order: a 40-byte header, colour masks if there are
 * some, the colour table, then the pixels. colorTableSize, dibToBitmap and saveDibFile find their
 * way by that order, so the header fields must agree with what was copied behind them.
 */
#include "engine/Dib.h"

#include "platform/FileSystem.h"
#include "platform/WholeFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

using platform::gfx::Image;

namespace {

// Puts the bytes together low byte first, so the result depends neither on the machine's byte
// order nor on alignment. The caller must have checked that four bytes are there.
std::uint32_t read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void write32(std::uint8_t* p, std::uint32_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
    p[2] = static_cast<std::uint8_t>(value >> 16);
    p[3] = static_cast<std::uint8_t>(value >> 24);
}

std::uint16_t read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Decides whether 12 bytes of masks stand before the colour table. Reading, measuring and
// converting all ask here, so that they agree on where the table starts.
bool hasMasks(std::uint32_t compression, std::uint16_t bitCount) {
    return compression == Dib::compressionBitfields && (bitCount == 16 || bitCount == 32);
}

// A channel read through its mask and scaled to 8 bits.
struct Channel {
    // Finds the lowest set bit and the length of the run of ones from there: 0x7C00 gives shift 10
    // and bits 5. A zero mask has to leave early, as the first loop would find no bit to stop at;
    // bits then stays 0 and the channel reads as 0.
    explicit Channel(std::uint32_t mask) : mask(mask) {
        if (mask == 0) {
            return;
        }
        while (((mask >> shift) & 1) == 0) {
            ++shift;
        }
        while (shift + bits < 32 && ((mask >> (shift + bits)) & 1) != 0) {
            ++bits;
        }
    }
    // Scales with rounding, so the largest value gives exactly 255. Example with 5 bits: 16
    // becomes (16 * 255 + 15) / 31 = 132. The product is taken in 64 bits because a wide mask
    // would overflow 32, and a 32-bit mask gets its maximum written out because a shift by 32 is
    // undefined.
    std::uint8_t operator()(std::uint32_t pixel) const {
        if (bits == 0) {
            return 0;
        }
        const std::uint32_t value = (pixel & mask) >> shift;
        const std::uint32_t max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
        return static_cast<std::uint8_t>((static_cast<std::uint64_t>(value) * 255 + max / 2) / max);
    }
    std::uint32_t mask;
    int shift {0};
    int bits {0};
};

bool isRunLength(std::uint32_t compression, std::uint16_t bitCount) {
    return (compression == Dib::compressionRle8 && bitCount == 8) ||
           (compression == Dib::compressionRle4 && bitCount == 4);
}

// An OS/2 file: 16-bit width and height, no compression, bottom-up rows, 3-byte colour entries.
// Writers that leave unused entries out say so by where the pixels start.
std::optional<Dib> readCoreDib(const std::uint8_t* data, std::size_t size) {
    if (read16(data) != Dib::fileType) {
        return std::nullopt;
    }
    const std::uint8_t* info = data + Dib::fileHeaderSize;
    const std::uint32_t width = read16(info + 4);
    const std::uint32_t height = read16(info + 6);
    const std::uint16_t bitCount = read16(info + 10);
    if (width == 0 || height == 0 || static_cast<std::uint64_t>(width) * height > Dib::maxPixels) {
        return std::nullopt;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) {
        return std::nullopt;
    }
    const std::uint64_t tableOffset = Dib::fileHeaderSize + Dib::coreHeaderSize;
    const std::uint64_t pixelOffset = read32(data + 10);
    std::uint64_t colors = bitCount <= 8 ? 1u << bitCount : 0;
    // Pixels that start inside the full table mean a shorter one. Example: with 8 bits the table
    // starts at 26 and would end at 794; pixels at 74 leave (74 - 26) / 3 = 16 colours.
    if (pixelOffset != 0 && pixelOffset < tableOffset + 3 * colors) {
        colors = pixelOffset < tableOffset ? 0 : (pixelOffset - tableOffset) / 3;
        // A 40-byte header's count of 0 would mean the whole table.
        if (pixelOffset < tableOffset || (bitCount <= 8 && colors == 0)) {
            return std::nullopt;
        }
    }
    // The header is rebuilt in the 40-byte form. Bytes left at zero mean no compression, and the
    // positive height means bottom-up rows.
    std::vector<std::uint8_t> header(Dib::infoHeaderSize, 0);
    write32(header.data(), Dib::infoHeaderSize);
    write32(header.data() + 4, width);
    write32(header.data() + 8, height);
    header[12] = 1; // planes
    header[14] = static_cast<std::uint8_t>(bitCount);
    Dib dib(std::move(header));
    const std::uint64_t imageSize = dib.computedImageSize();
    const std::uint64_t pixelsAt = pixelOffset != 0 ? pixelOffset : tableOffset + 3 * colors;
    // The start is compared with size before it is subtracted, so the unsigned difference cannot
    // wrap.
    if (tableOffset + 3 * colors > size || pixelsAt > size || imageSize > size - pixelsAt) {
        return std::nullopt;
    }
    // The count is stored even when the table is full, so that colorTableSize measures exactly the
    // entries copied below.
    dib.setColorsUsed(static_cast<std::uint32_t>(colors));
    dib.setSizeImage(static_cast<std::uint32_t>(imageSize));
    std::vector<std::uint8_t>& block = dib.block();
    block.reserve(Dib::infoHeaderSize + 4 * colors + imageSize);
    for (std::uint64_t i = 0; i < colors; ++i) {
        const std::uint8_t* entry = data + tableOffset + 3 * i;
        block.insert(block.end(), {entry[0], entry[1], entry[2], 0});
    }
    block.insert(block.end(), data + pixelsAt, data + pixelsAt + imageSize);
    return dib;
}

// Plays an RLE8 or RLE4 stream onto a bottom-up picture. Every write is checked against the
// picture: runs stop at the row's end, a delta or a row beyond the picture writes nothing, and a
// stream cut short ends where its data does.
void playRuns(Image& image, const std::uint8_t* stream, std::size_t size, int bitCount,
              const std::uint8_t* table, std::uint64_t colors) {
    const auto width = static_cast<std::uint32_t>(image.width());
    const auto rows = static_cast<std::uint32_t>(image.height());
    const auto colourOf = [&](unsigned index) -> std::uint32_t {
        if (index >= colors) {
            return 0xFF000000;
        }
        const std::uint8_t* entry = table + 4 * index;
        return 0xFF000000 | static_cast<std::uint32_t>(entry[2]) << 16 |
               static_cast<std::uint32_t>(entry[1]) << 8 | entry[0];
    };
    // Colour 0 fills the picture first, because deltas, short lines and a stream cut short leave
    // pixels unwritten.
    const std::uint32_t background = colourOf(0);
    for (std::uint32_t y = 0; y < rows; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            image.setArgb(static_cast<int>(x), static_cast<int>(y), background);
        }
    }
    std::uint32_t x = 0;
    std::uint32_t row = 0; // from the bottom
    const auto put = [&](unsigned index) {
        if (x < width) {
            image.setArgb(static_cast<int>(x), static_cast<int>(rows - 1 - row), colourOf(index));
            ++x;
        }
    };
    // The i-th index of a run whose indices come from the byte (RLE4: high half first).
    const auto indexOf = [bitCount](std::uint8_t byte, unsigned i) -> unsigned {
        return bitCount == 8 ? byte : (i % 2 == 0 ? byte >> 4 : byte & 0x0F);
    };
    std::size_t at = 0;
    // at does not go past size anywhere in this loop, which keeps the unsigned size - at from
    // wrapping. Each code takes two bytes, so a single one left over ends the picture.
    while (row < rows && size - at >= 2) {
        const std::uint8_t count = stream[at];
        const std::uint8_t value = stream[at + 1];
        at += 2;
        if (count != 0) {
            for (unsigned i = 0; i < count && x < width; ++i) {
                put(indexOf(value, i));
            }
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            ++row;
            break;
        case 1: // end of bitmap
            return;
        case 2: // delta: right and up
            if (size - at < 2) {
                return;
            }
            // x stops at width, where put writes nothing until the next line starts. A row pushed
            // past the top ends the outer loop.
            x = std::min(x + stream[at], width);
            row += stream[at + 1];
            at += 2;
            break;
        default: { // absolute run of `value` indices, its bytes padded to a whole word
            // Example: 5 indices in RLE4 take (5 + 1) / 2 = 3 bytes, and one padding byte makes 4.
            const std::size_t bytes = bitCount == 8 ? value : (value + 1u) / 2;
            // Runs through all the indices even past the row's end, where put drops them; the
            // bytes must be stepped over in full or the next code would be read from the wrong
            // place.
            for (unsigned i = 0; i < value; ++i) {
                const std::size_t byte = at + (bitCount == 8 ? i : i / 2);
                if (byte >= size) {
                    return;
                }
                put(indexOf(stream[byte], i));
            }
            at += std::min(bytes + (bytes & 1), size - at);
            break;
        }
        }
    }
}

} // namespace

// A field beyond the block reads as 0, so an empty Dib has no width, height or header size and
// fails the checks of the functions that use it.
std::uint32_t Dib::field32(std::size_t offset) const {
    return offset + 4 <= m_block.size() ? read32(m_block.data() + offset) : 0;
}

std::uint16_t Dib::field16(std::size_t offset) const {
    return offset + 2 <= m_block.size()
               ? static_cast<std::uint16_t>(m_block[offset] | m_block[offset + 1] << 8)
               : 0;
}

void Dib::setField32(std::size_t offset, std::uint32_t value) {
    if (offset + 4 <= m_block.size()) {
        write32(m_block.data() + offset, value);
    }
}

// Counts the masks as well, so that the header size plus this is where the pixels start. Example:
// 8 bits with 16 colours used gives 64 bytes, and with a count of 0 the full 1024. A 32-bit
// picture with masks and no colours gives 12.
std::size_t Dib::colorTableSize() const {
    std::size_t size = hasMasks(compression(), bitCount()) ? 12 : 0;
    if (headerSize() == infoHeaderSize && colorsUsed() != 0) {
        return size + 4 * static_cast<std::size_t>(colorsUsed());
    }
    switch (bitCount()) {
    case 1:
        return size + 8;
    case 4:
        return size + 64;
    case 8:
        return size + 1024;
    default:
        return size;
    }
}

// Rows are padded to whole groups of 4 bytes. Example: 3 pixels of 24 bits are 72 bits, and (72 +
// 31) / 32 * 4 = 12 bytes. A negative width counts as 0.
std::uint64_t Dib::stride() const {
    return (static_cast<std::uint64_t>(bitCount()) * static_cast<std::uint32_t>(std::max(width(), 0)) + 31) /
           32 * 4;
}

// The height is widened first, because the lowest 32-bit value has no positive counterpart in 32
// bits.
std::uint64_t Dib::computedImageSize() const {
    const std::int64_t h = height();
    return stride() * static_cast<std::uint64_t>(h < 0 ? -h : h);
}

std::optional<Dib> readDib(const std::uint8_t* data, std::size_t size) {
    // Four bytes past the file header are enough to read the header's own length, which is then
    // checked against the rest of the data.
    if (data == nullptr || size < Dib::fileHeaderSize + 4) {
        return std::nullopt;
    }
    if ((data[0] | data[1] << 8) != Dib::fileType) {
        return std::nullopt;
    }
    const std::uint32_t pixelOffset = read32(data + 10);
    const std::uint8_t* info = data + Dib::fileHeaderSize;
    const std::uint32_t fileHeaderLength = read32(info);
    // Core headers (12 bytes) are refused; longer headers (52, 56, 108, 124) keep their first 40
    // bytes, and their colour masks when the pixels are bit fields.
    if (fileHeaderLength < Dib::infoHeaderSize || fileHeaderLength > size - Dib::fileHeaderSize) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> header(info, info + Dib::infoHeaderSize);
    // The length is rewritten because only 40 bytes are kept; the old value would make later
    // readers refuse the block.
    write32(header.data(), Dib::infoHeaderSize);
    Dib probe(header);
    const std::int64_t width = probe.width();
    const std::int64_t height = probe.height();
    const std::uint16_t bitCount = probe.bitCount();
    const std::uint32_t compression = probe.compression();
    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
    if (width <= 0 || rows == 0 || static_cast<std::uint64_t>(width) * rows > Dib::maxPixels) {
        return std::nullopt;
    }
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return std::nullopt;
    }
    const bool rle = isRunLength(compression, bitCount);
    if (compression != Dib::compressionRgb && !rle && !hasMasks(compression, bitCount)) {
        return std::nullopt;
    }
    if (rle && height < 0) {
        return std::nullopt;
    }

    // Colour count: the header's, else every colour an index can name; none above 8 bits.
    std::uint64_t colors = probe.colorsUsed();
    if (colors == 0 && bitCount <= 8) {
        colors = 1u << bitCount;
    }
    if (bitCount <= 8 && colors > (1u << bitCount)) {
        return std::nullopt;
    }
    const std::uint64_t maskBytes = hasMasks(compression, bitCount) ? 12 : 0;
    // Masks sit inside a longer header, or right after a 40-byte one.
    const std::uint64_t maskOffset = Dib::fileHeaderSize + Dib::infoHeaderSize;
    // Example with masks: after a 40-byte header they take bytes 54 to 65 and the table starts at
    // 66. In a 124-byte header they also start at 54, but inside it, so the table starts at 14 +
    // 124 = 138.
    const std::uint64_t tableOffset =
        Dib::fileHeaderSize + fileHeaderLength + (fileHeaderLength == Dib::infoHeaderSize ? maskBytes : 0);
    const std::uint64_t tableBytes = 4 * colors;
    if (tableOffset + tableBytes > size || maskOffset + maskBytes > size) {
        return std::nullopt;
    }
    // The length of a run-length stream does not follow from width and height, so it comes from
    // the header, and 0 there is refused.
    std::uint64_t imageSize = rle ? probe.sizeImage() : probe.computedImageSize();
    if (imageSize == 0) {
        return std::nullopt;
    }
    // An offset of 0 is taken to mean that the pixels follow the table directly.
    const std::uint64_t pixelsAt = pixelOffset != 0 ? pixelOffset : tableOffset + tableBytes;
    if (pixelsAt > size || imageSize > size - pixelsAt) {
        return std::nullopt;
    }

    // Both fields are written back so that they describe the block built below, also when the file
    // left them at 0.
    probe.setColorsUsed(static_cast<std::uint32_t>(colors));
    probe.setSizeImage(static_cast<std::uint32_t>(imageSize));
    std::vector<std::uint8_t> block = std::move(probe.block());
    block.reserve(Dib::infoHeaderSize + maskBytes + tableBytes + imageSize);
    block.insert(block.end(), data + maskOffset, data + maskOffset + maskBytes);
    block.insert(block.end(), data + tableOffset, data + tableOffset + tableBytes);
    block.insert(block.end(), data + pixelsAt, data + pixelsAt + imageSize);
    return Dib(std::move(block));
}

// The header length is read only once size shows that it is there; data too short for that goes to
// readDib, which refuses it.
std::optional<Dib> readBmp(const std::uint8_t* data, std::size_t size) {
    if (data != nullptr && size >= Dib::fileHeaderSize + Dib::coreHeaderSize &&
        read32(data + Dib::fileHeaderSize) == Dib::coreHeaderSize) {
        return readCoreDib(data, size);
    }
    return readDib(data, size);
}

// Goes through readDib rather than readBmp, so a file with a 12-byte header gives nullopt.
std::optional<Dib> readDibFile(const std::string& path) {
    const std::optional<std::string> bytes = platform::fs::readFile(platform::fs::resolvePath(path));
    if (!bytes) {
        return std::nullopt;
    }
    return readDib(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
}

// Returns 0 on success and -1 on failure. Opening the file empties an existing one, so the checks
// on the block come first and a refused Dib leaves the old file as it was.
int saveDibFile(const Dib* dib, const std::string& path) {
    if (dib == nullptr || dib->block().size() < Dib::infoHeaderSize ||
        dib->headerSize() != Dib::infoHeaderSize) {
        return -1;
    }
    // The size field is set on a copy, as the caller's Dib is const.
    Dib copy = *dib;
    const bool rle = copy.compression() == Dib::compressionRle8 || copy.compression() == Dib::compressionRle4;
    const std::uint64_t imageSize = rle ? copy.sizeImage() : copy.computedImageSize();
    const std::uint64_t tableSize = copy.colorTableSize();
    if (Dib::infoHeaderSize + tableSize + imageSize > copy.block().size() || imageSize > 0xFFFFFFFFu - 1024) {
        return -1;
    }
    copy.setSizeImage(static_cast<std::uint32_t>(imageSize));
    std::uint8_t fileHeader[Dib::fileHeaderSize] = {'B', 'M'};
    const std::uint32_t headers = Dib::fileHeaderSize + Dib::infoHeaderSize;
    // Example: a 2 by 2 picture of 24 bits has rows of 8 bytes, so its pixels start at 54 and the
    // file is 54 + 16 = 70 bytes long.
    write32(fileHeader + 2, static_cast<std::uint32_t>(headers + tableSize + imageSize));
    write32(fileHeader + 10, static_cast<std::uint32_t>(headers + tableSize));
    std::ofstream file(platform::fs::resolvePath(path), std::ios::binary | std::ios::trunc);
    if (!file) {
        return -1;
    }
    file.write(reinterpret_cast<const char*>(fileHeader), sizeof fileHeader);
    file.write(reinterpret_cast<const char*>(copy.block().data()),
               static_cast<std::streamsize>(Dib::infoHeaderSize + tableSize + imageSize));
    return file.good() ? 0 : -1;
}

// Repeats the checks of the readers, because a Dib can be built straight from a block or have its
// fields changed afterwards.
std::optional<Image> dibToBitmap(const Dib& dib) {
    const std::vector<std::uint8_t>& block = dib.block();
    const std::int64_t width = dib.width();
    const std::int64_t height = dib.height();
    const std::uint16_t bitCount = dib.bitCount();
    const std::uint32_t compression = dib.compression();
    const bool rle = isRunLength(compression, bitCount);
    if (dib.headerSize() != Dib::infoHeaderSize || width <= 0 || height == 0 ||
        (compression != Dib::compressionRgb && !rle && !hasMasks(compression, bitCount)) ||
        (rle && height < 0)) {
        return std::nullopt;
    }
    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
    const std::uint64_t tableSize = dib.colorTableSize();
    const std::uint64_t stride = dib.stride();
    const std::uint64_t pixelBytes = rle ? dib.sizeImage() : stride * rows;
    if (static_cast<std::uint64_t>(width) * rows > Dib::maxPixels ||
        Dib::infoHeaderSize + tableSize + pixelBytes > block.size()) {
        return std::nullopt;
    }
    const std::uint8_t* masks = block.data() + Dib::infoHeaderSize;
    const std::uint64_t maskBytes = hasMasks(compression, bitCount) ? 12 : 0;
    const std::uint8_t* table = masks + maskBytes;
    const std::uint64_t colors = (tableSize - maskBytes) / 4;
    const std::uint8_t* pixels = block.data() + Dib::infoHeaderSize + tableSize;

    // Without masks, 16-bit pixels hold five bits for each channel and 32-bit pixels hold eight.
    std::uint32_t redMask = 0x7C00, greenMask = 0x03E0, blueMask = 0x001F;
    if (bitCount == 32) {
        redMask = 0xFF0000;
        greenMask = 0x00FF00;
        blueMask = 0x0000FF;
    }
    if (maskBytes != 0) {
        redMask = read32(masks);
        greenMask = read32(masks + 4);
        blueMask = read32(masks + 8);
    }
    const Channel red(redMask), green(greenMask), blue(blueMask);

    Image image(static_cast<int>(width), static_cast<int>(rows));
    if (rle) {
        playRuns(image, pixels, static_cast<std::size_t>(pixelBytes), bitCount, table, colors);
        return image;
    }
    for (std::uint64_t row = 0; row < rows; ++row) {
        const std::uint8_t* source = pixels + row * stride;
        // A positive height means the first stored row is the bottom one: with 10 rows, row 0 goes
        // to y 9. A negative height keeps the order.
        const int y = static_cast<int>(height > 0 ? rows - 1 - row : row);
        std::uint8_t* out = image.pixel(0, y);
        if (bitCount == 24) {
            // The usual layout gets a loop of its own rather than the switch for every pixel.
            for (std::int64_t x = 0; x < width; ++x, out += 4, source += 3) {
                out[0] = source[2];
                out[1] = source[1];
                out[2] = source[0];
            }
            continue;
        }
        for (std::int64_t x = 0; x < width; ++x, out += 4) {
            switch (bitCount) {
            case 1:
            case 4:
            case 8: {
                const std::uint64_t bit = static_cast<std::uint64_t>(x) * bitCount;
                // The leftmost pixel sits in the highest bits of a byte. Example with 4 bits: x 2
                // starts at bit 8 and is shifted down by 4, x 3 starts at bit 12 and is shifted by
                // 0, both in byte 1.
                const unsigned index = (source[bit / 8] >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
                // An index beyond the table leaves the pixel as the new image had it.
                if (index < colors) {
                    out[0] = table[index * 4 + 2];
                    out[1] = table[index * 4 + 1];
                    out[2] = table[index * 4];
                }
                break;
            }
            case 16: {
                const std::uint32_t pixel = source[x * 2] | source[x * 2 + 1] << 8;
                out[0] = red(pixel);
                out[1] = green(pixel);
                out[2] = blue(pixel);
                break;
            }
            case 24:
                out[0] = source[x * 3 + 2];
                out[1] = source[x * 3 + 1];
                out[2] = source[x * 3];
                break;
            case 32: {
                const std::uint32_t pixel = read32(source + x * 4);
                out[0] = red(pixel);
                out[1] = green(pixel);
                out[2] = blue(pixel);
                break;
            }
            default:
                return std::nullopt;
            }
        }
    }
    return image;
}

// The result has 24 bits per pixel and no colour table, so the fourth byte of each pixel is lost.
Dib bitmapToDib(const Image& bitmap) {
    std::vector<std::uint8_t> block(Dib::infoHeaderSize, 0);
    write32(block.data(), Dib::infoHeaderSize);
    write32(block.data() + 4, static_cast<std::uint32_t>(bitmap.width()));
    write32(block.data() + 8, static_cast<std::uint32_t>(bitmap.height()));
    block[12] = 1;  // planes
    block[14] = 24; // bits per pixel
    // The Dib is made from the header alone first, because stride and computedImageSize read their
    // values from it. The resize below then adds the pixels, with zeros in the row padding.
    Dib dib(std::move(block));
    const std::uint64_t stride = dib.stride();
    dib.setSizeImage(static_cast<std::uint32_t>(dib.computedImageSize()));
    dib.block().resize(Dib::infoHeaderSize + dib.computedImageSize(), 0);
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* row = dib.block().data() + Dib::infoHeaderSize +
                            static_cast<std::uint64_t>(bitmap.height() - 1 - y) * stride;
        for (int x = 0; x < bitmap.width(); ++x) {
            const std::uint8_t* p = bitmap.pixel(x, y);
            row[x * 3] = p[2];
            row[x * 3 + 1] = p[1];
            row[x * 3 + 2] = p[0];
        }
    }
    return dib;
}

// Picks one source pixel for each target pixel, without blending. A rectangle with no width or
// height returns false; one that lies wholly outside the target returns true and paints nothing.
bool paintDib(Image& target, const DibRect& destination, const Image& bitmap, const DibRect& source) {
    if (destination.width() <= 0 || destination.height() <= 0 || source.width() <= 0 ||
        source.height() <= 0) {
        return false;
    }
    const int x0 = std::max(destination.left, 0);
    const int x1 = std::min(destination.right, target.width());
    const int y0 = std::max(destination.top, 0);
    const int y1 = std::min(destination.bottom, target.height());
    for (int y = y0; y < y1; ++y) {
        // Measured from the unclipped rectangle, so cutting it off at the target's border does not
        // shift the picture. Example: with top -10, height 20 and a source height of 40 from 0,
        // target row 0 shows source row 10 * 40 / 20 = 20.
        const std::int64_t sy = source.top + static_cast<std::int64_t>(y - destination.top) *
                                                 source.height() / destination.height();
        if (sy < 0 || sy >= bitmap.height()) {
            continue;
        }
        for (int x = x0; x < x1; ++x) {
            const std::int64_t sx = source.left + static_cast<std::int64_t>(x - destination.left) *
                                                      source.width() / destination.width();
            // Target pixels whose source falls outside the bitmap keep their old value.
            if (sx >= 0 && sx < bitmap.width()) {
                std::memcpy(target.pixel(x, y), bitmap.pixel(static_cast<int>(sx), static_cast<int>(sy)), 4);
            }
        }
    }
    return true;
}
