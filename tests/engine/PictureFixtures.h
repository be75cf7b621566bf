/*
 * Builds complete GIF, BMP and JPEG files in memory as byte vectors, so a caller can fix the exact
 * pixels and header fields a reader will see. The GIF and BMP writers put their numbers out
 * through put16 and put32; gifFile joins a header and an image block whose pixels lzwImageData
 * compresses, and coreBmpFile takes its pixel rows from bmpFile. JPEG data comes from libjpeg.
 * Nothing is kept between calls. Sizes are not checked against the data, so pixel and index
 * vectors must hold at least width times height entries.
 */
#pragma once
// Small generators of picture files for the tests and benchmarks: a GIF writer with a real LZW
// encoder (code growth, table resets, optional interlace), BMP files of every layout the reader
// takes (run-length streams as given, OS/2 core headers), and JPEG files through libjpeg.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as GIF and BMP both require: 0x1234 becomes 34 12. Bits above the sixteenth are
// dropped.
inline void put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void put32(Bytes& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The LZW data of a GIF image: code size byte, sub-blocks, zero block.
inline Bytes lzwImageData(const std::vector<std::uint8_t>& indices, int minCodeSize) {
    // The codes below clear stand for the colour indices themselves, so each index must be less
    // than clear. Clear + 1 ends the data and clear + 2 is the first free table code. With
    // minCodeSize 2 these are 4, 5 and 6, and codes start 3 bits wide.
    const int clear = 1 << minCodeSize;
    int codeSize = minCodeSize + 1;
    int next = clear + 2;
    // Maps a known string's code and the index that follows it to the code of the longer string.
    std::map<std::pair<int, int>, int> table;
    Bytes packed;
    std::uint32_t bits = 0;
    int bitCount = 0;
    auto emit = [&](int code) {
        // Codes are packed from the lowest bit up. At most 7 bits wait from earlier calls and a
        // code has at most 12, so 32 bits are enough.
        bits |= static_cast<std::uint32_t>(code) << bitCount;
        bitCount += codeSize;
        while (bitCount >= 8) {
            packed.push_back(static_cast<std::uint8_t>(bits));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    auto afterEmit = [&] {
        // Runs after a code is sent but before the new entry is added, because a decoder's table
        // is one entry behind this one. With minCodeSize 2, next is 6, 7 and 8 after the first
        // three codes, so the fourth is the first to take 4 bits. Growing any earlier would put
        // the reader out of step. GIF codes never exceed 12 bits.
        if (next >= (1 << codeSize) && codeSize < 12) {
            ++codeSize;
        }
    };
    emit(clear);
    if (!indices.empty()) {
        int prefix = indices[0];
        for (std::size_t i = 1; i < indices.size(); ++i) {
            const auto found = table.find({prefix, indices[i]});
            if (found != table.end()) {
                // The string is already in the table, so it keeps growing and nothing is sent yet.
                prefix = found->second;
                continue;
            }
            emit(prefix);
            afterEmit();
            table[{prefix, indices[i]}] = next++;
            // Starts afresh before the 12-bit codes run out. The clear code must go out at the old
            // width, which the decoder still uses, and only then does the width drop back. The
            // index in hand is not lost: it becomes the prefix of the first string after the
            // reset.
            if (next >= 4095) {
                emit(clear);
                table.clear();
                codeSize = minCodeSize + 1;
                next = clear + 2;
            }
            prefix = indices[i];
        }
        // The loop sends a string only when the next index breaks it, so the last one is still
        // pending here. The width check is needed again, because the end code that follows must
        // have the width the decoder expects.
        emit(prefix);
        afterEmit();
    }
    emit(clear + 1);
    // Sends the last partial byte, its unused high bits zero.
    if (bitCount > 0) {
        packed.push_back(static_cast<std::uint8_t>(bits));
    }
    Bytes out {static_cast<std::uint8_t>(minCodeSize)};
    // A sub-block's length is a single byte, hence the limit of 255: 600 packed bytes become
    // blocks of 255, 255 and 90. The zero length after the loop marks the end.
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, packed.size() - at);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), packed.begin() + static_cast<long>(at),
                   packed.begin() + static_cast<long>(at + n));
    }
    out.push_back(0);
    return out;
}

struct GifImage {
    int width {0};
    int height {0};
    std::vector<std::uint8_t> indices;  // row by row, top first
    // Needed even when the map is written in the file header, since its size also sets the LZW
    // code size.
    std::vector<std::uint32_t> palette; // 0xRRGGBB, a power of two entries from 2 to 256
    bool interlaced {false};
    bool localMap {false};
};

