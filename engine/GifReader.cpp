#include "engine/GifReader.h"

#include "platform/WholeFile.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint16_t littleEndian16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

void copy16(std::uint8_t* to, const std::uint8_t* from) {
    std::uint8_t chunk[16];
    std::memcpy(chunk, from, sizeof chunk);
    std::memcpy(to, chunk, sizeof chunk);
}

// Copies a string of count bytes (at least 3) forward to the output, 32 at a time with up to 31
// bytes written past its end, then its last 3 bytes again. The source lies before to (or in the
// colour table), except for the code being defined: the last string followed by its own first
// colour, which starts count - 3 bytes before to. Its bytes up to to are copied as they stand and
// the final copy writes that first colour behind them.
void copyString(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
    std::size_t i = 0;
    do {
        copy16(to + i, from + i);
        copy16(to + i + 16, from + i + 16);
        i += 32;
    } while (i < count);
    std::memcpy(to + count - 3, from + count - 3, 3);
}

// Interlaced rows arrive every 8th from row 0, every 8th from 4, every 4th from 2, every 2nd from
// 1. Puts rows decoded in that order in place, one cycle of the permutation at a time.
void deinterlaceRows(std::uint8_t* pixels, int width, int height) {
    static constexpr int passStart[4] = {0, 4, 2, 1};
    static constexpr int passStep[4] = {8, 8, 4, 2};
    std::vector<int> source(static_cast<std::size_t>(height));
    int streamRow = 0;
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = passStart[pass]; y < height; y += passStep[pass]) {
            source[static_cast<std::size_t>(y)] = streamRow++;
        }
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    const auto row = [&](int y) { return pixels + static_cast<std::size_t>(y) * rowBytes; };
    std::vector<std::uint8_t> spare(rowBytes);
    std::vector<bool> placed(static_cast<std::size_t>(height));
    for (int start = 0; start < height; ++start) {
        if (placed[static_cast<std::size_t>(start)] || source[static_cast<std::size_t>(start)] == start) {
            continue;
        }
        std::memcpy(spare.data(), row(start), rowBytes);
        for (int y = start;;) {
            placed[static_cast<std::size_t>(y)] = true;
            const int from = source[static_cast<std::size_t>(y)];
            if (from == start) {
                std::memcpy(row(y), spare.data(), rowBytes);
                break;
            }
            std::memcpy(row(y), row(from), rowBytes);
            y = from;
        }
    }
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

