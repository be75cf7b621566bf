// Decoding a 1024 × 1024 GIF and a 1024 × 1024 24-bit BMP from memory, against copying the same
// number of bytes (the decoded RGB size) with memcpy.

#include "BenchRatio.h"

#include "engine/Dib.h"
#include "engine/GifReader.h"

#include "engine/PictureFixtures.h" // the test generators

#include <cstring>
#include <vector>

namespace {

constexpr int side = 1024;
// Casting side first makes the whole product a std::size_t: 1024 × 1024 × 3 = 3,145,728 bytes for
// each pass of BM_Memcpy.
constexpr std::size_t rgbBytes = static_cast<std::size_t>(side) * side * 3;

// A picture with areas, gradients and some noise, like a skin or a texture.
fixtures::GifImage gifPicture() {
    fixtures::GifImage image;
    image.width = side;
    image.height = side;
    for (std::uint32_t i = 0; i < 256; ++i) {
        // Entry 100 packs 100, 300 & 255 = 44 and 155 from the high byte down. With 256 entries,
        // every byte value is a valid index.
        image.palette.push_back(i << 16 | ((i * 3) & 255) << 8 | (255 - i));
    }
    // The fixed seed makes each call return the same picture, so the GIF and the BMP hold the same
    // image although each is generated separately.
    std::uint32_t seed = 1;
    image.indices.resize(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            seed = seed * 1103515245u + 12345u;
            // About one pixel in sixteen gets noise of 0 to 7, from bits 24 to 26; the shift binds
            // tighter than the &.
            const int noise = (seed >> 16) % 16 == 0 ? static_cast<int>(seed >> 24 & 7) : 0;
            // Tiles of 16 × 16 share a base index: x = 160, y = 320 gives 50 + 60 = 110. The
            // largest sum, 315 + 189 + 7 = 511, wraps to 255.
            image.indices[static_cast<std::size_t>(y) * side + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(((x / 16) * 5 + (y / 16) * 3 + noise) & 255);
        }
    }
    return image;
}

const fixtures::Bytes& gifBytes() {
    static const fixtures::Bytes bytes = fixtures::gifFile(gifPicture());
    return bytes;
}

const fixtures::Bytes& bmpBytes() {
    static const fixtures::Bytes bytes = [] {
        const fixtures::GifImage image = gifPicture();
        std::vector<std::uint32_t> pixels;
        for (std::uint8_t index : image.indices) {
            pixels.push_back(image.palette[index]);
        }
        return fixtures::bmpFile({24, 0, 40, false, {}, {}, 0}, side, side, pixels);
    }();
    return bytes;
}

void BM_GifDecode(benchmark::State& state) {
    // Fetched ahead of the loop, so that generating the file on first use stays out of the timing.
    const fixtures::Bytes& bytes = gifBytes();
    std::vector<std::uint8_t> pixels;
    for (auto _ : state) {
        GifReader reader;
        std::string error;
        int width = 0;
        int height = 0;
        if (!reader.read(bytes.data(), bytes.size(), "bench.gif", error, pixels, width, height)) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_GifDecode)->Unit(benchmark::kMillisecond);

void BM_BmpDecode(benchmark::State& state) {
    const fixtures::Bytes& bytes = bmpBytes();
    for (auto _ : state) {
        const auto dib = readDib(bytes.data(), bytes.size());
        // An empty dib becomes an empty image, so the one check below covers a failure of either
        // step.
        const auto image = dib ? dibToBitmap(*dib) : std::nullopt;
        if (!image) {
            state.SkipWithError("BMP did not decode");
            break;
        }
        benchmark::DoNotOptimize(image->data());
    }
}
BENCHMARK(BM_BmpDecode)->Unit(benchmark::kMillisecond);

void BM_Memcpy(benchmark::State& state) {
    // Both buffers are allocated and filled before the loop, leaving only the copy to be timed.
    std::vector<std::uint8_t> from(rgbBytes, 7);
    std::vector<std::uint8_t> to(rgbBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), rgbBytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatio(argc, argv, "BM_GifDecode", "BM_Memcpy", "gif/memcpy");
}
