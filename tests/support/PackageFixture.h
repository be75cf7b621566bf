#pragma once
// Character packages for the installer tests: descriptors, packages zipped from a map of file
// names to contents, the GUI's steps after an install, and the entry names of an archive.

#include "core/archive/ZipArchive.h"
#include "core/events/CatalogueEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"

#include "support/TempDir.h"

#include <minizip/unzip.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace package_test {

using Files = std::map<std::string, std::string>;

// A descriptor of type typeId in folder dirName of series seriesId.
inline std::string descriptorText(const std::string& id, const std::string& typeId = "T1",
                                  const std::string& seriesId = "S1", const std::string& dirName = "Flyers") {
    return "[DEDU]\nID=" + id + "\n[WUBTYPES]\nTYPEID=" + typeId + "\nTYPENAME=Flyer\nDIRNAME=" + dirName +
           "\nATTRFNAME=Flyer.TYP\nXPOS=10\nYPOS=20\nWPOS=30\nHPOS=40\n[SERIES]\nSERIESID=" + seriesId +
           "\nNAME=Sky\nSTARTNUMBER=7\n[POPDATA]\nSUBJECT=" + typeId + "\nTALKTEXT=Hello\nFREQUENCY=pop\n";
}

// Zips the files, written into a staging folder under their names, into archivePath.
inline void zipPackage(const std::string& archivePath, const Files& files) {
    testsupport::TempDir staging;
    std::vector<std::string> paths;
    for (const auto& [name, content] : files) {
        testsupport::writeFile(staging.file(name), content);
        paths.push_back(staging.file(name));
    }
    zipFiles(paths, archivePath);
}

// The entry names of an archive, in archive order.
inline std::vector<std::string> entryNames(const std::string& archivePath) {
    std::vector<std::string> names;
    unzFile archive = unzOpen(archivePath.c_str());
    if (archive == nullptr) {
        return names;
    }
    for (int result = unzGoToFirstFile(archive); result == UNZ_OK; result = unzGoToNextFile(archive)) {
        unz_file_info info {};
        char name[256] = {};
        unzGetCurrentFileInfo(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        names.push_back(name);
    }
    unzClose(archive);
    return names;
}

inline void openPackage(GlobalControl& root, const std::string& packagePath) {
    OpenWUBPackEv open(packagePath);
    root.execEvent(open);
}

// What the GUI event target does after an install: the last DEDU row with its type and series
// goes out as AllocWUBEv with flag 1. Answers the event as it came back.
inline AllocWUBEv allocLastCharacter(GlobalControl& root) {
    DbTable dedu(db::DEDU::TABLE, "");
    DbTable types(db::WUBTYPES::TABLE, "");
    DbTable series(db::SERIES::TABLE, "");
    dedu.selectWhere("", "");
    const int count = dedu.countMatching();
    dedu.selectWhere("", "");
    for (int i = 0; i < count; ++i) {
        dedu.fetchNext();
    }
    types.selectWhere(db::WUBTYPES::TYPEID, dedu.getField(db::DEDU::TYPEID));
    types.fetchNext();
    series.selectWhere(db::SERIES::SERIESID, types.getField(db::WUBTYPES::SERIESID));
    series.fetchNext();
    AllocWUBEv alloc(dedu, types, series, 1);
    root.execEvent(alloc);
    return alloc;
}

// Folders the installer left in the working folder.
inline std::vector<std::string> leftTemporaryFolders() {
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name.rfind("wub", 0) == 0) {
            left.push_back(name);
        }
    }
    return left;
}

} // namespace package_test
