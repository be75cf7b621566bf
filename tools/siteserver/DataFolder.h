#pragma once
// The site's data folder (pages, pictures, message tables), indexed once at start by lower-case
// relative path: requests find files in any letter case without scanning the disk, and a name that
// is not in the index (".." or an absolute path included) can never reach a file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace siteserver {

class DataFolder {
public:
    // Indexes every regular file below root (symbolic links are not followed). A missing folder
    // gives an empty index.
    explicit DataFolder(std::filesystem::path root);

    // The file at relativePath ("GamePics/Kiwi/GamePic.gif", '/' separated, leading '/' allowed),
    // matched ignoring case.
    std::optional<std::filesystem::path> find(std::string_view relativePath) const;
    // The relative paths (as spelt on disk) of the files below folder, matched ignoring case.
    std::vector<std::string> filesBelow(std::string_view folder) const;

    const std::filesystem::path& root() const { return m_root; }
    std::size_t size() const { return m_files.size(); }

private:
    std::filesystem::path m_root;
    // lower-case relative path → relative path as spelt
    std::unordered_map<std::string, std::string> m_files;
};

} // namespace siteserver
