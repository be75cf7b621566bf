#pragma once
// Two small installations for the move of an older collection: this one (the data folder) and an
// older one whose characters table lies only as its scrambled copy "SBUW".

#include "support/TempDir.h"

#include "platform/Profile.h"

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

using Row = std::vector<std::pair<std::string, std::string>>;

class OlderInstallationFixture {
public:
    // This installation: series S1, type T1 (folder "Alpha"), character c1, and "SBUWEMPTY".
    // The older one: series S1 (another name) and S2 (picture "Backs\s2.bmp"), types T1 (folder
    // "OldAlpha") and T2 (folder "Beta" with a sub-folder), characters c1 (other values), c2 (T2)
    // and c3 (T1). The profile names the older folder in Install/QuorvanaPath.
    OlderInstallationFixture();

    // Schema and header-only data files for the tables of the move.
    static void makeTables(const std::string& folder);
    // Appends one record through DbTable (which rewrites the scrambled copy).
    static void addRow(const std::string& folder, const std::string& table, const Row& values);
    // The records of a table, each as its values in schema order.
    static std::vector<std::vector<std::string>> rows(const std::string& folder, const std::string& table);
    // The plain text of a scrambled file.
    static std::string unscrambled(const std::string& path);

    // Each installation lies one level down in its temporary folder, so that a name climbing out
    // of it lands in a folder the test owns.
    std::string dataFolder() const { return (data.path() / "Quorvana").string(); }
    std::string olderFolder() const { return (older.path() / "OldQuorvana").string() + "/"; }

    TempDir data;
    TempDir older;
    TempDir profileFolder;
    platform::Profile profile;
};

} // namespace testsupport
