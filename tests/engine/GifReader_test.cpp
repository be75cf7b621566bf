/*
 * Checks a GIF reader on files built in memory: the exact error texts, every decoded pixel, and
 * that damaged data still ends in a return. A test describes an image as palette indices, turns it
 * into file bytes, runs them through decode and compares the RGB result with expectedPixels, which
 * looks the same indices up in the palette. Where a test needs control of the code stream,
 * encodeLzw turns indices into codes and CodePacker turns codes into sub-blocks. Codes must reach
 * the packer in stream order, because the width of each depends on those before it.
 */
#include "engine/GifReader.h"

#include "PictureFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>

using fixtures::Bytes;

namespace {

// Colours are 0xRRGGBB. Four of them take 12 bytes as a colour map, a size that the tests cutting
// files at fixed offsets count on.
const std::vector<std::uint32_t> fourColours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// The starting values are markers: a width still at -1 after a failure shows that the reader did
// not write it.
struct Decoded {
    bool ok {false};
    std::string error {"No Error"};
    std::vector<std::uint8_t> pixels;
    int width {-1};
    int height {-1};
};

// The data comes from bytes alone; path supplies the name that appears in messages such as
// "pic.gif is not a valid .GIF file". Each call uses a new reader, so no state passes between
// decodes.
Decoded decode(const Bytes& bytes, const std::string& path = "pic.gif") {
    Decoded d;
    GifReader reader;
    d.ok = reader.read(bytes.data(), bytes.size(), path, d.error, d.pixels, d.width, d.height);
    return d;
}

// Index (x + 2y) mod colours: neighbouring rows differ, so a misplaced row shows.
fixtures::GifImage pattern(int width, int height, const std::vector<std::uint32_t>& palette = fourColours) {
    fixtures::GifImage image;
    image.width = width;
    image.height = height;
    image.palette = palette;
    // With four colours and width 3 the rows are 0 1 2, then 2 3 0, then 0 1 2 again.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.indices.push_back(
                static_cast<std::uint8_t>((x + 2 * y) % static_cast<int>(palette.size())));
        }
    }
    return image;
}

// Expects image.indices in display order, top row first, also for an interlaced image. Every index
// must lie inside the palette, as there is no check here.
std::vector<std::uint8_t> expectedPixels(const fixtures::GifImage& image) {
    std::vector<std::uint8_t> rgb;
    for (std::uint8_t index : image.indices) {
        const std::uint32_t c = image.palette[index];
        rgb.insert(rgb.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                               static_cast<std::uint8_t>(c)});
    }
    return rgb;
}

// The first argument is taken by value, so one header can serve many cases unchanged.
Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Packs codes as the reader takes them: the width follows the reader's table, which gains an
// entry with every code but the first after a clear code.
struct CodePacker {
    // For a minimum code size of 2 the clear code is 4, the end code 5 and the first free entry 6,
    // and codes start 3 bits wide. reset needs clear and minCodeSize, so it runs after both are
    // set.
    explicit CodePacker(int minCodeSize) : clear(1 << minCodeSize), minCodeSize(minCodeSize) { reset(); }
    // The pending bits stay: a clear code changes the width of later codes, not their alignment to
    // bytes.
    void reset() {
        codeSize = minCodeSize + 1;
        defined = clear + 2;
        fresh = true;
    }
    void put(int code) {
        // Codes fill bytes from the lowest bit up. With 3-bit codes, 4, 1 and 7 give 4 + 8 + 448 =
        // 460 in nine bits: byte 0xCC goes out and a single 1 bit waits for the next code.
        bits |= static_cast<std::uint64_t>(code) << count;
        count += codeSize;
        for (; count >= 8; count -= 8, bits >>= 8) {
            packed.push_back(static_cast<std::uint8_t>(bits));
        }
        // The clear code itself has gone out at the old width; the new width starts with the code
        // after it.
        if (code == clear) {
            reset();
        } else if (fresh) {
            // The first code after a clear has no earlier string to extend, so it adds no entry.
            fresh = false;
        } else if (defined < 4096 && ++defined >= 1 << codeSize && codeSize < 12) {
            // For a minimum code size of 2, the second code after a clear raises defined to 7 and
            // the third to 8, so the fourth is written with 4 bits. Width stops at 12 and the
            // count at 4096, where the table is full.
            ++codeSize;
        }
    }
    // Code size byte, sub-blocks of the given sizes (the last one shorter), zero block.
    Bytes imageData(const std::function<std::size_t()>& blockSize) {
        // The last partial byte is filled up with zero bits.
        if (count > 0) {
            packed.push_back(static_cast<std::uint8_t>(bits));
            count = 0;
        }
        Bytes out {static_cast<std::uint8_t>(minCodeSize)};
        for (std::size_t at = 0; at < packed.size();) {
            // blockSize is asked once per sub-block and must return at least 1, or the loop would
            // not advance.
            std::size_t n = std::min(blockSize(), packed.size() - at);
            if (packed.size() - at - n == 1) {
                ++n; // the reader needs two bytes of a sub-block for a 12-bit code
            }
            out.push_back(static_cast<std::uint8_t>(n));
            out.insert(out.end(), packed.begin() + static_cast<long>(at),
                       packed.begin() + static_cast<long>(at + n));
            at += n;
        }
        out.push_back(0);
        return out;
    }

