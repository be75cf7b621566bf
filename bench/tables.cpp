// A 5,000-record table: a full scan (selectWhere and fetchNext over every record) against one
// plain read of the same file into memory, and 100 updateWhere calls, each rewriting the table and
// its scrambled copy.

#include "BenchRatio.h"

#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"
#include "platform/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int recordCount = 5000;
constexpr int updateCount = 100;

// A DEDU table in a fresh folder under the system's temporary folder, removed at exit.
class BenchFolder {
public:
    BenchFolder() {
        if (!m_folder.exists()) {
            std::abort();
        }
        std::ofstream(m_path / "schema.ini")
            << "[DEDU]\nCol1=ID\nCol2=FILENAME\nCol3=TYPEID\nCol4=USERCUSTODY\n"
               "Col5=LOCATION\n";
        std::ofstream data(m_path / "DEDU", std::ios::binary);
        data << "ID,FILENAME,TYPEID,USERCUSTODY,LOCATION\r\n";
        for (int i = 0; i < recordCount; ++i) {
            data << '"' << i << "\",\"Character" << i << ".WUB\",\"" << i % 40 << "\",\"\",\"c\"\r\n";
        }
    }
    std::string path() const { return m_folder.path(); }

private:
    platform::fs::TemporaryFolder m_folder {
        (std::filesystem::temp_directory_path() / "dedu-bench-").string()};
    std::filesystem::path m_path {m_folder.path()};
};

BenchFolder& folder() {
    static BenchFolder instance;
    return instance;
}

void BM_FullScan(benchmark::State& state) {
    for (auto _ : state) {
        // As callers do: a table object for the one operation.
        DbTable table(db::DEDU::TABLE, folder().path());
        table.selectWhere("", "");
        int records = 0;
        while (table.fetchNext()) {
            ++records;
        }
        if (records != recordCount) {
            state.SkipWithError("wrong record count");
        }
    }
}
BENCHMARK(BM_FullScan);

void BM_PlainRead(benchmark::State& state) {
    const std::string path = folder().path() + "/DEDU";
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The fastest plain way: one read of the known size.
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        std::string content(static_cast<std::size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(content.data(), static_cast<std::streamsize>(content.size()));
        bytes += content.size();
    }
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_PlainRead);

void BM_HundredUpdates(benchmark::State& state) {
    for (auto _ : state) {
        DbTable table(db::DEDU::TABLE, folder().path());
        for (int i = 0; i < updateCount; ++i) {
            const std::string id = std::to_string(i * (recordCount / updateCount));
            table.setField(db::DEDU::ID, id);
            table.setField(db::DEDU::FILENAME, "Updated" + id + ".WUB");
            table.setField(db::DEDU::TYPEID, "1");
            table.setField(db::DEDU::LOCATION, "s");
            table.updateWhere(db::DEDU::ID, id);
        }
    }
}
BENCHMARK(BM_HundredUpdates)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatio(argc, argv, "BM_FullScan", "BM_PlainRead", "scan/read");
}