// Smallest number of bits, at least 1, that can index the given entries: 2 gives 1, 4 gives 2, 256
// gives 8. GIF stores this less one, and a reader then expects exactly 2 to that power entries.
// putMap adds no padding, so other palette sizes would shift all that follows.
inline int mapBits(std::size_t entries) {
    int bits = 1;
    while ((1u << bits) < entries) {
        ++bits;
    }
    return bits;
}

inline void putMap(Bytes& out, const std::vector<std::uint32_t>& palette) {
    for (std::uint32_t rgb : palette) {
        out.push_back(static_cast<std::uint8_t>(rgb >> 16));
        out.push_back(static_cast<std::uint8_t>(rgb >> 8));
        out.push_back(static_cast<std::uint8_t>(rgb));
    }
}

// A null globalMap leaves the map flag clear and writes no colours; the image must then bring its
// own map. At least three characters of version are read.
inline Bytes gifHeader(int width, int height, const std::vector<std::uint32_t>* globalMap,
                       std::uint8_t aspect = 0, const char* version = "89a") {
    Bytes out {'G', 'I', 'F'};
    for (int i = 0; i < 3; ++i) {
        out.push_back(static_cast<std::uint8_t>(version[i]));
    }
    put16(out, static_cast<unsigned>(width));
    put16(out, static_cast<unsigned>(height));
    const int bits = globalMap != nullptr ? mapBits(globalMap->size()) : 1;
    // The top bit announces the map and the low three bits hold its size: 4 colours give 0x81.
    out.push_back(static_cast<std::uint8_t>(globalMap != nullptr ? 0x80 | (bits - 1) : 0));
    out.push_back(0);
    out.push_back(aspect);
    if (globalMap != nullptr) {
        putMap(out, *globalMap);
    }
    return out;
}

inline Bytes gifImageBlock(const GifImage& image) {
    Bytes out {','};
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<unsigned>(image.width));
    put16(out, static_cast<unsigned>(image.height));
    const int bits = mapBits(image.palette.size());
    out.push_back(
        static_cast<std::uint8_t>((image.localMap ? 0x80 | (bits - 1) : 0) | (image.interlaced ? 0x40 : 0)));
    if (image.localMap) {
        putMap(out, image.palette);
    }
    // Interlaced files store the rows in four passes: for a height of 8 the order is 0, 4, 2, 6,
    // 1, 3, 5, 7. The rows are rearranged before compression, as LZW strings run on across row
    // ends.
    std::vector<std::uint8_t> order;
    if (image.interlaced) {
        const int start[4] = {0, 4, 2, 1};
        const int step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (int y = start[pass]; y < image.height; y += step[pass]) {
                order.insert(order.end(), image.indices.begin() + y * image.width,
                             image.indices.begin() + (y + 1) * image.width);
            }
        }
    } else {
        order = image.indices;
    }
    // GIF does not allow a code size below 2, so two-colour images use 2 although their map needs
    // only 1 bit.
    const Bytes data = lzwImageData(order, std::max(2, bits));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// The palette goes into exactly one place, the header or the image block, depending on localMap.
inline Bytes gifFile(const GifImage& image, std::uint8_t aspect = 0) {
    Bytes out = gifHeader(image.width, image.height, image.localMap ? nullptr : &image.palette, aspect);
    const Bytes block = gifImageBlock(image);
    out.insert(out.end(), block.begin(), block.end());
    out.push_back(';');
    return out;
}

struct BmpLayout {
    int bitCount {24};
    // Goes into the header unchanged; bmpFile never compresses the pixels, so the value has to
    // agree with bitCount and masks.
    std::uint32_t compression {0};
    // Above 40 the masks become part of the header, which needs at least 52 bytes to hold three of
    // them; at 40 they follow it.
    std::uint32_t headerSize {40};
    bool topDown {false};
    std::vector<std::uint32_t> palette; // 0xRRGGBB
    std::vector<std::uint32_t> masks;   // red, green, blue for bit fields
    // Written as given, whatever the palette's length; in a BMP, 0 means the full number of
    // colours for the bit depth.
    std::uint32_t colorsUsed {0};
};

