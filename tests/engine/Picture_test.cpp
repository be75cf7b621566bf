/*
 * Tests reading, painting and saving of device-independent bitmaps, loading of BMP, GIF and JPEG
 * files, conversion of a folder of JPEGs, and colour keys. Most tests build a file's bytes in
 * memory, load them directly or through a temporary folder, and compare the decoded pixels with
 * the list the file was made from. Small helpers flatten an image to plain colours, falsify a
 * JPEG's header, or run a load in a child process to measure its memory. Damaged input is as much
 * the subject as good input: the tests fix which files are refused and which load with what data
 * they have.
 */
#include "engine/ColorKey.h"
#include "engine/Dib.h"
#include "engine/JpgFolderConversion.h"
#include "engine/Picture.h"

#include "ErrorLogTail.h"
#include "PictureFixtures.h"
#include "support/MessageBoxAnswers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using fixtures::Bytes;
using platform::gfx::Image;

namespace {

// 3 × 2: red, green, blue / white, black, grey.
const std::vector<std::uint32_t> sixPixels = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
// The same six colours as a colour table, in another order, so that a pixel's position and its
// index differ: red is pixel 0 but index 1, black is pixel 4 but index 0.
const std::vector<std::uint32_t> sixPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080};

void write(const std::string& path, const Bytes& bytes) {
    testsupport::writeFile(path, std::string(bytes.begin(), bytes.end()));
}

// Goes row by row from the top, the order in which sixPixels is written, and drops the alpha byte
// so that results compare directly with 0xRRGGBB lists.
std::vector<std::uint32_t> rgbOf(const Image& image) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            out.push_back(image.argb(x, y) & 0xFFFFFF);
        }
    }
    return out;
}

std::optional<Dib> dibOf(const Bytes& bytes) {
    return readDib(bytes.data(), bytes.size());
}

// The JPEG with its frame header claiming another size than its data holds.
Bytes withFrameSize(Bytes jpeg, int width, int height) {
    // Looks for the baseline frame marker FF C0. Two length bytes and a precision byte follow it,
    // so the height lies at i + 5 and the width at i + 7, high byte first: 8192 becomes 0x20 0x00.
    // Without such a marker the data comes back unchanged.
    for (std::size_t i = 0; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    }
    return jpeg;
}

// Where the entropy-coded data of a (single-scan) JPEG starts: just after its scan header.
std::size_t scanDataAt(const Bytes& jpeg) {
    for (std::size_t i = 0; i + 3 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) {
            // The segment's length counts its own two bytes but not the marker, hence the extra 2:
            // a length of 12 puts the data at i + 14.
            return i + 2 + static_cast<std::size_t>(jpeg[i + 2] << 8 | jpeg[i + 3]);
        }
    }
    // Without a scan header the answer is the end of the file, so a caller that asks for data
    // beyond it fails its size check.
    return jpeg.size();
}

// A 64 × 64 JPEG of gradients, so its scan data runs to a few kilobytes.
Bytes gradientJpeg() {
    std::vector<std::uint32_t> pixels;
    for (std::uint32_t y = 0; y < 64; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) {
            // Red and green reach 63 * 4 = 252 and so stay in their bytes. The product x * y goes
            // up to 3969 and is masked, which makes blue wrap around and gives the encoder detail
            // that compresses badly.
            pixels.push_back((x * 4) << 16 | (y * 4) << 8 | ((x * y) & 255));
        }
    }
    return fixtures::jpegFile(64, 64, pixels);
}

struct ChildRun {
    bool ok {false}; // the child reported back
    bool result {false};
    // ru_maxrss counts kilobytes on Linux, and this field keeps that unit.
    long peakGrowthKb {0};
};

