/*
 * Walks the folder once in the constructor and afterwards answers from the map alone. Keys are
 * lower-case and values keep the disk's spelling, so lookups ignore case while the returned paths
 * still open on a case-sensitive file system. Files added later are not found.
 */
#include "tools/siteserver/DataFolder.h"

#include "tools/siteserver/SitePath.h"

namespace siteserver {

namespace fs = std::filesystem;

DataFolder::DataFolder(fs::path root) : m_root(std::move(root)) {
    std::error_code error;
    // The error_code overloads end the walk instead of throwing when a folder cannot be opened.
    for (fs::recursive_directory_iterator it(m_root, error), end; !error && it != end; it.increment(error)) {
        if (it->symlink_status(error).type() == fs::file_type::regular) {
            const std::string relative = it->path().lexically_relative(m_root).generic_string();
            // Names that differ only in case share one key, and emplace keeps the first one met.
            m_files.emplace(lowerAscii(relative), relative);
        }
    }
}

std::optional<fs::path> DataFolder::find(std::string_view relativePath) const {
    while (!relativePath.empty() && relativePath.front() == '/') {
        relativePath.remove_prefix(1);
    }
    const auto it = m_files.find(lowerAscii(relativePath));
    if (it == m_files.end()) {
        return std::nullopt;
    }
    return m_root / it->second;
}

std::vector<std::string> DataFolder::filesBelow(std::string_view folder) const {
    std::string prefix = lowerAscii(folder);
    while (!prefix.empty() && prefix.front() == '/') {
        prefix.erase(0, 1);
    }
    // The closing slash keeps "GamePics" from matching "gamepics2/a.gif". An empty folder stays an
    // empty prefix and matches every file.
    if (!prefix.empty() && prefix.back() != '/') {
        prefix += '/';
    }
    std::vector<std::string> found;
    // The map is unordered, so callers get the paths in no particular order.
    for (const auto& [key, spelt] : m_files) {
        if (key.compare(0, prefix.size(), prefix) == 0) {
            found.push_back(spelt);
        }
    }
    return found;
}

} // namespace siteserver