    const int clear;
    const int minCodeSize;
    int codeSize {0};
    // Counts entries as the reader does, one behind encodeLzw: the encoder adds an entry as it
    // sends a code, the reader needs the following code to complete it.
    int defined {0};
    bool fresh {true};
    std::uint64_t bits {0};
    int count {0};
    Bytes packed;
};

// A plain LZW encoder: clear codes where asked, and once the table is full it either starts
// again or goes on with 12-bit codes and no new entries, as encoders may.
Bytes encodeLzw(const std::vector<std::uint8_t>& indices, int minCodeSize,
                const std::set<std::size_t>& clearsAt, bool clearWhenFull,
                const std::function<std::size_t()>& blockSize) {
    CodePacker packer(minCodeSize);
    // Maps a known string's code and the index after it to the code of the longer string.
    std::map<std::pair<int, int>, int> table;
    int next = packer.clear + 2;
    // Both tables have to restart together; otherwise later codes would name entries that the
    // reader has dropped.
    const auto clear = [&] {
        packer.put(packer.clear);
        table.clear();
        next = packer.clear + 2;
    };
    clear();
    // A single index is its own code. The input must hold at least one index.
    int string = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const auto found = table.find({string, indices[i]});
        // A clear asked for at i also ends a string that could have grown further, so that the new
        // table starts exactly with pixel i.
        if (found != table.end() && clearsAt.count(i) == 0) {
            string = found->second;
            continue;
        }
        packer.put(string);
        if (clearsAt.count(i) != 0 || (next == 4096 && clearWhenFull)) {
            clear();
        } else if (next < 4096) {
            // Five pixels of index 2 at minimum code size 2 become 4, 2, 6, 6, 5. The first 6
            // arrives before the reader has completed entry 6, the case of a code defined by its
            // own use.
            table[{string, indices[i]}] = next++;
        }
        string = indices[i];
    }
    // The loop sends a string when the next index breaks it, so the last one is still pending
    // here.
    packer.put(string);
    packer.put(packer.clear + 1);
    return packer.imageData(blockSize);
}

} // namespace

TEST(GifReader, FileLevelFailuresHaveTheirTexts) {
    const testsupport::TempDir dir;
    Decoded d;
    // The same Decoded goes through both failures, so the width check at the end covers both.
    EXPECT_FALSE(GIFRead(d.error, "", d.pixels, d.width, d.height));
    EXPECT_EQ(d.error, "No Name Given");
    const std::string missing = dir.file("missing.gif");
    EXPECT_FALSE(GIFRead(d.error, missing, d.pixels, d.width, d.height));
    EXPECT_EQ(d.error, "Cant open GIF :\n" + missing);
    EXPECT_EQ(d.width, -1) << "sizes are written only on success";
}