// Runs fn in a forked child and reports its answer and how far the child's peak resident size
// rose above what it started with, so a large allocation shows however briefly it lived.
ChildRun runInChild(const std::function<bool()>& fn) {
    // A process's peak size doesn't fall again, so an earlier, larger test would hide the growth
    // if it were measured in the test process itself. The child compares its own peak before and
    // after fn and sends the difference back through the pipe.
    int fds[2];
    // Without a pipe the default result goes back with ok false, which the caller has to check
    // before it trusts the other fields.
    if (::pipe(fds) != 0) {
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        rusage before {};
        ::getrusage(RUSAGE_SELF, &before);
        const bool result = fn();
        rusage after {};
        ::getrusage(RUSAGE_SELF, &after);
        // Both values travel in one small write, which a pipe delivers whole, so the parent can
        // treat a shorter read as failure.
        const long report[2] = {result ? 1 : 0, after.ru_maxrss - before.ru_maxrss};
        // _exit ends the child at once. A normal return would carry on with the remaining tests in
        // a second copy of the test program, and exit would flush output buffers copied from the
        // parent.
        const bool written = ::write(fds[1], report, sizeof report) == sizeof report;
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    ChildRun run;
    long report[2] = {};
    // The parent has closed its own write end by now, so a child that dies before reporting makes
    // read return 0 instead of blocking. After a failed fork, pid is -1 and the read is skipped.
    run.ok = pid > 0 && ::read(fds[0], report, sizeof report) == sizeof report;
    ::close(fds[0]);
    // Waiting reaps the child and also catches a crash: a child ended by a signal fails WIFEXITED,
    // and one that could not write its report exits with 1.
    if (pid > 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.ok = run.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    run.result = report[0] != 0;
    run.peakGrowthKb = report[1];
    return run;
}

} // namespace

TEST(Dib, EveryLayoutReadsToTheSamePixels) {
    using L = fixtures::BmpLayout;
    // Each layout gives bit count, compression, header size, row order, colour table, channel
    // masks and the stored colour count. A stored count of 0 stands for a full table, 256 entries
    // at 8 bits or 16 at 4 bits. The masks put red in the second byte and blue in the top one, so
    // a reader that assumes the usual byte order gets the colours wrong.
    const struct {
        const char* name;
        L layout;
    } cases[] = {
        {"8-bit palette", {8, 0, 40, false, sixPalette, {}, 6}},
        {"8-bit, full table",
         {8,
          0,
          40,
          false,
          [] {
              // resize fills the entries after the sixth with 0, which is black; no pixel uses
              // them.
              auto p = sixPalette;
              p.resize(256);
              return p;
          }(),
          {},
          0}},
        {"4-bit",
         {4,
          0,
          40,
          false,
          [] {
              auto p = sixPalette;
              p.resize(16);
              return p;
          }(),
          {},
          0}},
        {"24-bit", {24, 0, 40, false, {}, {}, 0}},
        {"24-bit top-down", {24, 0, 40, true, {}, {}, 0}},
        {"32-bit", {32, 0, 40, false, {}, {}, 0}},
        {"32-bit bit fields", {32, 3, 40, false, {}, {0x0000FF00, 0x00FF0000, 0xFF000000}, 0}},
        {"32-bit bit fields, 124-byte header",
         {32, 3, 124, true, {}, {0x0000FF00, 0x00FF0000, 0xFF000000}, 0}},
        {"24-bit, 108-byte header", {24, 0, 108, false, {}, {}, 0}},
    };
    for (const auto& c : cases) {
        const auto dib = dibOf(fixtures::bmpFile(c.layout, 3, 2, sixPixels));
        ASSERT_TRUE(dib) << c.name;
        const auto image = dibToBitmap(*dib);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(rgbOf(*image), sixPixels) << c.name;
        // rgbOf drops alpha, so opacity needs its own check: the image must come out opaque from
        // these layouts.
        EXPECT_EQ(image->argb(0, 0) >> 24, 255u) << c.name;
    }
}

TEST(Dib, SixteenBitPixelsScaleToEightBits) {
    const std::vector<std::uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    for (const bool is565 : {false, true}) {
        // Compression 0 at 16 bits means five bits per channel. The 565 form needs compression 3
        // and explicit masks, which give green six bits.
        fixtures::BmpLayout layout {16, is565 ? 3u : 0u, 40, false, {}, {}, 0};
        if (is565) {
            layout.masks = {0xF800, 0x07E0, 0x001F};
        }
        const auto dib = dibOf(fixtures::bmpFile(layout, 2, 2, pixels));
        ASSERT_TRUE(dib);
        const auto image = dibToBitmap(*dib);
        ASSERT_TRUE(image);
        // Full channels must come out as 255. A plain shift would fall short: 31 << 3 is 248 and
        // 63 << 2 is 252.
        EXPECT_EQ(rgbOf(*image), pixels) << (is565 ? "565" : "555");
    }
}

TEST(Dib, CraftedSizesAndCountsAreRefused) {
    // The unchanged file has to load first; otherwise the refusals below would prove nothing about
    // the patched fields.
    const Bytes good = fixtures::bmpFile({8, 0, 40, false, sixPalette, {}, 6}, 3, 2, sixPixels);
    ASSERT_TRUE(dibOf(good));
    // Overwrites four bytes of a copy, low byte first, and leaves the rest of the file valid, so a
    // refusal can be traced to the patched field.
    auto patched = [&good](std::size_t offset, std::uint32_t value, std::size_t keep = 0) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i) {
            b[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
        }
        if (keep != 0) {
            b.resize(keep);
        }
        return b;
    };
    // A row of three 8-bit indices has one byte of padding, so cutting three bytes removes real
    // pixels as well as padding.
    const Bytes cut(good.begin(), good.end() - 3);
    // A 1 × 1 picture at 24 bits with the 12-byte OS/2 header. readDib has to refuse that header
    // size, even though Picture::load accepts complete files of this kind.
    const Bytes core = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0,  26, 0, 0, 0, 12,
                        0,   0,   0, 1, 0, 1, 0, 1, 0, 24, 0,  0, 0, 0};
    // The offsets count from the start of the file: 10 is the pixel offset, 14 the header size, 18
    // the width, 22 the height, 28 the bit count, 30 the compression and 46 the colour count.
    // 0xFFFFFFFD is -3 as a signed width, and 200 colours would need 800 bytes of table.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"12-byte core header", core},
        {"not BM", patched(0, 0x4D41)},
        {"header longer than the file", patched(14, 5000)},
        {"colour count beyond the file", patched(46, 200)},
        {"colour count above 256", patched(46, 300)},
        {"width overflowing the stride", patched(18, 0x7FFFFFFF)},
        {"height beyond the file", patched(22, 4000)},
        {"negative width", patched(18, 0xFFFFFFFD)},
        {"pixel offset beyond the file", patched(10, 100000)},
        {"bit count 7", patched(28, 0x00000007)},
        {"pixels cut short", cut},
        {"unknown compression", patched(30, 9)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(dibOf(c.bytes)) << c.name;
    }
}

