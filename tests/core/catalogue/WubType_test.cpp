/*
 * Checks what a type makes of its catalogue row and its attribute file. The constructor picks the
 * folder, its own or MissingWub depending on whether the character row names a file, and reads the
 * attributes from there, so a test writes the file first and builds the type afterwards. Further
 * tests cover values at their limits, names that lead out of the folder, a placeholder giving way
 * to a real character, and the count of open characters kept from events.
 */
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/events/ErrorEv.h"

#include "core/catalogue/CatalogueFixture.h"
#include "core/catalogue/FakeWubGraphics.h"

#include <gtest/gtest.h>

using namespace catalogue_test;
using testsupport::writeFile;

namespace {

class WubTypeTest : public testing::Test {
protected:
    // XPOS alone is empty by default while the other three positions are filled. That is enough
    // for the type to report no page place.
    DbTable typeRow(const std::string& dirName = "Flyers", const std::string& xpos = "") const {
        return data.row(db::WUBTYPES::TABLE, {{db::WUBTYPES::TYPEID, "T1"},
                                              {db::WUBTYPES::DIRNAME, dirName},
                                              {db::WUBTYPES::ATTRFNAME, "Flyer.TYP"},
                                              {db::WUBTYPES::XPOS, xpos},
                                              {db::WUBTYPES::YPOS, "20"},
                                              {db::WUBTYPES::WPOS, "30"},
                                              {db::WUBTYPES::HPOS, "40"}});
    }
    DbTable wubRow(const std::string& id, const std::string& fileName,
                   const std::string& typeId = "T1") const {
        return data.row(db::DEDU::TABLE,
                        {{db::DEDU::ID, id}, {db::DEDU::FILENAME, fileName}, {db::DEDU::TYPEID, typeId}});
    }
    // Replaces the whole file, so keys from an earlier call do not linger.
    void attributes(const std::string& lines) {
        writeFile(data.file("Flyers/Flyer.TYP"), "[WubData]\n" + lines);
    }

