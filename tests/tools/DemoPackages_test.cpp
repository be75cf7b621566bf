// The demo's sample packages go the whole package road: unscrambled into "temp.wbp", installed,
// announced, and then in the catalogue.

#include "core/CatalogueEvents.h"
#include "core/DbTable.h"
#include "core/EncryptorDecryptor.h"
#include "core/GlobalControl.h"
#include "core/TableNames.h"
#include "core/Wubker.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

struct LastCharacter {
    std::string id;
    std::string typeId;
};

// The GUI's step after an install: the last DEDU row with its type and series, as AllocWUBEv.
LastCharacter allocateLast(GlobalControl& root) {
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
    return {dedu.getField(db::DEDU::ID), dedu.getField(db::DEDU::TYPEID)};
}

} // namespace

TEST(DemoPackages, InstallThroughThePackageRoadIntoTheCatalogue) {
    const testsupport::TempDir install;
    const testsupport::TempDir profile;
    fs::copy(DEDU_DEMO_DIR, install.path(), fs::copy_options::recursive);
    ::setenv("DEDU_CONFIG_HOME", profile.path().c_str(), 1);
    {
        GlobalControl root(nullptr);
        root.setPaths(install.path().string(), install.path().string());
        LoadDbEv load;
        root.execEvent(load);
        Wubker* wubker = dynamic_cast<Wubker*>(root.wubker());
        ASSERT_NE(wubker, nullptr);
        const int seriesBefore = wubker->getSeriesCount();

        for (const char* name : {"Sprout-1.wbp", "Acorn-1.wbp"}) {
            const std::string plain = install.file("temp.wbp");
            EncryptorDecryptor(install.file(std::string("Packages/") + name), plain).decrypt();
            OpenWUBPackEv open(plain);
            root.execEvent(open);
            const LastCharacter added = allocateLast(root);
            EXPECT_NE(wubker->findWubById(added.id), nullptr) << name;
            EXPECT_TRUE(wubker->isAllocated(added.id)) << name;
        }
        // Acorn brings a series of its own.
        EXPECT_EQ(wubker->getSeriesCount(), seriesBefore + 1);
    }
    ::unsetenv("DEDU_CONFIG_HOME");
}