TEST(Dib, SavingWritesHeadersAndReadsBack) {
    const testsupport::TempDir dir;
    Image image(3, 2);
    for (int i = 0; i < 6; ++i) {
        // Turns the running number into column and row: i = 4 gives x = 1, y = 1. Full alpha is
        // set because the final check compares whole images, not just their colours.
        image.setArgb(i % 3, i / 3, 0xFF000000 | sixPixels[static_cast<std::size_t>(i)]);
    }
    const Dib dib = bitmapToDib(image);
    EXPECT_EQ(dib.bitCount(), 24);
    ASSERT_EQ(saveDibFile(&dib, dir.file("out.bmp")), 0);
    const std::string bytes = testsupport::readFile(dir.file("out.bmp"));
    ASSERT_GE(bytes.size(), 54u);
    // Reads a little-endian value. Each char is made unsigned first, since a byte of 0x80 or more
    // could otherwise sign-extend and spoil the higher bits.
    auto at32 = [&bytes](std::size_t o) {
        return static_cast<std::uint32_t>(
            static_cast<std::uint8_t>(bytes[o]) | static_cast<std::uint8_t>(bytes[o + 1]) << 8 |
            static_cast<std::uint8_t>(bytes[o + 2]) << 16 | static_cast<std::uint8_t>(bytes[o + 3]) << 24);
    };
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(at32(10), 54u) << "pixel offset";
    EXPECT_EQ(at32(2), 54u + 2 * 12) << "file size: two rows of 9 bytes padded to 12";
    EXPECT_EQ(bytes.size(), 54u + 24);
    const auto back = readDibFile(dir.file("out.bmp"));
    ASSERT_TRUE(back);
    EXPECT_EQ(*dibToBitmap(*back), image);
}

TEST(Dib, SavingRefusesWhatItCannotWrite) {
    const testsupport::TempDir dir;
    EXPECT_EQ(saveDibFile(nullptr, dir.file("a.bmp")), -1);
    Dib dib = bitmapToDib(Image(4, 4));
    Dib coreHeader = dib;
    // Field 0 is the header's own size, so this copy claims to have a 12-byte OS/2 header.
    coreHeader.setField32(0, 12);
    EXPECT_EQ(saveDibFile(&coreHeader, dir.file("b.bmp")), -1);
    Dib shortBlock = dib;
    // Four pixels of three bytes fill a 12-byte row without padding, so the missing byte belongs
    // to a pixel.
    shortBlock.block().pop_back();
    EXPECT_EQ(saveDibFile(&shortBlock, dir.file("c.bmp")), -1);
    // Saving doesn't create folders; a path into a missing one is an ordinary failure.
    EXPECT_EQ(saveDibFile(&dib, dir.file("missing-folder/d.bmp")), -1);
}

