// Reading 100 keys from a 2,000-line settings file through IniFile, against the same number of
// lookups in a map built from one read of the file: what reading settings per call costs.

#include "BenchRatio.h"

#include "core/settings/IniFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int sectionCount = 20;
constexpr int keysPerSection = 99; // with the headers: 2,000 lines
constexpr int lookups = 100;

// Writes the settings file, picks the keys to ask for and fills the map by reading that same file
// back, so both benchmarks look up the same text. Built on first use and shared by both.
struct Fixture {
    Fixture() {
        folder = std::filesystem::temp_directory_path() / ("dedu-bench-ini-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        path = (folder / "WUBNovaWar.ini").string();
        std::ofstream out(path, std::ios::binary);
        for (int s = 0; s < sectionCount; ++s) {
            out << "[Section" << s << "]\r\n";
            for (int k = 0; k < keysPerSection; ++k) {
                // Section 3, key 7 gives "Key7 = 3007.250000"; the map parser below counts on the
                // one space on each side of the equals sign.
                out << "Key" << k << " = " << s * 1000 + k << ".250000\r\n";
            }
        }
        for (int i = 0; i < lookups; ++i) {
            // Steps of 7 and 37 share no factor with 20 and 99, so no pair repeats within 100
            // lookups. For i = 3 this asks for "section1" and "KEY12", spelled in another case
            // than the file's Section1 and Key12.
            const int s = (i * 7) % sectionCount;
            const int k = (i * 37) % keysPerSection;
            wanted.emplace_back("section" + std::to_string(s), "KEY" + std::to_string(k));
        }
        // The map: one read of the file, keyed by lower-case section and key.
        std::ifstream in(path, std::ios::binary);
        std::string line;
        std::string section;
        while (std::getline(in, line)) {
            // getline drops only the newline, and binary mode keeps the carriage return, which
            // would otherwise end up in the value.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (line.starts_with("[")) {
                section = lower(line.substr(1, line.find(']') - 1));
            } else if (const auto eq = line.find('='); eq != std::string::npos) {
                // For "Key7 = 3007.250000" eq is 5, so the key is the first 4 characters and the
                // value starts at 7. The newline between section and key cannot occur in either,
                // so two different pairs never share a map key.
                map.emplace(section + '\n' + lower(line.substr(0, eq - 1)), line.substr(eq + 2));
            }
        }
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    static std::string lower(std::string s) {
        for (char& c : s) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return s;
    }

    std::filesystem::path folder;
    std::string path;
    std::vector<std::pair<std::string, std::string>> wanted;
    std::map<std::string, std::string> map;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_IniFileReads(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // Made anew in each iteration, so construction is timed with the 100 reads.
        const IniFile ini(f.path);
        std::size_t total = 0;
        for (const auto& [section, key] : f.wanted) {
            total += ini.readString(section, key, "").size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_IniFileReads);

void BM_MapLookups(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        std::size_t total = 0;
        for (const auto& [section, key] : f.wanted) {
            const auto it = f.map.find(Fixture::lower(section) + '\n' + Fixture::lower(key));
            total += it == f.map.end() ? 0 : it->second.size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_MapLookups);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatio(argc, argv, "BM_IniFileReads", "BM_MapLookups", "ini/map");
}
