/*
 * Makes a test's temporary folder through TemporaryFolder and reads and writes whole files.
 */
#include "support/TempDir.h"

#include "platform/WholeFile.h"

#include <fstream>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir() : m_folder((std::filesystem::temp_directory_path() / "dedu-test-").string()) {
    // Throwing here keeps a test from running with a path to no folder.
    if (!m_folder.exists()) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = m_folder.path();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string readFile(const std::filesystem::path& path) {
    // A failed read gives an empty string, just as an empty file does.
    return platform::fs::readFile(path.string()).value_or(std::string());
}

} // namespace testsupport