TEST(GifReader, ContentFailuresHaveTheirTexts) {
    const Bytes header = fixtures::gifHeader(2, 2, &fourColours);
    const Bytes noGlobalMap = fixtures::gifHeader(2, 2, nullptr);
    fixtures::GifImage local = pattern(2, 2);
    local.localMap = true;
    // 10 bytes of descriptor, 12 of local map, then the code-size byte and the data. The cuts
    // below rely on these offsets.
    const Bytes localBlock = fixtures::gifImageBlock(local);
    const Bytes globalBlock = fixtures::gifImageBlock(pattern(2, 2));
    // An image block cut right after its descriptor (and local map): no code-size byte.
    const Bytes localCut(localBlock.begin(), localBlock.begin() + 10 + 12);
    const Bytes globalCut(globalBlock.begin(), globalBlock.begin() + 10);
    // 65535 × 65535 pixels at 3 bytes each are 12,884,508,675 bytes, more than 32 bits can count.
    // Nothing follows the descriptor, yet the expected text is about memory, so the size is judged
    // before the absent data is reported.
    Bytes huge = noGlobalMap;
    huge.insert(huge.end(), {',', 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0});

    const struct {
        const char* name;
        Bytes bytes;
        std::string error;
    } cases[] = {
        {"short magic", {'G', 'I', 'F'}, "Error reading GIF Magic #\npic.gif"},
        {"not a GIF", {'P', 'N', 'G', '8', '9', 'a'}, "Error, pic.gif is not a valid .GIF file"},
        {"version 88a", {'G', 'I', 'F', '8', '8', 'a', 1, 0, 1, 0, 0, 0, 0}, "Error, Bad GIF Version number"},
        {"short screen",
         {'G', 'I', 'F', '8', '7', 'a', 1, 0, 1},
         "Error, failed to GIF read screen descriptor.\nGiving up"},
        {"short global map", Bytes(header.begin(), header.end() - 2), "Error reading GIF colormap"},
        {"no image", concat(header, {';'}), "Unexpected EOF in GIF.\nGiving up"},
        {"cut comment", concat(header, {'!', 0xFE, 5, 'a', 'b'}), "Error on extension read.\nGiving up"},
        {"cut label", concat(header, {'!'}), "Error on extension read.\nGiving up"},
        {"cut descriptor", concat(header, {',', 0, 0, 0}), "Error on dimension read\nGiving up"},
        {"short local map", concat(noGlobalMap, Bytes(localBlock.begin(), localBlock.begin() + 14)),
         "Error reading GIF colormap\nGiving up"},
        {"local map, no data", concat(noGlobalMap, localCut),
         "Error reading GIF file\nLocalColorMap\nGiving up"},
        {"global map, no data", concat(header, globalCut),
         "Error reading GIF file\nGIFScreen Colormap\nGiving up"},
        {"65535 × 65535", huge, "Out of Memory in GIFRead"},
    };
    for (const auto& c : cases) {
        const Decoded d = decode(c.bytes);
        EXPECT_FALSE(d.ok) << c.name;
        EXPECT_EQ(d.error, c.error) << c.name;
        // A failed read must not leave part of a picture behind.
        EXPECT_TRUE(d.pixels.empty()) << c.name;
    }
}

TEST(GifReader, DecodesEveryPixelWithGlobalOrLocalMap) {
    for (const bool localMap : {false, true}) {
        fixtures::GifImage image = pattern(13, 7);
        image.localMap = localMap;
        const Decoded d = decode(fixtures::gifFile(image));
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.error, "No Error");
        EXPECT_EQ(d.width, 13);
        EXPECT_EQ(d.height, 7);
        EXPECT_EQ(d.pixels, expectedPixels(image)) << "local map " << localMap;
    }
}

TEST(GifReader, LongCompressibleImageGrowsCodesAndResetsTheTable) {
    // 256 colours and 300 × 200 pixels: codes grow to 12 bits and the table fills and restarts.
    std::vector<std::uint32_t> palette;
    for (std::uint32_t i = 0; i < 256; ++i) {
        // Red equals the index, so no two entries are alike and any wrong index shows as a wrong
        // colour.
        palette.push_back(i << 16 | (255 - i) << 8 | (i * 7 & 255));
    }
    fixtures::GifImage image;
    image.width = 300;
    image.height = 200;
    image.palette = palette;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Runs of three equal pixels give the encoder strings to find, while y * y shifts
            // where each row starts: 0, 1, 4, 9.
            image.indices.push_back(static_cast<std::uint8_t>((x / 3 + y * y) % 256));
        }
    }
    const Decoded d = decode(fixtures::gifFile(image));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.pixels, expectedPixels(image));
}

TEST(GifReader, InterlacedImageMatchesItsPlainTwinAtEveryHeight) {
    // The interlace passes start at rows 0, 4, 2 and 1, so heights below 5 leave one or more of
    // them empty, and 17 goes one row past two full groups of eight.
    for (int height = 1; height <= 17; ++height) {
        fixtures::GifImage plain = pattern(5, height);
        fixtures::GifImage interlaced = plain;
        interlaced.interlaced = true;
        const Decoded a = decode(fixtures::gifFile(plain));
        const Decoded b = decode(fixtures::gifFile(interlaced));
        ASSERT_TRUE(a.ok && b.ok) << a.error << b.error;
        EXPECT_EQ(b.pixels, a.pixels) << "height " << height;
        // Equality with the plain twin alone would also hold if both decodes were wrong in the
        // same way.
        EXPECT_EQ(b.pixels, expectedPixels(plain)) << "height " << height;
    }
}