std::optional<std::uint64_t> GifReader::lzwReach() const {
    if (m_position >= m_size || m_data[m_position] < 1 || m_data[m_position] > 8) {
        return std::nullopt;
    }
    const int minimumCodeBits = m_data[m_position] + 1;
    std::uint64_t bytes = 0;
    for (std::size_t at = m_position + 1; at < m_size && m_data[at] != 0; at += 1 + m_data[at]) {
        bytes += std::min<std::uint64_t>(m_data[at], m_size - at - 1);
    }
    // One code more than the bits hold, so that a small image with next to no data still decodes
    // as it always has.
    const std::uint64_t codes = bytes * 8 / static_cast<std::uint64_t>(minimumCodeBits) + 1;
    return codes * std::tuple_size_v<decltype(m_stack)>;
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

void GifReader::resetLzwTable(int clearCode) {
    m_prefix.fill(0);
    m_suffix.fill(0);
    for (int i = 0; i < clearCode; ++i) {
        m_suffix[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    }
}

bool GifReader::readGifImage(std::uint8_t* out, std::size_t pixelCount, const ColorMap& map) {
    std::uint8_t initialCodeSize = 0;
    // Colour indices fit the 256-entry maps only up to 8 bits; larger sizes are corrupt.
    if (!readByte(initialCodeSize) || initialCodeSize < 1 || initialCodeSize > 8) {
        return false;
    }
    if (pixelCount == 0) {
        return true;
    }
    const int clearCode = 1 << initialCodeSize;
    const int endCode = clearCode + 1;
    m_colors.fill(0);
    for (std::size_t i = 0; i < 256; ++i) {
        std::memcpy(m_colors.data() + i * 4, map[i].data(), 3);
    }
    for (int i = 0; i < clearCode; ++i) {
        const auto index = static_cast<std::size_t>(i);
        m_stringAt[index] = m_colors.data() + index * 4;
        m_stringBytes[index] = 3;
        m_stringFirst[index] = static_cast<std::uint8_t>(i);
    }
    m_stringBytes[static_cast<std::size_t>(clearCode)] = 0;
    m_stringBytes[static_cast<std::size_t>(endCode)] = 0;

    startGifCode();
    resetLzwTable(clearCode);
    int codeSize = initialCodeSize + 1;
    int codeLimit = 2 * clearCode;
    int nextCode = clearCode + 2;
    // The bit position lives in locals while codes come from the current sub-block; the member
    // function takes over whenever a code may reach past it.
    int bit = m_currentBit;
    int lastBit = m_lastBit;
    const std::uint8_t* const block = m_block.data();
    const auto readCode = [&]() -> int {
        if (bit + codeSize < lastBit) {
            const std::uint8_t* const p = block + (bit >> 3);
            const std::uint32_t window =
                p[0] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16;
            const int code = static_cast<int>((window >> (bit & 7)) & ((1u << codeSize) - 1));
            bit += codeSize;
            return code;
        }
        m_currentBit = bit;
        const int code = getGifCode(codeSize);
        bit = m_currentBit;
        lastBit = m_lastBit;
        return code;
    };

    std::uint16_t* const prefix = m_prefix.data();
    std::uint8_t* const suffix = m_suffix.data();
    const std::uint8_t** const stringAt = m_stringAt.data();
    std::uint16_t* const stringBytes = m_stringBytes.data();
    std::uint8_t* const stringFirst = m_stringFirst.data();
    std::uint16_t* const stack = m_stack.data();
    constexpr int stackLimit = static_cast<int>(std::tuple_size_v<decltype(m_stack)>);
    const std::size_t end = pixelCount * 3;
    std::size_t at = 0;
    // The code before and the first index of its output.
    int oldCode = 0;
    int firstCode = 0;
    // The next entry is the last output plus the first colour of the one to come: stable when
    // that output is a stable string.
    const auto nextString = [&](std::size_t outputAt, std::size_t bytes, bool stable) {
        const auto entry = static_cast<std::size_t>(nextCode);
        stringAt[entry] = out + outputAt;
        stringBytes[entry] = static_cast<std::uint16_t>(stable ? bytes + 3 : 0);
        stringFirst[entry] = static_cast<std::uint8_t>(firstCode);
    };
    // The code after a clear code stands for itself, whatever its value.
    const auto startTable = [&](int code) {
        std::memcpy(out + at, m_colors.data() + std::min(code, 256) * 4, 3);
        firstCode = oldCode = code;
        nextString(at, 3, code < clearCode);
        at += 3;
    };

    int code = 0;
    do {
        code = readCode();
    } while (code == clearCode);
    if (code >= 0) {
        startTable(code);
    }
    while (code >= 0 && at < end) {
        code = readCode();
        const std::size_t room = end - at;
        std::size_t bytes = 0;
        int first = 0;
        bool stable = true;
        if (code >= 0 && code <= nextCode && stringBytes[code] != 0) {
            bytes = stringBytes[code];
            copyString(out + at, stringAt[code], std::min(bytes, room));
            first = stringFirst[code];
        } else {
            if (code < 0 || code == endCode) {
                break;
            }
            if (code == clearCode) {
                resetLzwTable(clearCode);
                codeSize = initialCodeSize + 1;
                codeLimit = 2 * clearCode;
                nextCode = clearCode + 2;
                if ((code = readCode()) >= 0) {
                    startTable(code);
                }
                continue;
            }
            // Strings a corrupt stream has left unstable come from walking the table as it stands,
            // last index first.
            if (code >= nextCode && (oldCode < 0 || oldCode >= lzwTableSize)) {
                break;
            }
            int depth = 0;
            int walk = code;
            if (walk >= nextCode) {
                stack[depth++] = static_cast<std::uint16_t>(firstCode);
                walk = oldCode;
            }
            // The stack holds at most one string of the table plus one index; a longer walk means
            // the table loops through several entries, which only a corrupt file builds.
            while (walk >= clearCode) {
                if (walk >= lzwTableSize || depth >= stackLimit - 1 || walk == prefix[walk]) {
                    break;
                }
                stack[depth++] = suffix[walk];
                walk = prefix[walk];
            }
            if (walk >= clearCode) {
                break;
            }
            first = suffix[walk];
            stack[depth++] = static_cast<std::uint16_t>(first);
            bytes = static_cast<std::size_t>(depth) * 3;
            for (std::size_t i = 0; i < std::min(bytes, room); i += 3) {
                std::memcpy(out + at + i, m_colors.data() + std::min<int>(stack[--depth], 256) * 4, 3);
            }
            stable = false;
        }
        if (nextCode < lzwTableSize) {
            prefix[nextCode] = static_cast<std::uint16_t>(oldCode);
            suffix[nextCode] = static_cast<std::uint8_t>(first);
            ++nextCode;
            if (nextCode >= codeLimit && codeLimit < lzwTableSize) {
                codeLimit *= 2;
                ++codeSize;
            }
        }
        oldCode = code;
        firstCode = first;
        nextString(at, bytes, stable);
        at += std::min(bytes, room);
    }
    // Copies run up to 31 bytes past their string; past the last one the image stays black.
    std::memset(out + at, 0, outSlack);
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
        const bool local = (flags & 0x80) != 0;
        ColorMap localMap {};
        if (local && !readGifColorMap(1 << ((flags & 7) + 1), localMap)) {
            errorText = "Error reading GIF colormap\nGiving up";
            return false;
        }
        const char* const decodeError = local ? "Error reading GIF file\nLocalColorMap\nGiving up"
                                              : "Error reading GIF file\nGIFScreen Colormap\nGiving up";
        // A few bytes must not claim a picture they cannot fill: nothing is allocated for that.
        const std::optional<std::uint64_t> reach = lzwReach();
        if (!reach) {
            errorText = decodeError;
            return false;
        }
        if (pixelCount > *reach) {
            errorText = "Out of Memory in GIFRead";
            return false;
        }
        // Black where a short image never writes.
        const std::size_t imageBytes = static_cast<std::size_t>(pixelCount) * 3;
        pixels.assign(imageBytes + outSlack, 0);
        if (!readGifImage(pixels.data(), static_cast<std::size_t>(pixelCount),
                          local ? localMap : m_globalMap)) {
            errorText = decodeError;
            pixels.clear();
            return false;
        }
        pixels.resize(imageBytes);
        if ((flags & 0x40) != 0 && imageBytes != 0) {
            deinterlaceRows(pixels.data(), imageWidth, imageHeight);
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
    const std::optional<std::string> bytes = platform::fs::readFile(path);
    if (!bytes) {
        errorText = "Cant open GIF :\n" + path;
        return false;
    }
    GifReader reader;
    return reader.read(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size(), path, errorText,
                       pixels, width, height);
}
