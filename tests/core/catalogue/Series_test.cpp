/*
 * Checks how a series sorts characters into types, walks those types and copes with losing
 * characters. Rows built by the fixture go through addWub, which creates a type on first sight and
 * hands the character to it; the types in turn hang under the installer target. Removal either
 * shortens a type or leaves a placeholder in it, and the counts and completeness of the series
 * follow from that. Opening is observed through the events the recorder has seen.
 */
#include "core/catalogue/Series.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/runtime/StandInTarget.h"

#include "core/catalogue/CatalogueFixture.h"
#include "core/catalogue/FakeWubGraphics.h"

#include <gtest/gtest.h>

using namespace catalogue_test;
using testsupport::writeFile;

namespace {

class SeriesTest : public testing::Test {
protected:
    // The folder and attribute file derive from the id: T1 lives in DirT1 and reads T1.TYP, so
    // types in one test do not share files.
    DbTable typeRow(const std::string& typeId) const {
        return data.row(db::WUBTYPES::TABLE, {{db::WUBTYPES::TYPEID, typeId},
                                              {db::WUBTYPES::DIRNAME, "Dir" + typeId},
                                              {db::WUBTYPES::ATTRFNAME, typeId + ".TYP"},
                                              {db::WUBTYPES::SERIESID, "S1"}});
    }
    // Without a file the row has neither file name nor type id, which is how a placeholder looks.
    DbTable wubRow(const std::string& id, const std::string& typeId, bool withFile = true) const {
        return data.row(db::DEDU::TABLE, {{db::DEDU::ID, id},
                                          {db::DEDU::FILENAME, withFile ? id + ".WUB" : ""},
                                          {db::DEDU::TYPEID, withFile ? typeId : ""}});
    }
    // Gives the series a character of that type; answers whether the type existed.
    bool add(const std::string& id, const std::string& typeId, bool withFile = true) {
        const DbTable row = wubRow(id, typeId, withFile);
        return series.addWub(typeRow(typeId), row, std::make_unique<Wub>(&installer, data.folder(), row));
    }

    // The order of these members matters. The series is built with a pointer to the installer and
    // takes its types off it when destroyed, so it must be declared after the installer and die
    // before it.
    CatalogueData data;
    ScopedFakeGraphics graphics;
    StandInTarget installer {nullptr, "Wubker"};
    Series series {data.row(db::SERIES::TABLE, {{db::SERIES::SERIESID, "S1"}, {db::SERIES::NAME, "Sky"}}),
                   "bg.jpg", &installer};
};

// addWub answers false when it had to create the type and true when the type was there already.
// The rotation angle moving from 1 to 2 proves the second read of the file.
TEST_F(SeriesTest, CharactersGoToTheirTypesWhichAreCreatedOnce) {
    writeFile(data.file("DirT1/T1.TYP"), "[WubData]\nrotationAngle=1\n");
    EXPECT_FALSE(add("1", "T1"));
    // A further character re-reads the attribute file.
    writeFile(data.file("DirT1/T1.TYP"), "[WubData]\nrotationAngle=2\n");
    EXPECT_TRUE(add("2", "T1"));
    EXPECT_FALSE(add("3", "T2"));

    EXPECT_EQ(series.getTypeCount(), 2);
    EXPECT_EQ(series.getWubCount(), 3);
    WubType& first = series.getType(0);
    ASSERT_EQ(first.getWubCount(), 2);
    EXPECT_EQ(first.getWub(1).getId(), "2");
    EXPECT_EQ(first.getWub(1).index(), 1);
    EXPECT_EQ(first.getWub(1).type(), &first);
    EXPECT_EQ(first.getWub(1).getSeriesId(), "S1");
    EXPECT_EQ(first.rotationAngle(), 2);
    EXPECT_TRUE(series.hasType("T2"));
    EXPECT_FALSE(series.hasType("t2"));
    // Types hang under the installer, so that what it receives reaches them.
    EXPECT_EQ(installer.children().size(), 2u);
    EXPECT_EQ(series.getName(), "Sky");
}

TEST_F(SeriesTest, RemovingTheOnlyCharacterLeavesAPlaceholder) {
    EXPECT_TRUE(series.isComplete());
    add("1", "T1");
    add("2", "T2");
    add("3", "T2");
    EXPECT_TRUE(series.isComplete());

    // T2 holds two characters, so this one is really removed and the one behind it moves up:
    // character 3 goes from index 1 to index 0.
    series.removeWubById("T2", "2");
    WubType& second = series.getType(1);
    ASSERT_EQ(second.getWubCount(), 1);
    EXPECT_EQ(second.firstWub().getId(), "3");
    EXPECT_EQ(second.firstWub().index(), 0);

    // The reference is still read after the removal. The only character of a type is stripped of
    // its file and id but stays the same object, and its type switches to the MissingWub folder.
    Wub& only = series.getType(0).firstWub();
    series.removeWub(only);
    ASSERT_EQ(series.getType(0).getWubCount(), 1);
    EXPECT_FALSE(only.hasFileName());
    EXPECT_EQ(only.getId(), "");
    EXPECT_EQ(series.getType(0).getFolder(), data.folder() + "\\MissingWub\\");
    EXPECT_EQ(series.getTypeCount(), 2);
    // Placeholders do not count here: T1 still holds one entry, yet the series reports only
    // character 3. The same placeholder makes the series incomplete, whereas a series with no
    // types at all counts as complete.
    EXPECT_EQ(series.getWubCount(), 1);
    EXPECT_FALSE(series.isComplete());
}

TEST_F(SeriesTest, TypesAreWalkedInOrderAndOpenedWhenTheyHaveAFile) {
    add("1", "T1");
    add("", "T2", false);
    add("3", "T3");
    std::vector<std::string> ids;
    // nextType moves a cursor kept in the series, so a walk begins with a rewind. At the end it
    // returns null, and keeps doing so until the next rewind.
    series.rewindTypes();
    while (WubType* type = series.nextType()) {
        ids.push_back(type->getTypeId());
    }
    EXPECT_EQ(ids, (std::vector<std::string> {"T1", "T2", "T3"}));
    EXPECT_EQ(series.nextType(), nullptr);

    series.openFirstDedu();
    std::vector<std::string> opened;
    // T2 holds only a placeholder and is passed over, so two open events are expected for three
    // types. Filtering by event name keeps other recorded events out of the list.
    for (const Seen& seen : data.recorder().seen) {
        if (seen.event == "OpenWubEv") {
            opened.push_back(seen.deduId);
        }
    }
    EXPECT_EQ(opened, (std::vector<std::string> {"1", "3"}));
}

// Stands outside the fixture because the series has to be destroyed while the installer is still
// there to be inspected; the inner block does that.
TEST(SeriesLifetime, DeletingASeriesTakesItsTypesOffTheInstaller) {
    CatalogueData data;
    StandInTarget installer(nullptr, "Wubker");
    {
        Series series(data.row(db::SERIES::TABLE, {{db::SERIES::SERIESID, "S1"}}), "", &installer);
        const DbTable type = data.row(db::WUBTYPES::TABLE, {{db::WUBTYPES::TYPEID, "T1"}});
        const DbTable wub = data.row(db::DEDU::TABLE, {{db::DEDU::ID, "1"}, {db::DEDU::FILENAME, "1.WUB"}});
        series.addWub(type, wub, std::make_unique<Wub>(&installer, data.folder(), wub));
        // The one child is the type. The character was given the installer as well, but does not
        // appear among its children.
        EXPECT_EQ(installer.children().size(), 1u);
    }
    EXPECT_TRUE(installer.children().empty());
}

} // namespace