TEST(GifReader, AspectByteWarnsOnlyForNonSquarePixels) {
    const fixtures::GifImage image = pattern(3, 3);
    // The format defines the ratio as (aspect + 15) / 64, so 49 means exactly 1 and 50 is the
    // first value above it; 0 means that no ratio is given. The warning arrives in the error text
    // of a successful read, so the text alone does not tell failure.
    const struct {
        std::uint8_t aspect;
        std::string text;
    } cases[] = {
        {0, "No Error"}, {49, "No Error"}, {50, "Non-square pixels in GIF image.\nIgnoring that fact..."}};
    for (const auto& c : cases) {
        const Decoded d = decode(fixtures::gifFile(image, c.aspect));
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.error, c.text) << int(c.aspect);
    }
}

TEST(GifReader, ExtensionsAreSkippedAndOnlyTheFirstImageIsRead) {
    const fixtures::GifImage first = pattern(4, 4);
    fixtures::GifImage second = pattern(4, 4);
    // Reversed, the second image starts with index 1 instead of 0, so it cannot pass for the
    // first.
    std::reverse(second.indices.begin(), second.indices.end());
    Bytes file = fixtures::gifHeader(4, 4, &fourColours);
    file.insert(file.end(), {'!', 0xF9, 4, 0, 0, 0, 0, 0});       // graphic control
    file.insert(file.end(), {'!', 0xFE, 3, 'h', 'i', '!', 0});    // comment
    file.insert(file.end(), {'!', 0xFF, 2, 'x', 'y', 1, 'z', 0}); // application, two sub-blocks
    file.push_back(0x00);                                         // stray byte, skipped
    const Bytes a = fixtures::gifImageBlock(first);
    const Bytes b = fixtures::gifImageBlock(second);
    file.insert(file.end(), a.begin(), a.end());
    file.insert(file.end(), b.begin(), b.end());
    file.push_back(';');
    const Decoded d = decode(file);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.pixels, expectedPixels(first));
}

TEST(GifReader, ImageCutShortSucceedsWithBlackRemainder) {
    const fixtures::GifImage image = pattern(16, 16);
    Bytes file = fixtures::gifFile(image);
    // Keep the header, the descriptor and a few data bytes.
    const std::size_t headerSize = 13 + 12;
    // Descriptor, code-size byte and sub-block length, then 6 bytes of codes. The length byte
    // keeps its old value and is not adjusted to the cut.
    file.resize(headerSize + 10 + 1 + 1 + 6);
    const Decoded d = decode(file);
    ASSERT_TRUE(d.ok) << d.error;
    ASSERT_EQ(d.pixels.size(), 16u * 16u * 3u);
    const std::vector<std::uint8_t> expected = expectedPixels(image);
    EXPECT_EQ(d.pixels[0], expected[0]) << "the first pixel arrived";
    // 48 bytes are one row of 16 pixels.
    EXPECT_TRUE(std::all_of(d.pixels.end() - 48, d.pixels.end(), [](std::uint8_t v) { return v == 0; }))
        << "the last row was never reached";
}

TEST(GifReader, CorruptCodesNeitherLoopNorOverrun) {
    // Code size 8 with a random code stream: undefined codes, early ends, cycles in the table.
    std::uint32_t seed = 12345;
    for (int round = 0; round < 200; ++round) {
        Bytes file = fixtures::gifHeader(40, 40, &fourColours);
        // The code size runs through 1 to 8 over the rounds.
        file.insert(file.end(), {',', 0, 0, 0, 0, 40, 0, 40, 0, 0, static_cast<std::uint8_t>(1 + round % 8)});
        for (int block = 0; block < 3; ++block) {
            file.push_back(255);
            for (int i = 0; i < 255; ++i) {
                // Unsigned arithmetic wraps, so the sequence is the same on every run. The byte is
                // taken from bits 16 to 23 because the low bits of such a generator repeat
                // quickly.
                seed = seed * 1103515245u + 12345u;
                file.push_back(static_cast<std::uint8_t>(seed >> 16));
            }
        }
        file.push_back(0);
        const Decoded d = decode(file);
        // Either result is accepted; what matters is that decode returns, and that a success has
        // the full 4800 bytes.
        if (d.ok) {
            EXPECT_EQ(d.pixels.size(), 40u * 40u * 3u);
        }
    }
}