    CatalogueData data;
    ScopedFakeGraphics graphics;
};

// The test writes no attribute file, so the values below are what a type falls back on. A sound
// duration of -1 means none was given, which keeps it apart from a real length of zero.
TEST_F(WubTypeTest, AttributeFileDefaults) {
    WubType type(typeRow(), wubRow("1", "a.WUB"), nullptr);
    EXPECT_EQ(type.getFolder(), data.folder() + "\\Flyers\\");
    EXPECT_EQ(type.getAttributeFile(), data.folder() + "\\Flyers\\Flyer.TYP");
    EXPECT_EQ(type.getTypeId(), "T1");
    EXPECT_EQ(type.getFolderName(), "Flyers");
    EXPECT_EQ(type.soundFile(), "");
    EXPECT_EQ(type.soundDuration(), -1.0);
    EXPECT_EQ(type.modelFile(), "");
    EXPECT_EQ(type.positionShift(), Vec3d(0, 0, 0));
    EXPECT_EQ(type.rotationAxis(), Vec3d(0, 1, 0));
    EXPECT_EQ(type.rotationAngle(), 0);
    EXPECT_EQ(type.animationFactor(), 1.0);
    EXPECT_TRUE(type.animateOnOpen());
    EXPECT_FALSE(type.openTransparent());
    EXPECT_FALSE(type.hasBackgroundColor());
    EXPECT_EQ(type.transparencyColor(), (std::array<std::uint8_t, 3> {255, 255, 255}));
    EXPECT_FALSE(type.restoreCameraOnFirstRotate());
    EXPECT_FALSE(type.hasPagePlace());
    // The cast holds only because the fixture's fake graphics are in place and supply the texture
    // object.
    EXPECT_EQ(static_cast<FakeTextures*>(type.textures())->folder, type.getFolder());
}

TEST_F(WubTypeTest, AttributeFileValues) {
    // Some values are chosen to show a conversion: 300 does not fit a byte and becomes 300 - 256 =
    // 44, and 1.5 still switches OpenTransparent on.
    attributes(
        "SoundFileName=Hum.wav\nsoundTimeToLast=2.5\nXFileName=Flyer.x\nPositionShift=1, 2, 3\n"
        "rotationAxis=1, 0, 0\nrotationAngle=0.5\nAnimationFactor=2\nAnimateOnOpen=0\nOpenTransparent=1.5\n"
        "BackgroundColor=255 128 0\nTransparencyColor=10 20 300\nInitPosShift=0, 0, -5\n"
        "InitLookAtPt=0, 1, 0\nRestoreCameraOn1stRotate=1\n");
    WubType type(typeRow("Flyers", "10"), wubRow("1", "a.WUB"), nullptr);
    EXPECT_EQ(type.soundFile(), "Hum.wav");
    EXPECT_EQ(type.soundDuration(), 2.5);
    EXPECT_EQ(type.modelFile(), "Flyer.x");
    EXPECT_EQ(type.positionShift(), Vec3d(1, 2, 3));
    EXPECT_EQ(type.rotationAxis(), Vec3d(1, 0, 0));
    EXPECT_EQ(type.rotationAngle(), 0.5);
    EXPECT_EQ(type.animationFactor(), 2);
    EXPECT_FALSE(type.animateOnOpen());
    EXPECT_TRUE(type.openTransparent());
    ASSERT_TRUE(type.hasBackgroundColor());
    // Background parts are divided by 256, not 255: 255 / 256 = 0.99609375 and 128 / 256 = 0.5, so
    // full brightness stays just below 1.
    EXPECT_EQ(type.backgroundColor(), (std::array<double, 3> {0.99609375, 0.5, 0}));
    // Each value taken as a byte.
    EXPECT_EQ(type.transparencyColor(), (std::array<std::uint8_t, 3> {10, 20, 44}));
    EXPECT_EQ(type.initialPositionShift(), Vec3d(0, 0, -5));
    EXPECT_EQ(type.initialLookAt(), Vec3d(0, 1, 0));
    EXPECT_TRUE(type.restoreCameraOnFirstRotate());
    // With XPOS filled, the page place appears and takes its numbers from the type's row, not from
    // the attribute file.
    ASSERT_TRUE(type.hasPagePlace());
    EXPECT_EQ(type.pagePlace().x, 10);
    EXPECT_EQ(type.pagePlace().height, 40);
}

TEST_F(WubTypeTest, NumbersAndColoursAtTheirEdges) {
    // 0.7 does not switch transparency on, though 1.5 does in the test above. A colour with a part
    // that is not a number, or with only two parts, is dropped as a whole and the default stays.
    // Black is a real colour: 0 0 0 sets a background and is not mistaken for no value.
    const struct {
        const char* lines;
        bool openTransparent;
        bool hasBackground;
        std::array<std::uint8_t, 3> transparency;
    } cases[] = {
        {"OpenTransparent=0.7\n", false, false, {255, 255, 255}},
        {"BackgroundColor=12 x 4\nTransparencyColor=1 2\n", false, false, {255, 255, 255}},
        {"BackgroundColor=0 0 0\nTransparencyColor=0 0 0\n", false, true, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // The file must be written before the type is built, because the constructor reads it.
        attributes(c.lines);
        WubType type(typeRow(), wubRow("1", "a.WUB"), nullptr);
        EXPECT_EQ(type.openTransparent(), c.openTransparent) << c.lines;
        EXPECT_EQ(type.hasBackgroundColor(), c.hasBackground) << c.lines;
        EXPECT_EQ(type.transparencyColor(), c.transparency) << c.lines;
    }
}

TEST_F(WubTypeTest, NamesThatLeaveTheirFolderAreRefused) {
    // The first two cases leave through the folder name in the row. The last two keep a proper
    // folder and leave through a name in the attribute file, one climbing up for the sound and one
    // naming a drive for the model.
    const std::pair<std::string, std::string> cases[] = {{"..\\Other", ""},
                                                         {"/tmp", ""},
                                                         {"Flyers", "SoundFileName=..\\..\\x.wav\n"},
                                                         {"Flyers", "XFileName=C:\\m.x\n"}};
    for (const auto& [dirName, lines] : cases) {
        attributes(lines);
        // The constructor itself throws, so no type with such a name ever comes into being.
        EXPECT_THROW(WubType(typeRow(dirName), wubRow("1", "a.WUB"), nullptr), ErrorEv) << dirName << lines;
    }
}

TEST_F(WubTypeTest, PlaceholderUsesTheMissingWubUntilARealCharacterArrives) {
    attributes("XFileName=Flyer.x\n");
    writeFile(data.file("MissingWub/MissingWub.TYP"), "[WubData]\nXFileName=Missing.x\n");
    // The row has a type id but no file name, and the missing file decides: folder, attribute file
    // and model come from MissingWub although Flyers has a complete attribute file of its own.
    WubType type(typeRow(), wubRow("", ""), nullptr);
    EXPECT_EQ(type.getFolder(), data.folder() + "\\MissingWub\\");
    EXPECT_EQ(type.getAttributeFile(), data.folder() + "\\MissingWub\\MissingWub.TYP");
    EXPECT_EQ(type.modelFile(), "Missing.x");

    auto placeholder = std::make_unique<Wub>(nullptr, data.folder(), wubRow("", ""));
    type.addWub(std::move(placeholder));
    ASSERT_EQ(type.getWubCount(), 1);
    auto real = std::make_unique<Wub>(nullptr, data.folder(), wubRow("1", "a.WUB"));
    // Taken before the move, since the type owns the character afterwards and the unique pointer
    // is empty.
    Wub* realWub = real.get();
    // The real character takes the placeholder's place instead of being added behind it, so the
    // count stays 1 and its index is 0.
    type.addWub(std::move(real));
    ASSERT_EQ(type.getWubCount(), 1);
    EXPECT_EQ(&type.firstWub(), realWub);
    EXPECT_EQ(realWub->index(), 0);
    // Reads the attributes again now that a real character is there, this time from the type's own
    // folder, which brings back Flyer.x.
    type.readAttributes(typeRow());
    EXPECT_EQ(type.modelFile(), "Flyer.x");
}

// Neither character is added to the type, so it has to tell them apart by what they carry: own has
// type id T1 like the type, other has T2. Opening the same character twice counts twice, giving 2,
// and one close brings it to 1.
TEST_F(WubTypeTest, OpenCountFollowsOpenAndCloseOfItsOwnCharacters) {
    WubType type(typeRow(), wubRow("1", "a.WUB"), nullptr);
    Wub own(nullptr, data.folder(), wubRow("1", "a.WUB"));
    Wub other(nullptr, data.folder(), wubRow("2", "b.WUB", "T2"));
    OpenWubEv openOwn(&own);
    OpenWubEv openOther(&other);
    CloseWubEv closeOwn(&own);
    type.execEvent(openOwn);
    type.execEvent(openOwn);
    type.execEvent(openOther);
    EXPECT_EQ(type.openCount(), 2);
    type.execEvent(closeOwn);
    EXPECT_EQ(type.openCount(), 1);
}

// The character row given to the constructor only helps to choose the folder. It creates no
// character, so the type is empty until addWub is called, and asking for the first one throws.
TEST_F(WubTypeTest, EmptyTypeRaisesOutOfRange) {
    WubType type(typeRow(), wubRow("1", "a.WUB"), nullptr);
    EXPECT_THROW(type.firstWub(), std::out_of_range);
    EXPECT_THROW(type.openFirstWub(), std::out_of_range);
}

} // namespace
