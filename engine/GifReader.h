#pragma once
// Decodes the first image of a GIF file (87a or 89a) into 24-bit RGB pixels, top row first, and
// reports failures as a text. The LZW decoder copies each code's string from where it was last
// written and walks the prefix table only for strings a corrupt stream has made unstable.

#include "engine/PictureLimits.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class GifReader {
public:
    // Images above this many pixels are refused before anything is allocated, and so are images
    // larger than their LZW data can fill (see lzwReach).
    static constexpr std::uint64_t maxPixels = maxPicturePixels;
    static constexpr int maxLzwBits = 12;
    static constexpr int lzwTableSize = 1 << maxLzwBits;

    // The file's bytes, path only for the error texts. On success the buffer holds width ×
    // height × 3 bytes (red, green, blue) and width and height are written; on failure false with
    // the error text set. A warning may replace the error text on success.
    bool read(const std::uint8_t* data, std::size_t size, const std::string& path, std::string& errorText,
              std::vector<std::uint8_t>& pixels, int& width, int& height);

private:
    using ColorMap = std::array<std::array<std::uint8_t, 3>, 256>;

    bool readBytes(std::uint8_t* out, std::size_t count);
    bool readByte(std::uint8_t& out) { return readBytes(&out, 1); }
    bool readGifColorMap(int count, ColorMap& map);
    // The next sub-block into out (up to 255 bytes): its length, or -1 at the end of the data.
    int readGifDataBlock(std::uint8_t* out);
    bool skipGifExtension();
    // How many pixels the LZW data at the read position can yield at most: one string per code,
    // no string longer than the walk stack, and no code shorter than the initial code size + 1
    // bits. None when the code-size byte is missing or invalid, which fails the decode anyway.
    std::optional<std::uint64_t> lzwReach() const;
    void startGifCode();
    // The next code, refilling the bit buffer from the sub-blocks; -1 when no more come.
    int getGifCode(int codeSize);
    void resetLzwTable(int clearCode);
    // Strings are copied 32 bytes at a time, so the output buffer has this many bytes spare.
    static constexpr std::size_t outSlack = 32;
    // Decodes pixelCount pixels into out in stream order (rows as the file sends them); the
    // bytes not reached stay black.
    bool readGifImage(std::uint8_t* out, std::size_t pixelCount, const ColorMap& map);

    const std::uint8_t* m_data {nullptr};
    std::size_t m_size {0};
    std::size_t m_position {0};

    ColorMap m_globalMap {};

    // Bit reader over the sub-blocks: two bytes carried over, up to 255 read, slack behind.
    std::array<std::uint8_t, 2 + 255 + 8> m_block {};
    int m_currentBit {0};
    int m_lastBit {0};
    int m_lastByte {2};
    bool m_done {false};
    bool m_ended {false};
    bool m_zeroBlock {false};

    // The LZW table as prefix code and last index of each string. Strings that stay as they are
    // until the next clear code (all of them in a sound file) also keep where their colours were
    // written, their length in bytes (0 for the others) and their first index; the entry after
    // the last defined one holds the string the next code will define, if that is stable.
    std::array<std::uint16_t, lzwTableSize> m_prefix {};
    std::array<std::uint8_t, lzwTableSize> m_suffix {};
    std::array<const std::uint8_t*, lzwTableSize + 1> m_stringAt {};
    std::array<std::uint16_t, lzwTableSize + 1> m_stringBytes {};
    std::array<std::uint8_t, lzwTableSize + 1> m_stringFirst {};
    // The colours of the image's map, four bytes each, where the single-index strings copy from;
    // entry 256 (black) stands for the values above 255 a corrupt stream can yield.
    std::array<std::uint8_t, 257 * 4 + outSlack> m_colors {};
    // Walking the prefix table leaves a string here, last index first.
    std::array<std::uint16_t, lzwTableSize * 2> m_stack {};
};

// Reads the file at path; on failure no pixels and the error text set ("No Name Given" for an
// empty path, "Cant open GIF :\n" + path when it cannot be opened, or the reader's text).
bool GIFRead(std::string& errorText, const std::string& path, std::vector<std::uint8_t>& pixels, int& width,
             int& height);