TEST(Dib, PaintCopiesOrStretchesAndClips) {
    Image source(2, 2);
    source.setArgb(0, 0, 0xFF110000);
    source.setArgb(1, 0, 0xFF220000);
    source.setArgb(0, 1, 0xFF330000);
    source.setArgb(1, 1, 0xFF440000);
    Image target(5, 5);
    // Rectangles are left, top, right, bottom with the far edges excluded: {3, 3, 5, 5} is 2 × 2,
    // so this is a plain copy and target (4, 4) gets source (1, 1).
    EXPECT_TRUE(paintDib(target, {3, 3, 5, 5}, source, {0, 0, 2, 2}));
    EXPECT_EQ(target.argb(4, 4), 0xFF440000u);
    Image stretched(4, 4);
    // Doubling repeats pixels without blending: x = 1 maps to 1 * 2 / 4 = 0 and x = 2 to 1, so (2,
    // 1) shows source (1, 0).
    EXPECT_TRUE(paintDib(stretched, {0, 0, 4, 4}, source, {0, 0, 2, 2}));
    EXPECT_EQ(stretched.argb(1, 1), 0xFF110000u);
    EXPECT_EQ(stretched.argb(2, 1), 0xFF220000u);
    EXPECT_EQ(stretched.argb(3, 3), 0xFF440000u);
    Image clipped(2, 2);
    // The 4 × 4 destination starts outside the image. Clipping must keep the scale: target (0, 0)
    // lies one pixel into the rectangle and still maps to source (0, 0).
    EXPECT_TRUE(paintDib(clipped, {-1, -1, 3, 3}, source, {0, 0, 2, 2}));
    EXPECT_EQ(clipped.argb(0, 0), 0xFF110000u);
    // A destination of zero width paints nothing and reports false.
    EXPECT_FALSE(paintDib(clipped, {0, 0, 0, 2}, source, {0, 0, 2, 2}));
}

TEST(Picture, LoadsByTheLastThreeCharactersOfTheName) {
    const testsupport::TempDir dir;
    fixtures::GifImage gif;
    gif.width = 3;
    gif.height = 2;
    // A GIF colour table holds a power of two entries, so the six colours are padded to eight.
    gif.palette = {0, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080, 0, 0};
    gif.indices = {1, 2, 3, 4, 0, 5};
    write(dir.file("a.bmp"), fixtures::bmpFile({24, 0, 40, false, {}, {}, 0}, 3, 2, sixPixels));
    write(dir.file("b.BMP"), fixtures::bmpFile({32, 0, 40, false, {}, {}, 0}, 3, 2, sixPixels));
    write(dir.file("c.gif"), fixtures::gifFile(gif));
    for (const char* name : {"a.bmp", "b.BMP", "c.gif"}) {
        Picture picture;
        EXPECT_TRUE(picture.load(dir.file(name))) << name;
        ASSERT_TRUE(picture.hasBitmap()) << name;
        EXPECT_EQ(rgbOf(*picture.bitmap()), sixPixels) << name;
    }
}

namespace {

// Colour 0 is not black, so pixels a stream never reaches (which keep index 0) show.
const std::vector<std::uint32_t> runPalette = {0x101010, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080};

// Turns expected indices, top row first, into colours. The lookup is unchecked, so the indices
// must stay below 6, the size of runPalette.
std::vector<std::uint32_t> coloursOf(const std::vector<int>& indices) {
    std::vector<std::uint32_t> out;
    for (const int i : indices) {
        out.push_back(runPalette[static_cast<std::size_t>(i)]);
    }
    return out;
}

} // namespace

