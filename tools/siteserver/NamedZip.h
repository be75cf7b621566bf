#pragma once
// A deflated zip archive whose entries keep folder names ("Series/Garden.ini"): a series package
// unpacks into the installation folder as it stands, where the character package's own zipFiles
// stores bare file names.

#include <filesystem>
#include <string>
#include <vector>

namespace siteserver {

struct NamedZipEntry {
    // The name inside the archive, "/" between folders.
    std::string name;
    std::filesystem::path file;
};

// Creates archive (replacing it); throws std::runtime_error on failure.
void zipNamedFiles(const std::vector<NamedZipEntry>& entries, const std::filesystem::path& archive);

} // namespace siteserver
