// The road of a received character package, from the scrambled file to the character in the
// catalogue, with the engine's picture conversion installed.

#include "core/catalogue/Series.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubGraphics.h"
#include "core/catalogue/WubType.h"
#include "core/catalogue/Wubker.h"
#include "core/tables/EncryptorDecryptor.h"
#include "engine/EngineWubGraphics.h"
#include "platform/FileSystem.h"

#include "PictureFixtures.h"
#include "core/catalogue/CatalogueFixture.h"
#include "support/PackageFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace catalogue_test;
using namespace package_test;
using testsupport::readFile;
namespace fs = std::filesystem;

namespace {

// Puts the engine's picture conversion in place for one scope and installs null again when the
// scope ends. The destructor also runs when a failed ASSERT leaves the test early, so no later
// test finds the conversion still installed. Copying is deleted because the end of a copy's life
// would uninstall the conversion while the original still needs it.
class GraphicsScope {
public:
    GraphicsScope() { WubGraphics::install(std::make_unique<EngineWubGraphics>()); }
    GraphicsScope(const GraphicsScope&) = delete;
    GraphicsScope& operator=(const GraphicsScope&) = delete;
    ~GraphicsScope() { WubGraphics::install(nullptr); }
};

TEST(PackageRoadTest, AReceivedPackageBecomesACharacterOfTheCatalogue) {
    // Declared before data, so it is destroyed after it and the conversion stays installed for the
    // whole life of the catalogue.
    const GraphicsScope graphics;
    CatalogueData data(CatalogueData::Installer::Real);
    const auto jpeg = fixtures::jpegFile(2, 2, {0xff0000, 0x00ff00, 0x0000ff, 0xffffff});

    // What the download code leaves: the package scrambled under a name two characters longer.
    testsupport::TempDir staging;
    const std::string plainPackage = staging.file("built.wbp");
    // The ids and the folder name given here come back in the table rows and in the object tree
    // checked below.
    zipPackage(plainPackage, {{"Flyer.WUB", descriptorText("77-1", "T1", "S1", "Flyers")},
                              {"Flyer.TYP", "[WubData]\nXFileName=Flyer.x\n"},
                              {"Flyer.x", "xof 0302txt 0064\n"},
                              {"Skin.JPG", std::string(jpeg.begin(), jpeg.end())}});
    const std::string received = data.file("entemp.wbp");
    const std::string plain = data.file("temp.wbp");
    EncryptorDecryptor(plainPackage, received).encrypt();

    // The GUI event target's steps: unscramble, install, announce the new row, delete both.
    EncryptorDecryptor(received, plain).decrypt();
    openPackage(data.root, plain);
    // Has to follow openPackage, since it picks up the character just installed; its result is
    // compared with the tree further down.
    const AllocWUBEv alloc = allocLastCharacter(data.root);
    fs::remove(received);
    fs::remove(plain);

    EXPECT_EQ(data.records("DEDU"), (std::vector<Row> {{"77-1", "Flyer.WUB", "T1", "", "c"}}));
    EXPECT_EQ(data.records("WUBTYPES"), (std::vector<Row> {{"T1", "Flyer", "Flyer.TYP", "Flyers", "S1", "",
                                                            "10", "20", "30", "40", "", "", ""}}));
    EXPECT_EQ(data.records("SERIES"), (std::vector<Row> {{"S1", "Sky", "", "", "7"}}));

    // Skin.BMP is not among the four packed entries, so finding it shows that Skin.JPG was
    // converted during the install. The JPG itself must remain as well.
    for (const char* file : {"Flyer.TYP", "Flyer.x", "Skin.JPG", "Skin.BMP"}) {
        EXPECT_TRUE(fs::is_regular_file(data.file(std::string("Flyers/") + file))) << file;
    }
    // The descriptor lies directly in the data folder, not in Flyers with the type's files.
    EXPECT_TRUE(fs::is_regular_file(data.file("Flyer.WUB")));

    Wubker& wubker = *data.root.wubker();
    // These checks are ASSERTs because getWub(0, 0, 0) and the dereferences after it make sense
    // only with one series, one type and one character.
    ASSERT_EQ(alloc.flag, 1);
    ASSERT_EQ(wubker.getSeriesCount(), 1);
    ASSERT_EQ(wubker.getTypeCount(0), 1);
    ASSERT_EQ(wubker.getWubCount(0, 0), 1);
    Wub* wub = wubker.getWub(0, 0, 0);
    // Compares pointers: the announcement must carry the very objects held by the tree, not equal
    // copies.
    EXPECT_EQ(alloc.wub, wub);
    EXPECT_EQ(alloc.seriesObject, wubker.getSeries(0));
    EXPECT_EQ(wubker.findWubById("77-1"), wub);
    EXPECT_EQ(wub->getTypeId(), "T1");
    EXPECT_EQ(wub->series()->getSeriesId(), "S1");
    EXPECT_EQ(wub->type()->getFolderName(), "Flyers");
    // The model name is in none of the table rows above; it matches the XFileName line of
    // Flyer.TYP.
    EXPECT_EQ(wub->type()->modelFile(), "Flyer.x");
    // The character's file is the installed descriptor.
    EXPECT_EQ(readFile(platform::fs::resolvePath(wub->filePath())), readFile(data.file("Flyer.WUB")));

    EXPECT_FALSE(fs::exists(received));
    EXPECT_FALSE(fs::exists(plain));
    EXPECT_TRUE(leftTemporaryFolders().empty());
}

} // namespace
