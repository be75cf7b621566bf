#pragma once
// Builds the package of a new character as the program installs it: a zip (core zipFiles) of the
// descriptor "<base of ATTRFNAME>.WUB", every file of the type's folder and the series package
// "<SERIESID>.WBS", enciphered with the core's scrambler like every package that travels.

#include "tools/siteserver/TypeLibrary.h"

#include <filesystem>
#include <string>

namespace siteserver {

class PackageBuilder {
public:
    explicit PackageBuilder(const TypeLibrary& library) : m_library(library) {}

    // Writes the package of character id of type into folder (created when missing) and returns
    // its file name, [A-Za-z0-9_.-] only. Hebrew packages carry TALKTEXT form-encoded, as the
    // Hebrew program reads it. Throws std::runtime_error; nothing is left behind then.
    std::string build(const LibraryType& type, const std::string& id, const std::filesystem::path& folder,
                      bool hebrew) const;

    // The descriptor: [DEDU] ID, [WUBTYPES] with all its columns, [SERIES] and [POPDATA].
    std::string descriptorText(const LibraryType& type, const std::string& id, bool hebrew) const;

    // Characters outside [A-Za-z0-9_.-] become "_".
    static std::string safeFileName(const std::string& name);

private:
    // "<SERIESID>.WBS" in stage: the series' NEW_SERIES and the type's NEW_WUBTYPES row as table
    // files, with the series' settings and pictures under their inner paths.
    std::filesystem::path buildSeriesPackage(const LibraryType& type,
                                             const std::filesystem::path& stage) const;

    const TypeLibrary& m_library;
};

} // namespace siteserver