TEST(Picture, RunLengthAndOs2BmpsLoad) {
    const testsupport::TempDir dir;
    std::vector<std::uint32_t> palette16 = runPalette;
    palette16.resize(16);
    const std::vector<std::uint32_t> blackWhite = {0xFFFFFF, 0x000000, 0x000000,
                                                   0x000000, 0xFFFFFF, 0x000000};
    // In the delta case, {1, 1} draws one pixel at the bottom left and moves to x = 1. The bytes
    // 0, 2, 1, 2 then skip one column and two rows up, and {1, 3} draws colour 3 in the top right
    // corner. What was skipped keeps index 0.
    const struct {
        const char* name;
        Bytes bytes;
        int width;
        std::vector<std::uint32_t> pixels; // top row first
    } cases[] = {
        // Rows arrive bottom first: runs, an end of line, an odd absolute run with its pad byte,
        // a delta, the end of the bitmap.
        {"RLE8",
         fixtures::rleBmpFile(8, 4, 3, runPalette, {3, 1, 1, 2, 0, 0,         // 1 1 1 2
                                                    0, 3, 2, 3, 1, 0, 0, 0,   // 2 3 1, the rest untouched
                                                    0, 2, 1, 0, 2, 4, 0, 1}), // skip 1, 4 4, end
         4, coloursOf({0, 4, 4, 0, 2, 3, 1, 0, 1, 1, 1, 2})},
        // Runs alternate the two indices of their byte; absolute runs count indices, not bytes.
        {"RLE4",
         fixtures::rleBmpFile(4, 5, 3, palette16,
                              {5, 0x12, 0,    0,                        // 1 2 1 2 1
                               0, 3,    0x34, 0x50, 2,    0x21, 0, 0,   // 3 4 5, then 2 1
                               0, 5,    0x12, 0x34, 0x50, 0,    0, 1}), // 1 2 3 4 5 in 3 bytes + pad
         5, coloursOf({1, 2, 3, 4, 5, 3, 4, 5, 2, 1, 1, 2, 1, 2, 1})},
        {"RLE8 delta across rows", fixtures::rleBmpFile(8, 3, 3, runPalette, {1, 1, 0, 2, 1, 2, 1, 3, 0, 1}),
         3, coloursOf({0, 0, 3, 0, 0, 0, 1, 0, 0})},
        {"OS/2 1-bit", fixtures::coreBmpFile(1, 3, 2, {0x000000, 0xFFFFFF}, blackWhite), 3, blackWhite},
        {"OS/2 4-bit", fixtures::coreBmpFile(4, 3, 2, palette16, sixPixels), 3, sixPixels},
        {"OS/2 8-bit", fixtures::coreBmpFile(8, 3, 2, sixPalette, sixPixels), 3, sixPixels},
        {"OS/2 24-bit", fixtures::coreBmpFile(24, 3, 2, {}, sixPixels), 3, sixPixels},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file("p.bmp");
        write(path, c.bytes);
        Picture picture;
        EXPECT_TRUE(picture.load(path)) << c.name;
        ASSERT_TRUE(picture.hasBitmap()) << c.name;
        // The flat pixel list can't tell 3 × 2 from 2 × 3, so the width is checked separately.
        EXPECT_EQ(picture.bitmap()->width(), c.width) << c.name;
        EXPECT_EQ(rgbOf(*picture.bitmap()), c.pixels) << c.name;
    }
    write(dir.file("os2.bmp"), fixtures::coreBmpFile(24, 3, 2, {}, sixPixels));
    EXPECT_FALSE(readDibFile(dir.file("os2.bmp"))) << "the DIB functions still take 40-byte headers only";
}

TEST(Picture, MalformedRunsStayInsideThePicture) {
    const testsupport::TempDir dir;
    using Pixels = std::optional<std::vector<std::uint32_t>>;
    const auto rle8 = [](const Bytes& stream) { return fixtures::rleBmpFile(8, 2, 2, runPalette, stream); };
    std::vector<std::uint32_t> palette16 = runPalette;
    palette16.resize(16);
    // Source for the damaged OS/2 cases. Its colour entries take three bytes each, so a file that
    // ends 10 bytes into the table breaks off inside the fourth entry.
    const Bytes os2 = fixtures::coreBmpFile(8, 3, 2, sixPalette, sixPixels);
    // Run data that overshoots or stops early still loads, with the excess dropped: {5, 1} in a
    // row of two draws two pixels and doesn't spill into the next row. An index beyond the table
    // gives black, not colour 0. Files whose declared sizes don't match their length are refused
    // outright.
    const struct {
        const char* name;
        Bytes bytes;
        Pixels pixels; // 2 × 2, top row first; none when the file is refused
    } cases[] = {
        {"run past the row's end is cut there", rle8({5, 1, 0, 1}), coloursOf({0, 0, 1, 1})},
        {"absolute run past the row's end", rle8({0, 4, 1, 2, 3, 4, 0, 1}), coloursOf({0, 0, 1, 2})},
        {"delta past the right and the top", rle8({0, 2, 9, 9, 1, 2, 0, 1}), coloursOf({0, 0, 0, 0})},
        {"rows past the top", rle8({2, 1, 0, 0, 2, 2, 0, 0, 2, 3, 0, 0, 2, 4, 0, 1}),
         coloursOf({2, 2, 1, 1})},
        {"no end of bitmap", rle8({2, 3}), coloursOf({0, 0, 3, 3})},
        {"escape cut by the file's end", rle8({2, 1, 0}), coloursOf({0, 0, 1, 1})},
        {"delta cut by the file's end", rle8({1, 1, 0, 2, 1}), coloursOf({0, 0, 1, 0})},
        {"absolute run cut by the file's end", rle8({0, 9, 5, 4}), coloursOf({0, 0, 5, 4})},
        {"RLE4 absolute run cut by the file's end",
         fixtures::rleBmpFile(4, 2, 2, palette16, {0, 7, 0x12, 0x34}), coloursOf({0, 0, 1, 2})},
        {"index beyond the colour table", rle8({2, 200, 0, 1}),
         std::vector<std::uint32_t> {runPalette[0], runPalette[0], 0, 0}},
        {"image size beyond the file", fixtures::rleBmpFile(8, 2, 2, runPalette, {2, 1, 0, 1}, 1000),
         std::nullopt},
        {"OS/2 pixels cut short", Bytes(os2.begin(), os2.end() - 1), std::nullopt},
        {"OS/2 colour table cut short", Bytes(os2.begin(), os2.begin() + 14 + 12 + 10), std::nullopt},
        {"OS/2 width 0",
         [&] {
             Bytes b = os2;
             // In the 12-byte header the width is a 16-bit value at offset 18, so two bytes are
             // enough to clear it.
             b[18] = b[19] = 0;
             return b;
         }(),
         std::nullopt},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file("m.bmp");
        write(path, c.bytes);
        Picture picture;
        EXPECT_EQ(picture.load(path), c.pixels.has_value()) << c.name;
        // The second condition keeps a failed load from dereferencing a missing bitmap; the check
        // above has already recorded the failure.
        if (c.pixels && picture.hasBitmap()) {
            EXPECT_EQ(rgbOf(*picture.bitmap()), *c.pixels) << c.name;
        }
    }
}

