#include "engine/GifReader.h"

#include "PictureFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using fixtures::Bytes;

namespace {

const std::vector<std::uint32_t> fourColours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

struct Decoded {
    bool ok {false};
    std::string error {"No Error"};
    std::vector<std::uint8_t> pixels;
    int width {-1};
    int height {-1};
};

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
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.indices.push_back(
                static_cast<std::uint8_t>((x + 2 * y) % static_cast<int>(palette.size())));
        }
    }
    return image;
}

std::vector<std::uint8_t> expectedPixels(const fixtures::GifImage& image) {
    std::vector<std::uint8_t> rgb;
    for (std::uint8_t index : image.indices) {
        const std::uint32_t c = image.palette[index];
        rgb.insert(rgb.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                               static_cast<std::uint8_t>(c)});
    }
    return rgb;
}

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(GifReader, FileLevelFailuresHaveTheirTexts) {
    const testsupport::TempDir dir;
    Decoded d;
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
    const Bytes localBlock = fixtures::gifImageBlock(local);
    const Bytes globalBlock = fixtures::gifImageBlock(pattern(2, 2));
    // An image block cut right after its descriptor (and local map): no code-size byte.
    const Bytes localCut(localBlock.begin(), localBlock.begin() + 10 + 12);
    const Bytes globalCut(globalBlock.begin(), globalBlock.begin() + 10);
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
        palette.push_back(i << 16 | (255 - i) << 8 | (i * 7 & 255));
    }
    fixtures::GifImage image;
    image.width = 300;
    image.height = 200;
    image.palette = palette;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            image.indices.push_back(static_cast<std::uint8_t>((x / 3 + y * y) % 256));
        }
    }
    const Decoded d = decode(fixtures::gifFile(image));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.pixels, expectedPixels(image));
}

TEST(GifReader, InterlacedImageMatchesItsPlainTwinAtEveryHeight) {
    for (int height = 1; height <= 17; ++height) {
        fixtures::GifImage plain = pattern(5, height);
        fixtures::GifImage interlaced = plain;
        interlaced.interlaced = true;
        const Decoded a = decode(fixtures::gifFile(plain));
        const Decoded b = decode(fixtures::gifFile(interlaced));
        ASSERT_TRUE(a.ok && b.ok) << a.error << b.error;
        EXPECT_EQ(b.pixels, a.pixels) << "height " << height;
        EXPECT_EQ(b.pixels, expectedPixels(plain)) << "height " << height;
    }
}

TEST(GifReader, AspectByteWarnsOnlyForNonSquarePixels) {
    const fixtures::GifImage image = pattern(3, 3);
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
    file.resize(headerSize + 10 + 1 + 1 + 6);
    const Decoded d = decode(file);
    ASSERT_TRUE(d.ok) << d.error;
    ASSERT_EQ(d.pixels.size(), 16u * 16u * 3u);
    const std::vector<std::uint8_t> expected = expectedPixels(image);
    EXPECT_EQ(d.pixels[0], expected[0]) << "the first pixel arrived";
    EXPECT_TRUE(std::all_of(d.pixels.end() - 48, d.pixels.end(), [](std::uint8_t v) { return v == 0; }))
        << "the last row was never reached";
}

TEST(GifReader, CorruptCodesNeitherLoopNorOverrun) {
    // Code size 8 with a random code stream: undefined codes, early ends, cycles in the table.
    std::uint32_t seed = 12345;
    for (int round = 0; round < 200; ++round) {
        Bytes file = fixtures::gifHeader(40, 40, &fourColours);
        file.insert(file.end(), {',', 0, 0, 0, 0, 40, 0, 40, 0, 0, static_cast<std::uint8_t>(1 + round % 8)});
        for (int block = 0; block < 3; ++block) {
            file.push_back(255);
            for (int i = 0; i < 255; ++i) {
                seed = seed * 1103515245u + 12345u;
                file.push_back(static_cast<std::uint8_t>(seed >> 16));
            }
        }
        file.push_back(0);
        const Decoded d = decode(file);
        if (d.ok) {
            EXPECT_EQ(d.pixels.size(), 40u * 40u * 3u);
        }
    }
}

TEST(GifReader, CodeSizeBeyondEightIsRefused) {
    for (const std::uint8_t codeSize : {0, 9, 12, 255}) {
        Bytes file = fixtures::gifHeader(2, 2, &fourColours);
        file.insert(file.end(), {',', 0, 0, 0, 0, 2, 0, 2, 0, 0, codeSize, 1, 0, 0, ';'});
        const Decoded d = decode(file);
        EXPECT_FALSE(d.ok) << int(codeSize);
        EXPECT_EQ(d.error, "Error reading GIF file\nGIFScreen Colormap\nGiving up");
    }
}
