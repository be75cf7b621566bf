#pragma once
// A data folder with the server tables a local build reads (and the catalogue tables, so that a
// built package can be installed there), a profile folder, and build settings whose clock, draws
// and failure reports the test controls. Keys are written without the pause.

#include "online/packages/PackageBuildSettings.h"
#include "online/packages/WubPackageBuilder.h"

#include "core/catalogue/CatalogueFixture.h"
#include "online/packages/ServerTablesSchema.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace builder_test {

using catalogue_test::Row;

inline const Row serverWubsHeader {"ID", "FILENAME", "TYPEID", "USERCUSTODY", "LOCATION"};
inline const Row serverTypesHeader {"ATTRFNAME",    "DIRNAME",    "TYPENAME",    "TYPEID", "SERIESID",
                                    "COMPNAYID",    "XPOS",       "YPOS",        "WPOS",   "HPOS",
                                    "SHIELDENERGY", "TIMEENERGY", "WEAPONENERGY"};
inline const Row serverSeriesHeader {"SERIESID", "NAME", "ATTRFNAME", "BGIMAGEFNAME", "STARTNUMBER"};
inline const Row serverPopHeader {"SUBJECT", "POINTEDSITE", "FREQUENCY", "PTIME",
                                  "PDATE",   "TALKTEXT",    "PWHERE"};

// A SERVERWUBTYPES record: the type "K<id>" of series 7 with energies, and its rarity.
inline Row serverType(const std::string& id, const std::string& rarity = "",
                      const std::string& attributeFile = "", const std::string& seriesId = "7") {
    return {attributeFile.empty() ? id + ".TYP" : attributeFile,
            "K" + id,
            "Name" + id,
            id,
            seriesId,
            rarity,
            "100",
            "200",
            "300",
            "400",
            "6",
            "70",
            "190"};
}

// The current time of the fixture's clock: a whole hundred seconds plus the slot.
constexpr std::int64_t baseTime = 1700000000;

class BuilderTest : public testing::Test {
protected:
    BuilderTest() {
        testsupport::writeFile(data.file("schema.ini"),
                               std::string(catalogue_test::schema) + builder_test::serverSchema);
        writeTable("SERVERWUBS", serverWubsHeader, {});
        writeTable("SERVERSERIES", serverSeriesHeader, {{"7", "Orchard", "Series\\Orchard.ini", "", "20"}});
        writeTable("SERVERPOPDATA", serverPopHeader, {});
        writeTable("SERVERWUBTYPES", serverTypesHeader, {});
    }

    void writeTable(const std::string& table, const Row& header, const std::vector<Row>& rows) {
        testsupport::writeFile(data.file(table), catalogue_test::tableText(header, rows));
    }
    std::vector<Row> records(const std::string& table) const {
        DbTable t(table, data.folder());
        std::vector<Row> rows;
        t.selectWhere("", "");
        while (t.fetchNext()) {
            Row row;
            for (int i = 0; i < t.columnCount(); ++i) {
                row.push_back(t.valueAt(static_cast<std::size_t>(i)));
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Settings on the fixture's folders; draws come from `draws` in turn (the last repeats) and
    // are counted.
    PackageBuildSettings settings() {
        PackageBuildSettings made;
        made.dataFolder = data.folder();
        made.profileFolder = profileDir.path().string();
        made.keyPause = std::chrono::milliseconds(0);
        made.level = level;
        made.now = [this] { return baseTime + slot; };
        made.draw = [this] {
            ++drawCount;
            return draws.empty() ? 0 : draws[std::min(drawCount, draws.size()) - 1];
        };
        made.progress = [this](int percent) { progressSeen.push_back(percent); };
        made.reportFailure = [this](const std::string& text) { failures.push_back(text); };
        return made;
    }

    PackageBuildResult build(const std::string& typeId) {
        return WubPackageBuilder(settings()).build(typeId, packageFolder());
    }
    // The folder the downloader passes: ending in a backslash.
    std::string packageFolder() const { return out.path().string() + "\\UserID\\"; }
    std::string packageFile(const std::string& name) const { return (out.path() / "UserID" / name).string(); }

    platform::Profile profile() const { return platform::Profile(profileDir.path().string()); }

    catalogue_test::CatalogueData data {catalogue_test::CatalogueData::Installer::Real};
    testsupport::TempDir profileDir;
    testsupport::TempDir out;
    int level {1};
    int slot {0};
    std::vector<int> draws {0};
    std::size_t drawCount {0};
    std::vector<int> progressSeen;
    std::vector<std::string> failures;
};

} // namespace builder_test
