// Building 20 character packages on the user's machine and installing each through the package
// road, against the least the same job needs: zipping the same 20 descriptors with minizip and
// unzipping them again. The builder runs without its pause between descriptor keys.

#include "BenchRatio.h"

#include "core/archive/UnzipArchive.h"
#include "core/archive/ZipArchive.h"
#include "core/tables/EncryptorDecryptor.h"
#include "online/packages/WubPackageBuilder.h"

#include "core/catalogue/CatalogueFixture.h"
#include "online/packages/ServerTablesSchema.h"
#include "support/PackageFixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int packageCount = 20;

std::string typeId(int i) {
    // Gives T100 to T119; the ids tie the table rows together and also name the descriptor files.
    return "T" + std::to_string(100 + i);
}

// One data folder serves both halves of the job: the SERVER tables describe what can be built, and
// the other tables take what is installed. Types, texts and series are written once, while reset()
// restores what a run changes.
struct Setup {
    Setup() {
        // Both kinds of table live in this folder, so its schema file joins both schemas.
        testsupport::writeFile(data.file("schema.ini"),
                               std::string(catalogue_test::schema) + builder_test::serverSchema);
        std::string types = "ATTRFNAME,DIRNAME,TYPENAME,TYPEID,SERIESID,COMPNAYID,XPOS,YPOS,WPOS,HPOS,"
                            "SHIELDENERGY,TIMEENERGY,WEAPONENERGY\r\n";
        std::string pop = "SUBJECT,POINTEDSITE,FREQUENCY,PTIME,PDATE,TALKTEXT,PWHERE\r\n";
        for (int i = 0; i < packageCount; ++i) {
            const std::string id = typeId(i);
            // The 13 values follow the header's column order, so a column added there needs a
            // value here. Type 0 gets "Types\T100.ini", "DT100", "NameT100" and "T100", and series
            // "1", the one row of SERVERSERIES.
            types += "\"Types\\" + id + ".ini\",\"D" + id + "\",\"Name" + id + "\",\"" + id +
                     "\",\"1\",\"\",\"100\",\"200\",\"300\",\"400\",\"6\",\"70\",\"190\"\r\n";
            pop += "\"" + id + "\",\"\",\"pop\",\"\",\"\",\"Hello from " + id + "\",\"\"\r\n";
        }
        testsupport::writeFile(data.file("SERVERWUBTYPES"), types);
        testsupport::writeFile(data.file("SERVERPOPDATA"), pop);
        testsupport::writeFile(data.file("SERVERSERIES"),
                               "SERIESID,NAME,ATTRFNAME,BGIMAGEFNAME,STARTNUMBER\r\n"
                               "\"1\",\"Orchard\",\"\",\"\",\"5\"\r\n");
        reset();
    }
    // The tables as before the first build, and no installed descriptor.
    void reset() {
        testsupport::writeFile(data.file("SERVERWUBS"), "ID,FILENAME,TYPEID,USERCUSTODY,LOCATION\r\n");
        data.write("DEDU", {});
        data.write("WUBTYPES", {});
        data.write("SERIES", {});
        data.write("POPDATA", {});
        for (const auto& entry : fs::directory_iterator(data.dir.path())) {
            // Only descriptors directly in the data folder go; the schema and the SERVER tables
            // beside them stay.
            if (entry.path().extension() == ".WUB") {
                fs::remove(entry.path());
            }
        }
    }
    PackageBuildSettings settings() const {
        PackageBuildSettings made;
        made.dataFolder = data.folder();
        made.profileFolder = profileDir.path().string();
        made.keyPause = std::chrono::milliseconds(0);
        // A reported failure throws and so ends the run instead of being timed as a quick success.
        made.reportFailure = [](const std::string& text) { throw std::runtime_error(text); };
        return made;
    }
    // BM_ZipAndUnzip reads the same folder as out / "UserID", so both must change together.
    std::string packageFolder() const { return out.path().string() + "\\UserID\\"; }

    catalogue_test::CatalogueData data {catalogue_test::CatalogueData::Installer::Real};
    testsupport::TempDir profileDir;
    testsupport::TempDir out;
};

Setup& setup() {
    static Setup instance;
    return instance;
}

void BM_BuildAndInstall(benchmark::State& state) {
    Setup& s = setup();
    WubPackageBuilder builder(s.settings());
    // Each package is decrypted to this one path and opened from it before the next is built.
    const std::string received = s.data.file("temp.wbp");
    for (auto _ : state) {
        for (int i = 0; i < packageCount; ++i) {
            const PackageBuildResult result = builder.build(typeId(i), s.packageFolder());
            EncryptorDecryptor(result.packagePath, received, EncryptorDecryptor::Durability::Unflushed)
                .decrypt();
            package_test::openPackage(s.data.root, received);
        }
        state.PauseTiming();
        // Runs after all 20, not between them, so later packages are installed beside the earlier
        // ones.
        s.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildAndInstall)->Unit(benchmark::kMillisecond);

// The same 20 descriptors, as the builder leaves them in its folder.
void BM_ZipAndUnzip(benchmark::State& state) {
    Setup& s = setup();
    {
        // An untimed build leaves the 20 descriptors in out; reset() then clears the tables but
        // does not touch out, so the files remain for the loop.
        WubPackageBuilder builder(s.settings());
        for (int i = 0; i < packageCount; ++i) {
            builder.build(typeId(i), s.packageFolder());
        }
        s.reset();
    }
    const fs::path folder = s.out.path() / "UserID";
    const fs::path extracted = s.out.path() / "extracted";
    const std::string archive = (s.out.path() / "plain.zip").string();
    for (auto _ : state) {
        fs::create_directories(extracted);
        for (int i = 0; i < packageCount; ++i) {
            // The same archive path is used 20 times; unzip goes out of scope at the end of each
            // pass, before the next zip is written there.
            zipFiles({(folder / (typeId(i) + ".WUB")).string()}, archive);
            UnzipArchive unzip(archive);
            extractAll(unzip.handle(), extracted.string(), false);
        }
        state.PauseTiming();
        fs::remove_all(extracted);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ZipAndUnzip)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatio(argc, argv, "BM_BuildAndInstall", "BM_ZipAndUnzip", "build/zip");
}
