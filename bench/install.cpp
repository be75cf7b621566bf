// Installing a character package of 40 files (about 4 MB) through the whole event road, against
// the least the same job needs: extracting the zip with minizip into a folder and copying its
// files to their place.

#include "BenchRatio.h"

#include "core/archive/UnzipArchive.h"
#include "core/archive/ZipArchive.h"

#include "core/catalogue/CatalogueFixture.h"
#include "support/PackageFixture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int dataFileCount = 39;
constexpr std::size_t dataFileSize = 100 * 1024;

// Bytes that deflate about as well as models and pictures do: runs of a few values.
std::string dataFile(int seed) {
    std::string bytes(dataFileSize, '\0');
    // Seeds 0 to 38 keep the state away from zero, which the shifts below could never leave, and
    // give each file its own bytes.
    std::uint32_t state = 2463534242u + static_cast<std::uint32_t>(seed);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // One 32-bit state serves four bytes, taken lowest byte first, and the mask leaves 64
        // possible values, so about a quarter of each byte can be squeezed out.
        if (i % 4 == 0) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
        }
        bytes[i] = static_cast<char>((state >> (8 * (i % 4))) & 0x3f);
    }
    return bytes;
}

// Made once and shared: the package is zipped before timing begins, and data is the catalogue that
// BM_Install installs into.
struct Setup {
    Setup() {
        package_test::Files files {{"Flyer.WUB", package_test::descriptorText("1")}};
        for (int i = 0; i < dataFileCount; ++i) {
            files["part" + std::to_string(i) + ".dat"] = dataFile(i);
        }
        package = staging.file("bench.wbp");
        package_test::zipPackage(package, files);
    }
    testsupport::TempDir staging;
    catalogue_test::CatalogueData data {catalogue_test::CatalogueData::Installer::Real};
    std::string package;
};

Setup& setup() {
    static Setup instance;
    return instance;
}

void BM_Install(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        package_test::openPackage(s.data.root, s.package);
        state.PauseTiming();
        // What the install put in place goes before the next iteration, untimed, so each run
        // starts without those files.
        fs::remove_all(s.data.file("Flyers"));
        fs::remove(s.data.file("Flyer.WUB"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Install)->Unit(benchmark::kMillisecond);

void BM_UnzipAndCopy(benchmark::State& state) {
    Setup& s = setup();
    const fs::path extracted = s.staging.path() / "extracted";
    const fs::path placed = s.staging.path() / "placed";
    for (auto _ : state) {
        fs::create_directory(extracted);
        {
            // The inner block ends the archive object's life before the extracted files are
            // copied.
            UnzipArchive archive(s.package);
            extractAll(archive.handle(), extracted.string(), false);
        }
        fs::create_directory(placed);
        for (const auto& entry : fs::directory_iterator(extracted)) {
            // Names are flat in this package, so one folder level is enough. copy_file throws when
            // the target exists, which is why placed is removed after each iteration.
            fs::copy_file(entry.path(), placed / entry.path().filename());
        }
        // Clearing the temporary folder counts as part of the job; removing the placed files does
        // not.
        fs::remove_all(extracted);
        state.PauseTiming();
        fs::remove_all(placed);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UnzipAndCopy)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatio(argc, argv, "BM_Install", "BM_UnzipAndCopy", "install/unzip");
}
