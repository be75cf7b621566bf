#pragma once
// Decodes the first image of a GIF file (87a or 89a) into 24-bit RGB pixels, top row first, and
// reports failures as a text. A classic LZW decoder whose state lives in one reader object.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class GifReader {
public:
    // Images above this many pixels are refused before anything is allocated.
    static constexpr std::uint64_t maxPixels = 1u << 26;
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
    void startGifCode();
    int getGifCode(int codeSize);
    void resetLzwTable();
    void startLzw(int initialCodeSize);
    int readLzwByte();
    bool readGifImage(std::uint8_t* pixels, int width, int height, const ColorMap& map, bool interlaced);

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

    // LZW tables and the output stack.
    std::array<std::uint16_t, lzwTableSize> m_prefix {};
    std::array<std::uint8_t, lzwTableSize> m_suffix {};
    std::array<int, lzwTableSize * 2> m_stack {};
    int m_stackSize {0};
    bool m_fresh {false};
    int m_setCodeSize {0};
    int m_codeSize {0};
    int m_clearCode {0};
    int m_endCode {0};
    int m_nextCode {0};
    int m_codeLimit {0};
    int m_firstCode {0};
    int m_oldCode {0};
};

// Reads the file at path; on failure no pixels and the error text set ("No Name Given" for an
// empty path, "Cant open GIF :\n" + path when it cannot be opened, or the reader's text).
bool GIFRead(std::string& errorText, const std::string& path, std::vector<std::uint8_t>& pixels, int& width,
             int& height);
