#pragma once
// Builds one character package on the user's machine in the form the server sends: chooses the
// type, writes "<base>.WUB", zips it into "temp.wbp" and scrambles that into "entemp.wbp", all in
// the package folder. The downloader's local worker calls it once per queued character.

#include "online/packages/PackageBuildSettings.h"

#include <string>
#include <vector>

class DbTable;

// What one build answers: built, or the error text that was also reported.
struct PackageBuildResult {
    bool built {false};
    // The type id built (the drawn one when none was given).
    std::string typeId;
    std::string characterId;
    // The scrambled package, folder + "entemp.wbp".
    std::string packagePath;
    std::string errorText;
};

class WubPackageBuilder {
public:
    static constexpr std::size_t maxTypeIdLength = 48;
    static constexpr std::size_t maxErrorLength = 255;
    static constexpr char archiveName[] = "temp.wbp";
    static constexpr char packageName[] = "entemp.wbp";
    static constexpr char failureCaption[] = "WUBFactory";

    struct PackageFiles {
        std::string descriptor;
        std::vector<std::string> toZip;
        std::string archive;
    };

    explicit WubPackageBuilder(PackageBuildSettings settings);

    // Builds the character of type typeId (empty: a drawn type) into packageFolder, a folder that
    // ends in a separator and is made when missing. A failure is reported once (message box or
    // the settings' reportFailure) and answered with its text.
    PackageBuildResult build(const std::string& typeId, const std::string& packageFolder);

    // The same in the downloader's terms: typeId receives the drawn type, errorText the failure.
    bool buildWubPackage(std::string& typeId, const std::string& packageFolder, std::string& errorText);

    // folder (ending in a separator) + base name of the type row's ATTRFNAME + ".WUB", and the
    // archive folder + "temp.wbp". Throws Exception for a name that leaves its folder.
    static PackageFiles nameWubPackageFiles(const std::string& folder, const DbTable& types);

private:
    // Chooses the row of types to build; answers its TYPEID.
    std::string chooseType(DbTable& types, const std::string& typeId);
    void writeWubPackageFiles(const DbTable& types, const std::string& packageFolder,
                              PackageBuildResult& result);
    static void makeFolder(const std::string& packageFolder);
    void progress(int percent) const;
    void reportFailure(const std::string& text) const;
    int draw() const;

    PackageBuildSettings m_settings;
};