TEST(Picture, JpegDecodesCloseToItsSource) {
    const testsupport::TempDir dir;
    // 16 × 16 in four flat 8 × 8 blocks, so the blocks survive compression almost exactly.
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Top left is red, top right green, bottom left blue, bottom right white.
            pixels.push_back(y < 8 ? (x < 8 ? 0xFF0000 : 0x00FF00) : (x < 8 ? 0x0000FF : 0xFFFFFF));
        }
    }
    write(dir.file("d.JPG"), fixtures::jpegFile(16, 16, pixels));
    Picture picture;
    ASSERT_TRUE(picture.load(dir.file("d.JPG")));
    const Image& image = *picture.bitmap();
    ASSERT_EQ(image.width(), 16);
    ASSERT_EQ(image.height(), 16);
    // Each point lies well inside its block, where colours bleeding across block borders matter
    // least. The tolerance of 24 allows for lossy coding while still telling the four colours
    // apart.
    for (const auto& [x, y, rgb] :
         {std::tuple {3, 3, 0xFF0000u}, {12, 3, 0x00FF00u}, {3, 12, 0x0000FFu}, {12, 12, 0xFFFFFFu}}) {
        const std::uint8_t* p = image.pixel(x, y);
        EXPECT_NEAR(p[0], static_cast<int>(rgb >> 16 & 255), 24) << x << "," << y;
        EXPECT_NEAR(p[1], static_cast<int>(rgb >> 8 & 255), 24) << x << "," << y;
        EXPECT_NEAR(p[2], static_cast<int>(rgb & 255), 24) << x << "," << y;
    }
}

TEST(Picture, NoBitmapMeansFalse) {
    const testsupport::TempDir dir;
    // Answers the message box that a broken JPEG raises and records it, so the test can run
    // unattended and count the boxes afterwards.
    const testsupport::MessageBoxAnswers answers(platform::MessageBoxResult::Ok);
    const Bytes jpeg = fixtures::jpegFile(8, 8, std::vector<std::uint32_t>(64, 0x123456));
    // The data is a valid JPEG, but the last three characters of this name are "peg", so the
    // loader doesn't take it for one.
    write(dir.file("x.jpeg"), jpeg);
    write(dir.file("x.txt"), jpeg);
    write(dir.file("bad.gif"), {'G', 'I', 'F', '8', '9', 'a'});
    write(dir.file("bad.jpg"), {0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3});
    write(dir.file("core.bmp"),
          {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 12, 0, 0, 0, 1, 0, 1, 0, 1, 0, 24, 0});
    write(dir.file("good.bmp"), fixtures::bmpFile({24, 0, 40, false, {}, {}, 0}, 3, 2, sixPixels));
    for (const char* name : {"x.jpeg", "x.txt", "bad.gif", "bad.jpg", "core.bmp", "missing.bmp"}) {
        Picture picture;
        // Starts from a loaded picture to show that a failed load also clears the old bitmap
        // instead of leaving it on display.
        ASSERT_TRUE(picture.load(dir.file("good.bmp")));
        EXPECT_FALSE(picture.load(dir.file(name))) << name;
        EXPECT_FALSE(picture.hasBitmap()) << name << ": the earlier bitmap is gone too";
    }
    // Six loads fail but just one box appears; the other failures stay silent towards the user.
    ASSERT_EQ(answers.asked().size(), 1u) << "the broken JPEG's library message";
    EXPECT_EQ(answers.asked()[0].caption, "JPEG Error");
}