TEST(GifReader, CodeSizeBeyondEightIsRefused) {
    // Size 0 is refused as well, with the same text as a file that ends before its code-size byte.
    for (const std::uint8_t codeSize : {0, 9, 12, 255}) {
        Bytes file = fixtures::gifHeader(2, 2, &fourColours);
        file.insert(file.end(), {',', 0, 0, 0, 0, 2, 0, 2, 0, 0, codeSize, 1, 0, 0, ';'});
        const Decoded d = decode(file);
        EXPECT_FALSE(d.ok) << int(codeSize);
        EXPECT_EQ(d.error, "Error reading GIF file\nGIFScreen Colormap\nGiving up");
    }
}

TEST(GifReader, GeneratedStreamsDecodeToTheirImage) {
    // Noise, runs and flat areas (long strings and codes defined by their own use), every code
    // size, clear codes anywhere, full tables kept or cleared, odd sub-block sizes, interlace.
    std::mt19937 random(2024);
    // Returns 0 to n - 1, so n must be at least 1. The engine's numbers are fixed by its seed, but
    // the standard leaves the distribution to the library, so a round can hold another image on
    // another platform.
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (int round = 0; round < 300; ++round) {
        const int mapBits = 1 + below(8);
        // Code size 1 cannot work: the second code may already be 4.
        const int minCodeSize = std::max({2, mapBits, 1 + below(8)});
        fixtures::GifImage image;
        // Every tenth round may reach 400 × 300 pixels, which gives the table room to fill.
        image.width = 1 + below(round % 10 == 0 ? 400 : 90);
        image.height = 1 + below(round % 10 == 0 ? 300 : 40);
        image.interlaced = below(2) == 0;
        image.localMap = below(2) == 0;
        for (int i = 0; i < 1 << mapBits; ++i) {
            image.palette.push_back(static_cast<std::uint32_t>(random()) & 0xFFFFFF);
        }
        const int kind = below(4);
        const int run = 1 + below(40);
        for (int i = 0; i < image.width * image.height; ++i) {
            const int noise = below(1 << mapBits);
            const int index = kind == 0   ? noise
                              : kind == 1 ? i / run
                              : kind == 2 ? 0
                                          : (below(8) != 0 ? i / run : noise);
            // i / run outgrows the palette, so the mask wraps it: with four colours, 5 becomes 1.
            image.indices.push_back(static_cast<std::uint8_t>(index & ((1 << mapBits) - 1)));
        }
        // The rows in the order the file stores them; five interlaced rows go out as 0, 4, 2, 1,
        // 3. image.indices keeps display order for the final comparison.
        std::vector<std::uint8_t> order;
        for (const auto& [start, step] :
             image.interlaced ? std::vector<std::pair<int, int>> {{0, 8}, {4, 8}, {2, 4}, {1, 2}}
                              : std::vector<std::pair<int, int>> {{0, 1}}) {
            for (int y = start; y < image.height; y += step) {
                const auto row = image.indices.begin() + static_cast<long>(y) * image.width;
                order.insert(order.end(), row, row + image.width);
            }
        }
        std::set<std::size_t> clearsAt;
        for (int n = below(3); n > 0; --n) {
            // Position 0 changes nothing, since encodeLzw starts with a clear anyway, and a
            // repeated position counts once.
            clearsAt.insert(static_cast<std::size_t>(below(static_cast<int>(order.size()))));
        }
        const int largestBlock = below(3) == 0 ? 2 + below(20) : 255;
        const Bytes data = encodeLzw(order, minCodeSize, clearsAt, below(2) == 0,
                                     [&] { return static_cast<std::size_t>(2 + below(largestBlock - 1)); });

        Bytes file =
            fixtures::gifHeader(image.width, image.height, image.localMap ? nullptr : &image.palette);
        // Just the descriptor and any local map are used from this block; the image data after
        // them comes from encodeLzw.
        const Bytes block = fixtures::gifImageBlock(image);
        file.insert(file.end(), block.begin(),
                    block.begin() + (image.localMap ? 10 + 3 * (1 << mapBits) : 10));
        file.insert(file.end(), data.begin(), data.end());
        file.push_back(';');
        const Decoded d = decode(file);
        ASSERT_TRUE(d.ok) << d.error;
        ASSERT_EQ(d.pixels, expectedPixels(image)) << "round " << round << ", " << image.width << " × "
                                                   << image.height << ", code size " << minCodeSize;
    }
}

