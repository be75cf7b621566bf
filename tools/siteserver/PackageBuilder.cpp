/*
 * Assembles a character's package in a temporary stage folder and enciphers it into the target
 * folder. build writes the descriptor, adds the type's files and the nested archive from
 * buildSeriesPackage, zips them together and has EncryptorDecryptor produce the final file. The
 * series archive has to be finished before the outer zip starts, since it is one of its entries.
 * An ErrorEv from the zip and cipher steps leaves as std::runtime_error.
 */
#include "tools/siteserver/PackageBuilder.h"

#include "core/archive/ZipArchive.h"
#include "core/catalogue/PackageInstaller.h"
#include "core/events/ErrorEv.h"
#include "core/settings/UrlCoder.h"
#include "core/tables/EncryptorDecryptor.h"
#include "core/tables/TableNames.h"

#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace siteserver {

namespace {

constexpr const char* hebrewLanguage = "HEBREW";

// The columns of a table file's header line and of its records, in the library row's order.
std::string tableText(const std::vector<const TableRow*>& rows, const std::vector<std::string>& columns) {
    // Header names are written bare and values in quotes: columns A and B holding 7 and Garden
    // give the lines A,B and "7","Garden", each ended by CR LF.
    std::string text;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        text += (i > 0 ? "," : "") + columns[i];
    }
    text += "\r\n";
    for (const TableRow* row : rows) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            text += (i > 0 ? ",\"" : "\"") + fieldOf(*row, columns[i]) + "\"";
        }
        text += "\r\n";
    }
    return text;
}

// Header and record are both built from this one list, so a value cannot slip under another
// column's name.
std::vector<std::string> columnsOf(const TableRow& row) {
    std::vector<std::string> columns;
    for (const auto& [name, value] : row) {
        columns.push_back(name);
    }
    return columns;
}

void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // Binary mode keeps the CR LF of the texts as written; text mode on Windows would add a second
    // CR.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // A full disk may show only when the buffer is written out, so the stream is flushed before it
    // is tested.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

