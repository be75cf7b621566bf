#include "engine/GifReader.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

std::uint16_t littleEndian16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

} // namespace

bool GifReader::readBytes(std::uint8_t* out, std::size_t count) {
    if (m_size - m_position < count) {
        m_position = m_size;
        return false;
    }
    std::memcpy(out, m_data + m_position, count);
    m_position += count;
    return true;
}

bool GifReader::readGifColorMap(int count, ColorMap& map) {
    for (int i = 0; i < count; ++i) {
        if (!readBytes(map[static_cast<std::size_t>(i)].data(), 3)) {
            return false;
        }
    }
    return true;
}

int GifReader::readGifDataBlock(std::uint8_t* out) {
    std::uint8_t count = 0;
    if (!readByte(count)) {
        return -1;
    }
    m_zeroBlock = count == 0;
    if (count != 0 && !readBytes(out, count)) {
        return -1;
    }
    return count;
}

bool GifReader::skipGifExtension() {
    std::uint8_t buffer[256];
    int count = 0;
    while ((count = readGifDataBlock(buffer)) > 0) {
    }
    return count == 0;
}

void GifReader::startGifCode() {
    m_block.fill(0);
    m_currentBit = 0;
    m_lastBit = 0;
    m_lastByte = 2;
    m_done = false;
    m_ended = false;
}

int GifReader::getGifCode(int codeSize) {
    if (m_currentBit + codeSize >= m_lastBit) {
        if (m_ended) {
            return -1;
        }
        if (m_done) {
            return m_currentBit >= m_lastBit ? 0 : -1;
        }
        m_block[0] = m_block[static_cast<std::size_t>(m_lastByte - 2)];
        m_block[1] = m_block[static_cast<std::size_t>(m_lastByte - 1)];
        int count = readGifDataBlock(m_block.data() + 2);
        if (count <= 0) {
            // No more bits will come. Data that stops without its zero-length sub-block ends the
            // image there, leaving the pixels not reached black.
            m_ended = count < 0;
            count = 0;
            m_done = true;
        }
        m_lastByte = 2 + count;
        m_currentBit = (m_currentBit - m_lastBit) + 16;
        m_lastBit = (2 + count) * 8;
    }
    // A code never spans more than three bytes; bits beyond the data read as what the buffer holds.
    const int byte = m_currentBit >> 3;
    if (byte < 0 || static_cast<std::size_t>(byte) + 3 > m_block.size()) {
        return -1;
    }
    const std::uint32_t window =
        m_block[static_cast<std::size_t>(byte)] |
        static_cast<std::uint32_t>(m_block[static_cast<std::size_t>(byte) + 1]) << 8 |
        static_cast<std::uint32_t>(m_block[static_cast<std::size_t>(byte) + 2]) << 16;
    const int code = static_cast<int>((window >> (m_currentBit & 7)) & ((1u << codeSize) - 1));
    m_currentBit += codeSize;
    return code;
}

