#pragma once
// The character types the site can send: their WUBTYPES, SERIES and first POPDATA rows and the
// files a package carries, read once at start from the site data's "library" folder (a schema and
// the three tables beside one folder per type).

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace siteserver {

// A table row as (column, value) pairs in the schema's column order.
using TableRow = std::vector<std::pair<std::string, std::string>>;

// The value of column in row; empty when the row has no such column.
const std::string& fieldOf(const TableRow& row, std::string_view column);

struct LibrarySeries {
    TableRow row;
    // Its settings file and background picture as the row names them ("Series/Garden.ini"), with
    // "/" between folders; only those the library holds.
    std::vector<std::string> files;

    const std::string& id() const;
};

struct LibraryType {
    TableRow row;
    // Its first POPDATA row; empty when it has none.
    TableRow pop;
    // Every file of its folder.
    std::vector<std::filesystem::path> files;

    const std::string& id() const;
    const std::string& dirName() const;
    const std::string& seriesId() const;
};

class TypeLibrary {
public:
    TypeLibrary() = default;
    // Reads folder; a missing or damaged folder gives an empty library (the server still serves
    // its pages).
    static TypeLibrary load(const std::filesystem::path& folder);

    const std::filesystem::path& folder() const { return m_folder; }
    const std::vector<LibraryType>& types() const { return m_types; }
    const LibraryType* type(std::string_view typeId) const;
    const LibrarySeries* series(std::string_view seriesId) const;

private:
    static TypeLibrary read(const std::filesystem::path& folder);

    std::filesystem::path m_folder;
    std::vector<LibraryType> m_types;
    std::vector<LibrarySeries> m_series;
};

} // namespace siteserver
