#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes.

#include "platform/TemporaryFolder.h"

#include <filesystem>
#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir();

    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    platform::fs::TemporaryFolder m_folder;
    std::filesystem::path m_path;
};

// Whole-file helpers for fixtures.
void writeFile(const std::filesystem::path& path, const std::string& bytes);
std::string readFile(const std::filesystem::path& path);

} // namespace testsupport
