/*
 * Reads the series and type tables of a library folder into memory, keeping each row as name and
 * value pairs together with the files that belong to it. load calls read and turns any exception
 * into an empty library, so a damaged folder does not stop the server. Lookups then walk the lists
 * and return pointers into them, which must not outlive the library.
 */
#include "tools/siteserver/TypeLibrary.h"

#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"

#include <algorithm>
#include <iostream>

namespace fs = std::filesystem;

namespace siteserver {

namespace {

// Copies the current row, so the values outlast the next fetchNext.
TableRow rowOf(const DbTable& table) {
    TableRow row;
    for (int i = 0; i < table.columnCount(); ++i) {
        const auto index = static_cast<std::size_t>(i);
        row.emplace_back(table.nameAt(index), table.valueAt(index));
    }
    return row;
}

// Only Windows takes a backslash as a separator. Turning it into a slash lets staysInside see
// every component on other platforms too.
std::string slashed(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Only names that stay inside the library reach a package.
bool staysInside(const std::string& relative) {
    const fs::path path(relative);
    if (relative.empty() || path.is_absolute()) {
        return false;
    }
    // Whole components are compared: "a/../b" is refused, while "a..b" passes.
    return std::none_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

// A folder that is missing or cannot be opened gives an empty list, as errors go to the code
// instead of being thrown.
std::vector<fs::path> filesOf(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // symlink_status does not follow links, so symbolic links are left out along with
        // subfolders.
        if (it->symlink_status(error).type() == fs::file_type::regular) {
            files.push_back(it->path());
        }
    }
    // Directories are listed in no fixed order; sorting gives the same list on every run.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

const std::string& fieldOf(const TableRow& row, std::string_view column) {
    // Static, so that the reference returned for an absent column stays valid after the call.
    static const std::string none;
    for (const auto& [name, value] : row) {
        if (name == column) {
            return value;
        }
    }
    return none;
}

const std::string& LibrarySeries::id() const {
    return fieldOf(row, db::SERIES::SERIESID);
}

const std::string& LibraryType::id() const {
    return fieldOf(row, db::WUBTYPES::TYPEID);
}

const std::string& LibraryType::dirName() const {
    return fieldOf(row, db::WUBTYPES::DIRNAME);
}

const std::string& LibraryType::seriesId() const {
    return fieldOf(row, db::WUBTYPES::SERIESID);
}

TypeLibrary TypeLibrary::load(const fs::path& folder) {
    try {
        return read(folder);
    } catch (...) {
        // The table layer throws its own kinds; whatever it was, the pages are still served.
        std::cerr << "siteserver: the type library in " << folder.string() << " cannot be read" << std::endl;
        // Entries read before the failure are gone with read's local library, so the result is
        // whole or empty, never half.
        TypeLibrary empty;
        empty.m_folder = folder;
        return empty;
    }
}

TypeLibrary TypeLibrary::read(const fs::path& folder) {
    TypeLibrary library;
    library.m_folder = folder;
    std::error_code error;
    // A folder without schema.ini counts as an empty library, not a failure, so load prints
    // nothing.
    if (!fs::is_regular_file(folder / "schema.ini", error)) {
        return library;
    }
    const std::string tables = folder.string();

    DbTable series(db::SERIES::TABLE, tables);
    series.selectWhere("", "");
    while (series.fetchNext()) {
        LibrarySeries entry {rowOf(series), {}};
        for (const char* column : {db::SERIES::ATTRFNAME, db::SERIES::BGIMAGEFNAME}) {
            const std::string file = slashed(series.getField(column));
            // The name is checked before the disk is touched. A picture that fails either test is
            // left out, but its series stays.
            if (staysInside(file) && fs::is_regular_file(folder / file, error)) {
                entry.files.push_back(file);
            }
        }
        library.m_series.push_back(std::move(entry));
    }

    DbTable types(db::WUBTYPES::TABLE, tables);
    types.selectWhere("", "");
    while (types.fetchNext()) {
        LibraryType entry {rowOf(types), {}, {}};
        const std::string dirName = slashed(entry.dirName());
        // Unlike a series, a type with an unusable folder name is dropped whole. An empty name
        // fails too; it would otherwise list the library folder itself.
        if (!staysInside(dirName)) {
            continue;
        }
        DbTable pop(db::POPDATA::TABLE, tables);
        pop.selectWhere(db::POPDATA::SUBJECT, entry.id());
        // Only the first matching row is kept; a type without one has an empty pop.
        if (pop.fetchNext()) {
            entry.pop = rowOf(pop);
        }
        // These paths begin with the library folder, whereas the files of a series are relative to
        // it.
        entry.files = filesOf(folder / dirName);
        library.m_types.push_back(std::move(entry));
    }
    return library;
}

// The match is exact in letter case, and the first of several equal ids wins.
const LibraryType* TypeLibrary::type(std::string_view typeId) const {
    for (const LibraryType& entry : m_types) {
        if (entry.id() == typeId) {
            return &entry;
        }
    }
    return nullptr;
}

const LibrarySeries* TypeLibrary::series(std::string_view seriesId) const {
    for (const LibrarySeries& entry : m_series) {
        if (entry.id() == seriesId) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace siteserver