void GifReader::resetLzwTable() {
    m_prefix.fill(0);
    m_suffix.fill(0);
    for (int i = 0; i < m_clearCode; ++i) {
        m_suffix[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    }
    m_codeSize = m_setCodeSize + 1;
    m_nextCode = m_clearCode + 2;
    m_codeLimit = 2 * m_clearCode;
    m_stackSize = 0;
}

void GifReader::startLzw(int initialCodeSize) {
    m_setCodeSize = initialCodeSize;
    m_clearCode = 1 << initialCodeSize;
    m_endCode = m_clearCode + 1;
    startGifCode();
    resetLzwTable();
    m_fresh = true;
}

int GifReader::readLzwByte() {
    if (m_fresh) {
        m_fresh = false;
        do {
            m_firstCode = m_oldCode = getGifCode(m_codeSize);
        } while (m_firstCode == m_clearCode);
        return m_firstCode;
    }
    if (m_stackSize > 0) {
        return m_stack[static_cast<std::size_t>(--m_stackSize)];
    }
    int code = 0;
    while ((code = getGifCode(m_codeSize)) >= 0) {
        if (code == m_clearCode) {
            resetLzwTable();
            m_firstCode = m_oldCode = getGifCode(m_codeSize);
            return m_firstCode;
        }
        if (code == m_endCode) {
            if (m_zeroBlock) {
                return -2;
            }
            std::uint8_t buffer[256];
            while (readGifDataBlock(buffer) > 0) {
            }
            return -2;
        }
        const int inCode = code;
        if (code >= m_nextCode && (m_oldCode < 0 || m_oldCode >= lzwTableSize)) {
            return -1;
        }
        // The stack holds at most one string of the table plus one byte; a longer unwinding means
        // the table loops through several entries, which only a corrupt file builds.
        constexpr int stackLimit = static_cast<int>(std::tuple_size_v<decltype(m_stack)>);
        if (code >= m_nextCode) {
            m_stack[static_cast<std::size_t>(m_stackSize++)] = m_firstCode;
            code = m_oldCode;
        }
        while (code >= m_clearCode) {
            if (code >= lzwTableSize || m_stackSize >= stackLimit - 1 ||
                code == m_prefix[static_cast<std::size_t>(code)]) {
                return -1;
            }
            m_stack[static_cast<std::size_t>(m_stackSize++)] = m_suffix[static_cast<std::size_t>(code)];
            code = m_prefix[static_cast<std::size_t>(code)];
        }
        m_firstCode = m_suffix[static_cast<std::size_t>(code)];
        m_stack[static_cast<std::size_t>(m_stackSize++)] = m_firstCode;
        if (m_nextCode < lzwTableSize) {
            m_prefix[static_cast<std::size_t>(m_nextCode)] =
                static_cast<std::uint16_t>(m_oldCode >= 0 && m_oldCode < lzwTableSize ? m_oldCode : 0);
            m_suffix[static_cast<std::size_t>(m_nextCode)] = static_cast<std::uint8_t>(m_firstCode);
            ++m_nextCode;
            if (m_nextCode >= m_codeLimit && m_codeLimit < lzwTableSize) {
                m_codeLimit *= 2;
                ++m_codeSize;
            }
        }
        m_oldCode = inCode;
        if (m_stackSize > 0) {
            return m_stack[static_cast<std::size_t>(--m_stackSize)];
        }
    }
    return code;
}

bool GifReader::readGifImage(std::uint8_t* pixels, int width, int height, const ColorMap& map,
                             bool interlaced) {
    std::uint8_t initialCodeSize = 0;
    // Colour indices fit the 256-entry maps only up to 8 bits; larger sizes are corrupt.
    if (!readByte(initialCodeSize) || initialCodeSize < 1 || initialCodeSize > 8) {
        return false;
    }
    startLzw(initialCodeSize);
    if (width == 0 || height == 0) {
        readLzwByte();
        return true;
    }
    static constexpr int passStart[4] = {0, 4, 2, 1};
    static constexpr int passStep[4] = {8, 8, 4, 2};
    int x = 0;
    int y = 0;
    int pass = 0;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    std::uint8_t* row = pixels;
    int value = 0;
    while ((value = readLzwByte()) >= 0) {
        if (value < 256) {
            const auto& color = map[static_cast<std::size_t>(value)];
            std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
            p[0] = color[0];
            p[1] = color[1];
            p[2] = color[2];
        }
        if (++x < width) {
            continue;
        }
        x = 0;
        if (interlaced) {
            y += passStep[pass];
            while (y >= height && pass < 3) {
                ++pass;
                y = passStart[pass];
            }
            if (y >= height) {
                break;
            }
        } else if (++y >= height) {
            break;
        }
        row = pixels + static_cast<std::size_t>(y) * rowBytes;
    }
    readLzwByte();
    return true;
}

bool GifReader::read(const std::uint8_t* data, std::size_t size, const std::string& path,
                     std::string& errorText, std::vector<std::uint8_t>& pixels, int& width, int& height) {
    m_data = data;
    m_size = data != nullptr ? size : 0;
    m_position = 0;
    pixels.clear();

    std::uint8_t magic[6];
    if (!readBytes(magic, sizeof magic)) {
        errorText = "Error reading GIF Magic #\n" + path;
        return false;
    }
    if (std::memcmp(magic, "GIF", 3) != 0) {
        errorText = "Error, " + path + " is not a valid .GIF file";
        return false;
    }
    if (std::memcmp(magic + 3, "87a", 3) != 0 && std::memcmp(magic + 3, "89a", 3) != 0) {
        errorText = "Error, Bad GIF Version number";
        return false;
    }
    std::uint8_t screen[7];
    if (!readBytes(screen, sizeof screen)) {
        errorText = "Error, failed to GIF read screen descriptor.\nGiving up";
        return false;
    }
    // A file without a global map starts from black rather than another file's colours.
    m_globalMap = {};
    if ((screen[4] & 0x80) != 0 && !readGifColorMap(2 << (screen[4] & 7), m_globalMap)) {
        errorText = "Error reading GIF colormap";
        return false;
    }
    if (screen[6] != 0 && screen[6] != 49) {
        errorText = "Non-square pixels in GIF image.\nIgnoring that fact...";
    }

    for (;;) {
        std::uint8_t introducer = 0;
        if (!readByte(introducer)) {
            errorText = "Unexpected EOF in GIF.\nGiving up";
            return false;
        }
        if (introducer == '!') {
            std::uint8_t label = 0;
            if (!readByte(label) || !skipGifExtension()) {
                errorText = "Error on extension read.\nGiving up";
                return false;
            }
            continue;
        }
        if (introducer != ',') {
            continue;
        }
        std::uint8_t descriptor[9];
        if (!readBytes(descriptor, sizeof descriptor)) {
            errorText = "Error on dimension read\nGiving up";
            return false;
        }
        const int imageWidth = littleEndian16(descriptor + 4);
        const int imageHeight = littleEndian16(descriptor + 6);
        const std::uint8_t flags = descriptor[8];
        const std::uint64_t pixelCount =
            static_cast<std::uint64_t>(imageWidth) * static_cast<std::uint64_t>(imageHeight);
        if (pixelCount > maxPixels) {
            errorText = "Out of Memory in GIFRead";
            return false;
        }
        // Black where a short image never writes.
        pixels.assign(static_cast<std::size_t>(pixelCount) * 3, 0);
        bool decoded = false;
        if ((flags & 0x80) != 0) {
            ColorMap localMap {};
            if (!readGifColorMap(1 << ((flags & 7) + 1), localMap)) {
                errorText = "Error reading GIF colormap\nGiving up";
                pixels.clear();
                return false;
            }
            decoded = readGifImage(pixels.data(), imageWidth, imageHeight, localMap, (flags & 0x40) != 0);
            if (!decoded) {
                errorText = "Error reading GIF file\nLocalColorMap\nGiving up";
            }
        } else {
            decoded = readGifImage(pixels.data(), imageWidth, imageHeight, m_globalMap, (flags & 0x40) != 0);
            if (!decoded) {
                errorText = "Error reading GIF file\nGIFScreen Colormap\nGiving up";
            }
        }
        if (!decoded) {
            pixels.clear();
            return false;
        }
        width = imageWidth;
        height = imageHeight;
        return true;
    }
}

bool GIFRead(std::string& errorText, const std::string& path, std::vector<std::uint8_t>& pixels, int& width,
             int& height) {
    pixels.clear();
    if (path.empty()) {
        errorText = "No Name Given";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        errorText = "Cant open GIF :\n" + path;
        return false;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    GifReader reader;
    return reader.read(bytes.data(), bytes.size(), path, errorText, pixels, width, height);
}