// Removes a folder when the build ends, however it ends.
class StageFolder {
public:
    explicit StageFolder(fs::path path) : m_path(std::move(path)) {
        // Clears what an interrupted earlier run may have left under the same name.
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    // A copy would be a second owner, and the first one destroyed would remove the folder under
    // the other.
    StageFolder(const StageFolder&) = delete;
    StageFolder& operator=(const StageFolder&) = delete;
    ~StageFolder() {
        // The error_code overload does not throw for a failed removal; an exception leaving a
        // destructor would end the program.
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

} // namespace

// Works byte by byte and keeps the length: "my pic.gif" becomes "my_pic.gif", and a letter of two
// UTF-8 bytes becomes "__".
std::string PackageBuilder::safeFileName(const std::string& name) {
    std::string safe = name;
    for (char& c : safe) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '_' || c == '-';
        if (!allowed) {
            c = '_';
        }
    }
    return safe;
}

std::string PackageBuilder::descriptorText(const LibraryType& type, const std::string& id,
                                           bool hebrew) const {
    const LibrarySeries* series = m_library.series(type.seriesId());
    std::string text = "[DEDU]\r\nID=" + id + "\r\n\r\n[WUBTYPES]\r\n";
    for (const auto& [column, value] : type.row) {
        text += column + "=" + value + "\r\n";
    }
    text += "\r\n[SERIES]\r\n";
    // The keys are written even when the library has no such series, then with empty values;
    // buildSeriesPackage refuses such a type instead.
    for (const char* column : {db::SERIES::SERIESID, db::SERIES::NAME, db::SERIES::ATTRFNAME,
                               db::SERIES::BGIMAGEFNAME, db::SERIES::STARTNUMBER}) {
        text += std::string(column) + "=" + (series ? fieldOf(series->row, column) : std::string()) + "\r\n";
    }
    if (!type.pop.empty()) {
        text += "\r\n[POPDATA]\r\n";
        const UrlCoder coder(hebrew ? hebrewLanguage : "");
        for (const auto& [column, value] : type.pop) {
            // Only TALKTEXT passes through the coder, for either language; the other columns go
            // out as they are.
            text += column + "=" + (column == db::POPDATA::TALKTEXT ? coder.encode(value) : value) + "\r\n";
        }
    }
    return text;
}

fs::path PackageBuilder::buildSeriesPackage(const LibraryType& type, const fs::path& stage) const {
    const LibrarySeries* series = m_library.series(type.seriesId());
    if (series == nullptr) {
        throw std::runtime_error("type " + type.id() + " has series " + type.seriesId() +
                                 ", which the library lacks");
    }
    const fs::path tables = stage / "series";
    std::vector<ZipEntry> entries;
    writeText(tables / db::NEW_SERIES::TABLE,
              tableText({&series->row},
                        {db::NEW_SERIES::SERIESID, db::NEW_SERIES::NAME, db::NEW_SERIES::ATTRFNAME}));
    // The first member is the name inside the archive, the second the file on disk, so the staging
    // path does not show in the package.
    entries.push_back({db::NEW_SERIES::TABLE, (tables / db::NEW_SERIES::TABLE).string()});
    writeText(tables / db::NEW_WUBTYPES::TABLE, tableText({&type.row}, columnsOf(type.row)));
    entries.push_back({db::NEW_WUBTYPES::TABLE, (tables / db::NEW_WUBTYPES::TABLE).string()});
    for (const std::string& file : series->files) {
        entries.push_back({file, (m_library.folder() / file).string()});
    }
    const fs::path archive =
        stage / (safeFileName(series->id()) + "." + std::string(PackageInstaller::seriesPackageExtension));
    try {
        zipEntries(entries, archive.string());
    } catch (const ErrorEv& error) {
        throw std::runtime_error("cannot build " + archive.filename().string() + ": " + error.message);
    }
    return archive;
}

std::string PackageBuilder::build(const LibraryType& type, const std::string& id, const fs::path& folder,
                                  bool hebrew) const {
    // Type folder "Cat" and id "12" give "Cat_12.wbp", staged in ".Cat_12.stage" beside it.
    const std::string base = safeFileName(type.dirName() + "_" + id);
    const std::string fileName = base + ".wbp";
    fs::create_directories(folder);
    // Declared before any file is staged, so its destructor also runs when a later step throws.
    const StageFolder stage(folder / ("." + base + ".stage"));

    const std::string attributeFile = fieldOf(type.row, db::WUBTYPES::ATTRFNAME);
    // Only the stem is used: an ATTRFNAME of "Cat.ini" gives "Cat.WUB".
    const std::string descriptorName = safeFileName(fs::path(attributeFile).stem().string()) + ".WUB";
    std::vector<std::string> files;
    const fs::path contents = stage.path() / "package";
    writeText(contents / descriptorName, descriptorText(type, id, hebrew));
    files.push_back((contents / descriptorName).string());
    for (const fs::path& file : type.files) {
        // Every entry name travels as it stands: the type folder's names are already plain.
        if (safeFileName(file.filename().string()) == file.filename().string()) {
            // A name that safeFileName would change, such as "my pic.gif", is left out, not
            // renamed.
            files.push_back(file.string());
        }
    }
    files.push_back(buildSeriesPackage(type, stage.path()).string());

    // The unenciphered zip stays in the stage folder and disappears with it; only the enciphered
    // file is written to the target folder.
    const fs::path plain = stage.path() / (base + ".zip");
    try {
        zipFiles(files, plain.string());
        EncryptorDecryptor(plain.string(), (folder / fileName).string()).encrypt();
    } catch (const ErrorEv& error) {
        throw std::runtime_error("cannot build " + fileName + ": " + error.message);
    }
    // With the error_code overload a file that cannot be examined counts as absent and ends in the
    // same exception type as the other failures.
    std::error_code error;
    if (!fs::is_regular_file(folder / fileName, error)) {
        throw std::runtime_error("cannot build " + fileName);
    }
    return fileName;
}

} // namespace siteserver