// A BMP of the given pixels (0xRRGGBB, top row first); paletted layouts take the palette index
// of each pixel's colour.
inline Bytes bmpFile(const BmpLayout& layout, int width, int height,
                     const std::vector<std::uint32_t>& pixels) {
    // Rows are padded to whole groups of 4 bytes: 3 pixels of 24 bits take 9 bytes and give a
    // stride of 12.
    const std::uint32_t stride = (static_cast<std::uint32_t>(layout.bitCount * width) + 31) / 32 * 4;
    Bytes rows(stride * static_cast<std::uint32_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        // BMP rows normally run from the bottom up, so the top row goes last unless the layout is
        // top-down.
        const int fileRow = layout.topDown ? y : height - 1 - y;
        std::uint8_t* row = rows.data() + static_cast<std::size_t>(fileRow) * stride;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb = pixels[static_cast<std::size_t>(y * width + x)];
            const std::uint32_t r = rgb >> 16 & 255, g = rgb >> 8 & 255, b = rgb & 255;
            switch (layout.bitCount) {
            case 1:
            case 4:
            case 8: {
                std::uint32_t index = 0;
                // Takes the first matching entry. Each pixel's colour must be in the palette,
                // because a failed search ends with an index one past the last entry.
                while (index < layout.palette.size() && layout.palette[index] != rgb) {
                    ++index;
                }
                const int bit = x * layout.bitCount;
                // The leftmost pixel takes the highest bits. At 4 bits, x = 2 goes to the high
                // half of byte 1 and x = 3 to the low half. Combining with OR relies on rows
                // starting out as zeros.
                row[bit / 8] |= static_cast<std::uint8_t>(index << (8 - layout.bitCount - bit % 8));
                break;
            }
            case 16: {
                // The green mask alone decides between 5-6-5 and 5-5-5. For 0xFF8040 the results
                // are 0xFC08 and 0x7E08.
                const bool is565 = !layout.masks.empty() && layout.masks[1] == 0x07E0;
                const std::uint32_t v =
                    is565 ? (r >> 3) << 11 | (g >> 2) << 5 | b >> 3 : (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
                row[x * 2] = static_cast<std::uint8_t>(v);
                row[x * 2 + 1] = static_cast<std::uint8_t>(v >> 8);
                break;
            }
            case 24:
                row[x * 3] = static_cast<std::uint8_t>(b);
                row[x * 3 + 1] = static_cast<std::uint8_t>(g);
                row[x * 3 + 2] = static_cast<std::uint8_t>(r);
                break;
            case 32: {
                // Layouts with masks use 0xBBGGRR00 (blue high) to show the masks are read.
                const std::uint32_t v = layout.masks.empty() ? rgb : (b << 24 | g << 16 | r << 8);
                row[x * 4] = static_cast<std::uint8_t>(v);
                row[x * 4 + 1] = static_cast<std::uint8_t>(v >> 8);
                row[x * 4 + 2] = static_cast<std::uint8_t>(v >> 16);
                row[x * 4 + 3] = static_cast<std::uint8_t>(v >> 24);
                break;
            }
            }
        }
    }
    Bytes header;
    put32(header, layout.headerSize);
    put32(header, static_cast<std::uint32_t>(width));
    // A negative height is how a BMP says that its rows run from the top down.
    put32(header, static_cast<std::uint32_t>(layout.topDown ? -height : height));
    put16(header, 1);
    put16(header, static_cast<unsigned>(layout.bitCount));
    put32(header, layout.compression);
    put32(header, 0); // image size left for the reader to compute
    put32(header, 2835);
    put32(header, 2835);
    put32(header, layout.colorsUsed);
    put32(header, 0);
    Bytes masks;
    for (std::uint32_t m : layout.masks) {
        put32(masks, m);
    }
    if (layout.headerSize > 40) {
        header.insert(header.end(), masks.begin(), masks.end());
        // Emptied so that the masks are neither written nor counted a second time after the
        // header. The resize then fills the longer header's remaining fields with zeros.
        masks.clear();
        header.resize(layout.headerSize, 0);
    }
    Bytes table;
    for (std::uint32_t rgb : layout.palette) {
        table.push_back(static_cast<std::uint8_t>(rgb));
        table.push_back(static_cast<std::uint8_t>(rgb >> 8));
        table.push_back(static_cast<std::uint8_t>(rgb >> 16));
        table.push_back(0);
    }
    // Counts everything before the pixels, including the 14-byte file header: 54 for plain 24
    // bits, 66 with three masks after the header, 1078 with 256 colours.
    const std::uint32_t offset = static_cast<std::uint32_t>(14 + header.size() + masks.size() + table.size());
    Bytes out {'B', 'M'};
    put32(out, offset + static_cast<std::uint32_t>(rows.size()));
    put32(out, 0);
    put32(out, offset);
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), masks.begin(), masks.end());
    out.insert(out.end(), table.begin(), table.end());
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

