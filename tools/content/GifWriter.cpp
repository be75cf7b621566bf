/*
 * Turns a picture of palette indices into the bytes of a complete GIF and can save them to disk.
 * encode() checks the size, lays down header, palette and image descriptor, then hands the indices
 * to compress(), which sends LZW codes through a CodeStream that packs the bits and cuts the
 * sub-blocks. The whole file is built in one byte vector that the helpers append to, so the order
 * of the calls is the order of the bytes in the file.
 */
#include "tools/content/GifWriter.h"

#include <fstream>
#include <stdexcept>

namespace {

constexpr int minimumCodeSize = 8;
constexpr int maximumCodeSize = 12;
constexpr int dictionarySize = 1 << maximumCodeSize;
constexpr int clearCode = 1 << minimumCodeSize;
constexpr int endCode = clearCode + 1;
// A sub-block is preceded by its length in a single byte, which limits it to 255 bytes.
constexpr std::size_t maxSubBlock = 255;

// Packs codes least significant bit first into 255-byte sub-blocks.
class CodeStream {
public:
    explicit CodeStream(std::vector<std::uint8_t>& out) : m_out(out) {}

    void put(int code, int size) {
        // At most 7 bits are left over from earlier calls, so a 12-bit code brings the total to 19
        // and fits the 32-bit accumulator. The 9-bit code 256 pushes byte 0 and leaves a single 1
        // bit; a following code 5 then lands one bit higher and pushes 0x0B.
        m_bits |= static_cast<std::uint32_t>(code) << m_bitCount;
        m_bitCount += size;
        while (m_bitCount >= 8) {
            pushByte(static_cast<std::uint8_t>(m_bits & 0xFF));
            m_bits >>= 8;
            m_bitCount -= 8;
        }
    }

    void finish() {
        // The last partial byte is padded with zero bits. Without this call the remaining bits and
        // the unfinished sub-block would never reach the output.
        if (m_bitCount > 0) {
            pushByte(static_cast<std::uint8_t>(m_bits & 0xFF));
        }
        flushBlock();
        m_out.push_back(0); // block terminator
    }

private:
    void pushByte(std::uint8_t byte) {
        m_block.push_back(byte);
        if (m_block.size() == maxSubBlock) {
            flushBlock();
        }
    }
    void flushBlock() {
        // An empty block would write length 0, which a reader takes as the end of the image data.
        if (m_block.empty()) {
            return;
        }
        m_out.push_back(static_cast<std::uint8_t>(m_block.size()));
        m_out.insert(m_out.end(), m_block.begin(), m_block.end());
        m_block.clear();
    }

    std::vector<std::uint8_t>& m_out;
    std::vector<std::uint8_t> m_block;
    std::uint32_t m_bits {0};
    int m_bitCount {0};
};

void put16(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Greedy LZW: current holds the code of the longest known string, and a code is emitted only when
// the next byte no longer extends it. The indices 7 7 7 7 give clear, 7, 258 (the new string 7 7),
// 7, end.
void compress(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& indices) {
    out.push_back(minimumCodeSize);
    CodeStream stream(out);
    // next[code * 256 + byte]: the code of string(code) + byte, or 0 when not yet in the table.
    std::vector<std::uint16_t> next(static_cast<std::size_t>(dictionarySize) * GifWriter::paletteSize, 0);
    int codeSize = minimumCodeSize + 1;
    int lastCode = endCode;
    stream.put(clearCode, codeSize);
    if (indices.empty()) {
        stream.put(endCode, codeSize);
        stream.finish();
        return;
    }
    int current = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const std::size_t key = static_cast<std::size_t>(current) * GifWriter::paletteSize + indices[i];
        // Zero can mean "absent" because new strings are numbered from 258 upwards.
        if (next[key] != 0) {
            current = next[key];
            continue;
        }
        stream.put(current, codeSize);
        next[key] = static_cast<std::uint16_t>(++lastCode);
        // Code 512 is the first that needs 10 bits, so adding it widens the codes that follow.
        if (lastCode >= (1 << codeSize)) {
            ++codeSize;
        }
        // The decoder's table is full one code later: start over before it would overflow.
        if (lastCode == dictionarySize - 1) {
            stream.put(clearCode, maximumCodeSize);
            std::fill(next.begin(), next.end(), 0);
            codeSize = minimumCodeSize + 1;
            lastCode = endCode;
        }
        current = indices[i];
    }
    stream.put(current, codeSize);
    stream.put(endCode, codeSize);
    stream.finish();
}

} // namespace

GifWriter::Palette GifWriter::greyPalette() {
    Palette palette {};
    for (int i = 0; i < paletteSize; ++i) {
        const auto grey = static_cast<std::uint8_t>(i);
        palette[static_cast<std::size_t>(i)] = {grey, grey, grey};
    }
    return palette;
}

std::vector<std::uint8_t> GifWriter::encode(int width, int height, const Palette& palette,
                                            const std::vector<std::uint8_t>& indices) {
    // Both sides are stored as 16-bit fields, hence the upper limit. The product is taken in
    // std::size_t so that it cannot overflow an int.
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF ||
        indices.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("GifWriter: picture size does not match its pixels");
    }
    std::vector<std::uint8_t> out {'G', 'I', 'F', '8', '9', 'a'};
    put16(out, width);
    put16(out, height);
    out.push_back(0xF7); // global colour table of 256 entries, 8 bits per primary
    out.push_back(0);    // background colour
    out.push_back(0);    // no aspect ratio
    for (const auto& rgb : palette) {
        out.insert(out.end(), rgb.begin(), rgb.end());
    }
    out.push_back(',');
    put16(out, 0);
    put16(out, 0);
    put16(out, width);
    put16(out, height);
    out.push_back(0); // no local colour table, not interlaced
    compress(out, indices);
    out.push_back(';');
    return out;
}

bool GifWriter::write(const std::string& path, int width, int height, const Palette& palette,
                      const std::vector<std::uint8_t>& indices) {
    // Encoding comes before opening, so a size that makes encode() throw leaves an existing file
    // untouched.
    const auto bytes = encode(width, height, palette, indices);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}