TEST(Picture, TinyFilesCannotDeclareHugePictures) {
    const testsupport::TempDir dir;
    // 35 bytes: an 8192 × 8192 image whose LZW data is 8 bytes long.
    Bytes gif = fixtures::gifHeader(8192, 8192, nullptr);
    // The image size is stored low byte first, 0x00 0x20 for 8192. The data block holds 8 bytes,
    // and codes of at least 3 bits allow no more than 21 of them, far too few for 67 million
    // pixels.
    gif.insert(gif.end(),
               {',', 0, 0, 0, 0, 0x00, 0x20, 0x00, 0x20, 0, 2, 8, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, ';'});
    ASSERT_EQ(gif.size(), 35u);
    const Bytes jpeg = withFrameSize(gradientJpeg(), 8192, 8192);
    // Keeps 40 bytes of scan data, so this file has both a false size and a missing end.
    const Bytes cutJpeg(jpeg.begin(), jpeg.begin() + static_cast<long>(scanDataAt(jpeg) + 40));
    const struct {
        const char* name;
        const char* file;
        Bytes bytes;
    } cases[] = {
        {"35-byte GIF of 8192 × 8192", "huge.gif", gif},
        {"complete JPEG data under an 8192 × 8192 header", "huge.jpg", jpeg},
        {"cut JPEG under an 8192 × 8192 header", "cut.jpg", cutJpeg},
    };
    // 8192 * 8192 pixels take 64 MiB even at one byte each, so a buffer for the declared size that
    // is actually filled can't stay under this limit.
    constexpr long limitKb = 64 * 1024;
    for (const auto& c : cases) {
        write(dir.file(c.file), c.bytes);
        const ChildRun run = runInChild([&] {
            Picture picture;
            return picture.load(dir.file(c.file));
        });
        // The measurement has to be valid first: a crashed child would otherwise look like a
        // refused file with little memory use.
        ASSERT_TRUE(run.ok) << c.name;
        EXPECT_FALSE(run.result) << c.name;
        EXPECT_LT(run.peakGrowthKb, limitKb) << c.name;
    }
}

TEST(Picture, LargePicturesWithTheirDataStillLoad) {
    const testsupport::TempDir dir;
    // Guards the opposite side of the test above: a size check that is too strict would turn away
    // honest files that compress extremely well.
    constexpr int side = 1024;
    // One colour: the best a GIF's or a JPEG's coding compresses, so the closest to any bound.
    fixtures::GifImage gif;
    gif.width = gif.height = side;
    gif.palette = {0x336699, 0};
    gif.indices.assign(static_cast<std::size_t>(side) * side, 0);
    write(dir.file("flat.gif"), fixtures::gifFile(gif));
    write(dir.file("flat.jpg"),
          fixtures::jpegFile(side, side, std::vector<std::uint32_t>(side * side, 0x336699)));
    write(dir.file("flat.bmp"), fixtures::bmpFile({24, 0, 40, false, {}, {}, 0}, side, side,
                                                  std::vector<std::uint32_t>(side * side, 0x336699)));
    for (const char* name : {"flat.gif", "flat.jpg", "flat.bmp"}) {
        Picture picture;
        ASSERT_TRUE(picture.load(dir.file(name))) << name;
        EXPECT_EQ(picture.bitmap()->width(), side) << name;
        EXPECT_EQ(picture.bitmap()->height(), side) << name;
        // The last pixel of the last row shows that decoding went all the way to the end.
        const std::uint8_t* p = picture.bitmap()->pixel(side - 1, side - 1);
        EXPECT_NEAR(p[0], 0x33, 4) << name;
        EXPECT_NEAR(p[2], 0x99, 4) << name;
    }
}