TEST(GifReader, UndefinedCodesFollowTheTableAsItStandsAndATableLoopEndsTheImage) {
    // Code size 2: clear 4, end 5, first free entry 6. Code 7 is not defined yet: the reader
    // repeats the last string and its first index, and 6 becomes 1 1. A second 7, now the code
    // being defined, is the undefined 7 (whose table entry is still 0 0) followed by that same
    // first index. Code 6 after the first 7 instead defines 7 with prefix 7, and asking for 7
    // ends the image there. Pixels not reached stay black.
    const struct {
        const char* name;
        std::vector<int> codes;
        std::vector<std::uint8_t> indices;
    } cases[] = {
        {"undefined code", {4, 1, 7, 5}, {1, 1, 1}},
        {"undefined code twice", {4, 1, 7, 7, 5}, {1, 1, 1, 0, 0, 1}},
        {"entry that is its own prefix", {4, 1, 7, 6, 7, 2, 5}, {1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        // The packer widens codes here too: in the second case the end code after both 7s already
        // takes 4 bits.
        CodePacker packer(2);
        for (const int code : c.codes) {
            packer.put(code);
        }
        Bytes file = fixtures::gifHeader(4, 2, &fourColours);
        file.insert(file.end(), {',', 0, 0, 0, 0, 4, 0, 2, 0, 0});
        const Bytes data = packer.imageData([] { return std::size_t {255}; });
        file.insert(file.end(), data.begin(), data.end());
        const Decoded d = decode(file);
        ASSERT_TRUE(d.ok) << c.name << ": " << d.error;
        fixtures::GifImage reached;
        reached.palette = fourColours;
        reached.indices = c.indices;
        std::vector<std::uint8_t> expected = expectedPixels(reached);
        // The picture has 8 pixels, 24 bytes. The first case reaches 3 of them, so 15 zero bytes
        // follow.
        expected.resize(4 * 2 * 3, 0);
        EXPECT_EQ(d.pixels, expected) << c.name;
    }
}

TEST(GifReader, ImagesLargerThanTheirDataCanFillAreRefused) {
    // The LZW data of each: the code-size byte, the sub-blocks, the zero block.
    const struct {
        const char* name;
        int width;
        int height;
        Bytes data;
    } cases[] = {
        {"8 bytes of codes for 8192 × 8192", 8192, 8192, {2, 8, 0x04, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"no codes at all for 4096 × 4096", 4096, 4096, {2, 0}},
        {"data cut off for 8000 × 2000", 8000, 2000, {2, 255, 0x04, 0, 0}},
    };
    // Eight bytes hold at most 21 codes of 3 bits, and each string can be just one pixel longer
    // than the one before: a few hundred pixels against 67,108,864. A small picture cut short, by
    // contrast, is still accepted and padded with black.
    for (const auto& c : cases) {
        Bytes file = fixtures::gifHeader(c.width, c.height, &fourColours);
        file.insert(file.end(), {',', 0, 0, 0, 0});
        fixtures::put16(file, static_cast<unsigned>(c.width));
        fixtures::put16(file, static_cast<unsigned>(c.height));
        file.push_back(0);
        file.insert(file.end(), c.data.begin(), c.data.end());
        const Decoded d = decode(file);
        EXPECT_FALSE(d.ok) << c.name;
        EXPECT_EQ(d.error, "Out of Memory in GIFRead") << c.name;
        EXPECT_TRUE(d.pixels.empty()) << c.name;
    }
}

TEST(GifReader, OneColourAtTheBestLzwRatioStillDecodes) {
    // A full table kept with 12-bit codes, each code its longest string: as many pixels a byte
    // as LZW gives.
    fixtures::GifImage image;
    image.width = 2048;
    image.height = 1024;
    image.palette = fourColours;
    image.indices.assign(static_cast<std::size_t>(image.width) * image.height, 2);
    // Each code covers one pixel more than the last: 1, 2, 3 and so on. 2,047 codes cover
    // 2,096,128 pixels and one more the remaining 1,024, so a limit on pixels per byte must leave
    // room for this.
    const Bytes data = encodeLzw(image.indices, 2, {}, false, [] { return std::size_t {255}; });
    Bytes file = fixtures::gifHeader(image.width, image.height, &fourColours);
    const Bytes block = fixtures::gifImageBlock(image);
    file.insert(file.end(), block.begin(), block.begin() + 10);
    file.insert(file.end(), data.begin(), data.end());
    file.push_back(';');
    const Decoded d = decode(file);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.pixels, expectedPixels(image));
}
