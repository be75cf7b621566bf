/*
 * Drives the catalogue only through events executed on the root controller, then lets a test read
 * what changed from the catalogue object, the stored records or the error log. A test announces a
 * series first and then allocates characters in it, since a character whose series is unknown is
 * refused. Package tests build a zip in the staging folder and open it through the same root. The
 * root and the staging folder live as long as one test, so nothing carries over to the next.
 */
#pragma once
// Wubker, the catalogue owner, with its real package installer under a root controller, and the
// package and catalogue steps that the tests of both drive through events.

#include "core/catalogue/Wubker.h"
#include "core/events/CatalogueEvents.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"

#include "core/catalogue/CatalogueFixture.h"
#include "support/PackageFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace catalogue_test {

using package_test::Files;
using package_test::openPackage;
using package_test::zipPackage;

class WubkerTest : public testing::Test {
protected:
    // Dereferences the root's slot unchecked, so the root must hold a catalogue. The reference is
    // valid only while data lives.
    Wubker& wubker() { return *data.root.wubker(); }
    std::string package(const std::string& name, const Files& files) {
        const std::string path = staging.file(name);
        zipPackage(path, files);
        // The path is handed back so that the result can go straight into install.
        return path;
    }
    void install(const std::string& packagePath) { openPackage(data.root, packagePath); }
    // A series announced as LocalDb announces it.
    void announceSeries(const std::string& id, const std::string& name = "Sky") {
        DbTable series(db::SERIES::TABLE, "");
        series.clearValues();
        series.setField(db::SERIES::SERIESID, id);
        series.setField(db::SERIES::NAME, name);
        AddNewSeriesDataEv announce(series, 0);
        data.root.execEvent(announce);
    }
    // A character of type typeId (folder "Flyers") in series seriesId, as LoadDbEv announces it.
    AllocWUBEv allocate(const std::string& id, const std::string& fileName, const std::string& typeId = "T1",
                        const std::string& seriesId = "S1") {
        DbTable dedu(db::DEDU::TABLE, "");
        DbTable type(db::WUBTYPES::TABLE, "");
        DbTable series(db::SERIES::TABLE, "");
        for (DbTable* table : {&dedu, &type, &series}) {
            table->clearValues();
        }
        dedu.setField(db::DEDU::ID, id);
        dedu.setField(db::DEDU::FILENAME, fileName);
        dedu.setField(db::DEDU::TYPEID, typeId);
        type.setField(db::WUBTYPES::TYPEID, typeId);
        type.setField(db::WUBTYPES::DIRNAME, "Flyers");
        type.setField(db::WUBTYPES::SERIESID, seriesId);
        series.setField(db::SERIES::SERIESID, seriesId);
        // Sent with flag 1. The event is executed in place and then returned, so the caller reads
        // the flag and the wub pointer as the handlers left them.
        AllocWUBEv alloc(dedu, type, series, 1);
        data.root.execEvent(alloc);
        return alloc;
    }
    std::vector<std::string> deduFileNames() {
        std::vector<std::string> names;
        for (const Row& row : data.records("DEDU")) {
            // The file name is taken by position, as the second column of a DEDU record.
            names.push_back(row.at(1));
        }
        return names;
    }
    // Reads the log from the working directory. A missing or empty file gives an empty string, and
    // a final newline does not count as a further empty line.
    static std::string lastErrorLine() {
        std::ifstream in("ErrorLog.txt");
        std::string line;
        std::string last;
        while (std::getline(in, line)) {
            last = line;
        }
        return last;
    }

    // Declared before data and so destroyed after it: the packages outlast the root that opened
    // them.
    testsupport::TempDir staging;
    CatalogueData data {CatalogueData::Installer::Real};
};

} // namespace catalogue_test
