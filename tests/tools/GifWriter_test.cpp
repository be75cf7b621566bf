/*
 * Encodes small pictures to GIF and reads them back with a separate LZW decoder, so an encoder
 * error cannot cancel itself out. The decoder walks the header, the palette and the data blocks,
 * then expands the codes into palette indices. The test compares those with the pixels that went
 * in. Size mismatches are checked apart, as they must throw.
 */
#include "tools/content/GifWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// An independent reader of what the writer makes: one image, global palette, no extensions.
struct Decoded {
    int width {0};
    int height {0};
    std::vector<std::uint8_t> palette;
    std::vector<std::uint8_t> indices;
};

Decoded decode(const std::vector<std::uint8_t>& gif) {
    Decoded d;
    auto at16 = [&](std::size_t i) { return gif.at(i) | (gif.at(i + 1) << 8); };
    d.width = at16(6);
    d.height = at16(8);
    // The low three bits hold the palette size: 7 gives 3 << 8 = 768 bytes, 256 colours of three
    // bytes.
    const std::size_t tableSize = std::size_t {3} << ((gif.at(10) & 7) + 1);
    d.palette.assign(gif.begin() + 13, gif.begin() + 13 + static_cast<long>(tableSize));
    std::size_t pos = 13 + tableSize;
    EXPECT_EQ(gif.at(pos), ',');
    // The image descriptor takes 10 bytes with its comma, and the minimum code size follows
    // directly when there is no local palette.
    pos += 10;
    const int minSize = gif.at(pos++);
    std::vector<std::uint8_t> data;
    // The code stream comes in blocks, each led by its length; a length of zero ends it.
    while (gif.at(pos) != 0) {
        const std::size_t n = gif.at(pos++);
        data.insert(data.end(), gif.begin() + static_cast<long>(pos),
                    gif.begin() + static_cast<long>(pos + n));
        pos += n;
    }
    EXPECT_EQ(gif.at(pos + 1), ';');
    EXPECT_EQ(pos + 2, gif.size());

    // With a minimum size of 8, clear is 256, end is 257, the first free code is 258 and reading
    // starts at 9 bits.
    const int clear = 1 << minSize;
    const int end = clear + 1;
    std::vector<std::vector<std::uint8_t>> table;
    int size = minSize + 1;
    std::size_t bit = 0;
    auto read = [&]() {
        int code = 0;
        // Codes are packed lowest bit first and may span bytes. Running out of data before the end
        // code throws from at().
        for (int i = 0; i < size; ++i, ++bit) {
            code |= ((data.at(bit / 8) >> (bit % 8)) & 1) << i;
        }
        return code;
    };
    auto reset = [&]() {
        // The clear and end codes get empty slots, so that a table index is always the code
        // itself.
        table.assign(static_cast<std::size_t>(end + 1), {});
        for (int i = 0; i < clear; ++i) {
            table[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i)};
        }
        size = minSize + 1;
    };
    reset();
    int previous = -1;
    for (;;) {
        const int code = read();
        if (code == clear) {
            reset();
            previous = -1;
            continue;
        }
        if (code == end) {
            break;
        }
        std::vector<std::uint8_t> entry;
        if (code < static_cast<int>(table.size())) {
            entry = table[static_cast<std::size_t>(code)];
        } else {
            // The writer may use an entry this reader is only about to add. For a run of zeros, 0
            // is followed by 258, which must mean the previous string plus its own first value:
            // {0, 0}.
            EXPECT_EQ(code, static_cast<int>(table.size()));
            entry = table.at(static_cast<std::size_t>(previous));
            entry.push_back(entry[0]);
        }
        if (previous >= 0 && table.size() < 4096) {
            auto added = table[static_cast<std::size_t>(previous)];
            added.push_back(entry[0]);
            table.push_back(added);
            // When the table reaches 512 entries the next code is read with 10 bits. Width stops
            // at 12 bits, and at 4096 entries nothing is added until a clear code.
            if (table.size() == (std::size_t {1} << size) && size < 12) {
                ++size;
            }
        }
        d.indices.insert(d.indices.end(), entry.begin(), entry.end());
        previous = code;
    }
    return d;
}

std::vector<std::uint8_t> pattern(int width, int height, int kind) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height));
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        switch (kind) {
        case 0: // one colour: long runs, few codes
            pixels[i] = 0;
            break;
        case 1: // stripes: a fast-growing table
            pixels[i] = static_cast<std::uint8_t>((i / 3) % 7);
            break;
        default: // noise: fills the table many times, so clear codes are needed
            // The fixed seed gives the same noise on each run; the top byte is taken because the
            // low bits of such a generator repeat quickly.
            state = state * 1103515245u + 12345u;
            pixels[i] = static_cast<std::uint8_t>(state >> 24);
        }
    }
    return pixels;
}

} // namespace

TEST(GifWriter, PixelsComeBackThroughAnIndependentDecoder) {
    struct Case {
        int width, height, kind;
    };
    for (const Case c : {Case {1, 1, 0}, Case {512, 256, 0}, Case {37, 11, 1}, Case {300, 200, 2}}) {
        const auto pixels = pattern(c.width, c.height, c.kind);
        const auto gif = GifWriter::encode(c.width, c.height, GifWriter::greyPalette(), pixels);
        ASSERT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
        const Decoded d = decode(gif);
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.height, c.height);
        EXPECT_EQ(d.palette.size(), 768u);
        EXPECT_EQ(d.palette[3 * 200 + 1], 200);
        EXPECT_EQ(d.indices, pixels) << c.width << "x" << c.height << " kind " << c.kind;
    }
}

TEST(GifWriter, RefusesPixelsThatDoNotMatchTheSize) {
    EXPECT_THROW(GifWriter::encode(4, 4, GifWriter::greyPalette(), std::vector<std::uint8_t>(15)),
                 std::invalid_argument);
    // Zero times four matches the empty pixel list, so here the size itself has to be refused.
    EXPECT_THROW(GifWriter::encode(0, 4, GifWriter::greyPalette(), {}), std::invalid_argument);
}