TEST(Picture, CutJpegFailsWithALogLine) {
    const testsupport::TempDir dir;
    const Bytes jpeg = gradientJpeg();
    const std::size_t data = scanDataAt(jpeg);
    // Makes sure that a cut 200 bytes into the scan really loses picture data.
    ASSERT_GT(jpeg.size(), data + 400);
    Bytes endedEarly(jpeg.begin(), jpeg.begin() + static_cast<long>(data + 200));
    // FF D9 is the end marker, so this file is formally closed although most of its scan is
    // missing.
    endedEarly.insert(endedEarly.end(), {0xFF, 0xD9});
    const struct {
        const char* name;
        Bytes bytes;
        // For a case that must fail, this text has to appear in the newest log entry.
        const char* logged;
    } cases[] = {
        {"file cut inside the scan", Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(data + 200)),
         "Premature end of JPEG file"},
        {"file cut just before its end marker", Bytes(jpeg.begin(), jpeg.end() - 2), ""},
        {"scan ended early by the end marker", endedEarly, "premature end of data segment"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file("cut.jpg");
        write(path, c.bytes);
        const std::size_t linesBefore = fixtures::errorLogLineCount();
        Picture picture;
        const bool loaded = picture.load(path);
        if (*c.logged == 0) {
            // All the pixels are there: only the end marker is missing.
            EXPECT_TRUE(loaded) << c.name;
            continue;
        }
        EXPECT_FALSE(loaded) << c.name;
        EXPECT_FALSE(picture.hasBitmap()) << c.name;
        // Exactly one line per failure: neither a silent refusal nor a warning repeated for each
        // damaged block.
        EXPECT_EQ(fixtures::errorLogLineCount(), linesBefore + 1) << c.name;
        EXPECT_NE(fixtures::lastErrorLogText().find(c.logged), std::string::npos)
            << c.name << ": " << fixtures::lastErrorLogText();
        EXPECT_NE(fixtures::lastErrorLogText().find(path), std::string::npos) << c.name;
    }
}

TEST(Picture, JpgFolderConversionWritesOneBmpPerJpeg) {
    const testsupport::TempDir dir;
    const Bytes jpeg = fixtures::jpegFile(8, 8, std::vector<std::uint32_t>(64, 0x00FF00));
    write(dir.file("skin.ini"), {});
    EXPECT_FALSE(convertJpgFolderToBmp(dir.file("skin.ini")));
    // The one entry is skin.ini itself. The path passed in names a file, and its folder is the one
    // searched.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "nothing written";

    write(dir.file("a.JPG"), jpeg);
    write(dir.file("b.jpg"), jpeg);
    EXPECT_TRUE(convertJpgFolderToBmp(dir.file("skin.ini")));
    // The stem keeps its case and the extension becomes upper-case BMP, whichever way the JPEG's
    // was written.
    for (const char* name : {"a.BMP", "b.BMP"}) {
        Picture picture;
        ASSERT_TRUE(picture.load(dir.file(name))) << name;
        EXPECT_NEAR(picture.bitmap()->pixel(4, 4)[1], 255, 8) << name;
    }

    // A BMP that cannot be written (a folder holds its name) is logged by name; the answer is
    // still that JPEG files were found.
    std::filesystem::create_directory(dir.file("c.BMP"));
    write(dir.file("c.jpg"), jpeg);
    EXPECT_TRUE(convertJpgFolderToBmp(dir.file("skin.ini")));
    EXPECT_NE(fixtures::lastErrorLogText().find("cannot write " + dir.file("c.BMP")), std::string::npos)
        << fixtures::lastErrorLogText();
}

TEST(ColorKey, MatchesColoursAndTheTopLeftPixel) {
    Image image(2, 1);
    image.setArgb(0, 0, 0xFF102030);
    image.setArgb(1, 0, 0xFFFF00FF);
    platform::gfx::Surface surface(image);
    EXPECT_EQ(matchSurfaceColor(surface, 0x00FF00FF), 0xFF00FF) << "magenta, 0x00BBGGRR in";
    // Magenta reads the same in both byte orders, so this colour is what shows the swap: 0x302010
    // in blue-green-red order comes back as 0x102030.
    EXPECT_EQ(matchSurfaceColor(surface, 0x00302010), 0x102030);
    // invalidColor asks for the top left pixel's colour instead of a given one.
    EXPECT_EQ(matchSurfaceColor(surface, invalidColor), 0x102030);
    setSurfaceColorKey(surface, invalidColor);
    EXPECT_EQ(surface.colorKey(), 0x102030u);
    platform::gfx::Surface empty {Image()};
    // An empty image has no pixel to match, which is reported as -1, a value no 24-bit colour can
    // take.
    EXPECT_EQ(matchSurfaceColor(empty, 0), -1);
}