// A BMP whose pixels are an RLE8 (bitCount 8) or RLE4 (bitCount 4) stream, written as given;
// the header's image size is the stream's length unless sizeImage says otherwise.
inline Bytes rleBmpFile(int bitCount, int width, int height, const std::vector<std::uint32_t>& palette,
                        const Bytes& stream, std::uint32_t sizeImage = 0xFFFFFFFF) {
    Bytes header;
    put32(header, 40);
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    put16(header, 1);
    put16(header, static_cast<unsigned>(bitCount));
    // The standard BMP compression codes: 1 for RLE8, 2 for RLE4.
    put32(header, bitCount == 8 ? 1 : 2);
    // 0xFFFFFFFF is the marker for "not given", so that value itself cannot be put into the
    // header. The file size below uses the real stream length in either case.
    put32(header, sizeImage == 0xFFFFFFFF ? static_cast<std::uint32_t>(stream.size()) : sizeImage);
    put32(header, 2835);
    put32(header, 2835);
    put32(header, static_cast<std::uint32_t>(palette.size()));
    put32(header, 0);
    const auto offset = static_cast<std::uint32_t>(14 + header.size() + 4 * palette.size());
    Bytes out {'B', 'M'};
    put32(out, offset + static_cast<std::uint32_t>(stream.size()));
    put32(out, 0);
    put32(out, offset);
    out.insert(out.end(), header.begin(), header.end());
    for (std::uint32_t rgb : palette) {
        out.insert(out.end(), {static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8),
                               static_cast<std::uint8_t>(rgb >> 16), 0});
    }
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

// An OS/2 BMP of the given pixels (0xRRGGBB, top row first): a 12-byte core header with 16-bit
// width and height, and 3-byte colour entries (the whole palette given, none for 24 bits).
inline Bytes coreBmpFile(int bitCount, int width, int height, const std::vector<std::uint32_t>& palette,
                         const std::vector<std::uint32_t>& pixels) {
    const std::vector<std::uint32_t> table = bitCount == 24 ? std::vector<std::uint32_t> {} : palette;
    // Core files pad and order their rows as bmpFile does, so a bottom-up Windows file is built
    // first and only its rows are kept.
    const Bytes windows = bmpFile({bitCount, 0, 40, false, table, {}, 0}, width, height, pixels);
    // Where the rows start in the Windows file, and where they will start here: with two colours
    // these are 62 and 32.
    const std::size_t rowsAt = 14 + 40 + 4 * table.size();
    const auto offset = static_cast<std::uint32_t>(14 + 12 + 3 * table.size());
    Bytes out {'B', 'M'};
    put32(out, offset + static_cast<std::uint32_t>(windows.size() - rowsAt));
    put32(out, 0);
    put32(out, offset);
    put32(out, 12);
    // The core header has only 16 bits for each dimension, so larger values would be cut.
    put16(out, static_cast<unsigned>(width));
    put16(out, static_cast<unsigned>(height));
    put16(out, 1);
    put16(out, static_cast<unsigned>(bitCount));
    for (std::uint32_t rgb : table) {
        out.insert(out.end(), {static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8),
                               static_cast<std::uint8_t>(rgb >> 16)});
    }
    out.insert(out.end(), windows.begin() + static_cast<long>(rowsAt), windows.end());
    return out;
}

// A baseline JPEG of RGB pixels (0xRRGGBB, top row first) at quality 100.
inline Bytes jpegFile(int width, int height, const std::vector<std::uint32_t>& pixels) {
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    // The error handler must be set before jpeg_create_compress, which may already report through
    // it. The standard handler ends the process on a fatal error, so there is no failure result to
    // check.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer makes libjpeg allocate the memory and enlarge it as needed.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Chooses its settings from in_color_space, so that has to be set first; the quality call then
    // adjusts these defaults.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and selects the source
    // row.
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb =
                pixels[info.next_scanline * static_cast<unsigned>(width) + static_cast<unsigned>(x)];
            row[static_cast<std::size_t>(x) * 3] = static_cast<std::uint8_t>(rgb >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<std::uint8_t>(rgb >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<std::uint8_t>(rgb);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Flushes the remaining data and sets buffer and size to their final values, so the copy must
    // wait until after it.
    jpeg_finish_compress(&info);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    // Destroying the compressor does not release the output memory; it belongs to the caller.
    std::free(buffer);
    return out;
}

} // namespace fixtures
