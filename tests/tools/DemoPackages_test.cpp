// The demo's sample packages go the whole package road: unscrambled into "temp.wbp", installed,
// announced, and then in the catalogue.

#include "core/catalogue/Wubker.h"
#include "core/events/CatalogueEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/tables/DbTable.h"
#include "core/tables/EncryptorDecryptor.h"
#include "core/tables/TableNames.h"

#include "support/PackageFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

// Installs both sample packages, one after the other, into a private copy of the demo installation
// and asks the running catalogue about each result. The catalogue is loaded before the first
// package is opened, so the test sees characters and series join one already in memory.
TEST(DemoPackages, InstallThroughThePackageRoadIntoTheCatalogue) {
    const testsupport::TempDir install;
    const testsupport::TempDir profile;
    // Works on a copy, so what the installation writes does not reach the built demo that other
    // tests read.
    fs::copy(DEDU_DEMO_DIR, install.path(), fs::copy_options::recursive);
    ::setenv("DEDU_CONFIG_HOME", profile.path().c_str(), 1);
    {
        GlobalControl root(nullptr);
        root.setPaths(install.path().string(), install.path().string());
        LoadDbEv load;
        root.execEvent(load);
        Wubker* wubker = dynamic_cast<Wubker*>(root.wubker());
        ASSERT_NE(wubker, nullptr);
        // Taken after loading and before any package, as the base for the final count.
        const int seriesBefore = wubker->getSeriesCount();

        for (const char* name : {"Sprout-1.wbp", "Acorn-1.wbp"}) {
            // Both packages use this same path, so each must be opened before the next is
            // unscrambled.
            const std::string plain = install.file("temp.wbp");
            EncryptorDecryptor(install.file(std::string("Packages/") + name), plain).decrypt();
            package_test::openPackage(root, plain);
            const AllocWUBEv added = package_test::allocLastCharacter(root);
            const std::string id = added.dedu->getField(db::DEDU::ID);
            EXPECT_NE(wubker->findWubById(id), nullptr) << name;
            EXPECT_TRUE(wubker->isAllocated(id)) << name;
        }
        // Acorn brings a series of its own.
        EXPECT_EQ(wubker->getSeriesCount(), seriesBefore + 1);
    }
    ::unsetenv("DEDU_CONFIG_HOME");
}
