#pragma once
// Assembles the demo installation folder from the text sources in content/: the tables in the
// form the program reads (CR LF lines) with their scrambled copies, the settings files, and every
// picture, model and sound drawn or synthesised here; then the sample character packages.

#include <filesystem>
#include <string>
#include <vector>

namespace demo {

// Zip entry: its name inside the archive (with '/' between folders) and the file it holds.
struct ZipEntry {
    std::string name;
    std::filesystem::path file;
};

// Writes a deflated zip archive with a fixed entry time, so the same files give the same bytes.
bool writeZip(const std::filesystem::path& archive, const std::vector<ZipEntry>& entries);

// Builds everything into out (created when missing); throws std::runtime_error on failure.
void buildInstallation(const std::filesystem::path& content, const std::filesystem::path& out);

// Where the sample packages go, under the installation folder.
inline constexpr char packageFolder[] = "Packages";

} // namespace demo
