/*
 * Checks how the catalogue keeps series, types and characters when events announce, change and
 * remove them. Each test starts with an empty catalogue, fills it through the fixture's steps and
 * then compares counts, indexes and pointers. Positions follow the order of announcement, so index
 * 0 is the first series, and under it the first type and character. Refusals show in three ways:
 * an exception, an event whose flag turns to 0, or a line in the error log.
 */
#include "core/catalogue/Series.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/catalogue/Wubker.h"
#include "core/events/AgentEvents.h"
#include "core/events/ErrorEv.h"
#include "core/events/TravellingEvents.h"
#include "core/settings/Exception.h"

#include "core/catalogue/WubkerFixture.h"
#include "support/PackageFixture.h"
#include "support/SigningKey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace catalogue_test;
using namespace package_test;
using testsupport::readFile;
using testsupport::writeFile;
namespace fs = std::filesystem;

TEST_F(WubkerTest, ANewTypeNeedsItsSeriesInTheCatalogue) {
    DbTable type(db::WUBTYPES::TABLE, "");
    DbTable series(db::SERIES::TABLE, "");
    type.clearValues();
    series.clearValues();
    type.setField(db::WUBTYPES::TYPEID, "T5");
    type.setField(db::WUBTYPES::DIRNAME, "Fish");
    // Only the series row carries the id here. The type row has no SERIESID yet, so the 42 in the
    // message below must come from the series row.
    series.setField(db::SERIES::SERIESID, "42");
    AddWUBTypeEv unknown(type, series);
    try {
        data.root.execEvent(unknown);
        // Reached only if nothing was thrown. FAIL records the failure and leaves the test, so the
        // handler below cannot hide it.
        FAIL() << "no exception";
    } catch (const Exception& error) {
        // The text is compared character for character, spacing and capitals included.
        EXPECT_EQ(error.text(), "AddWUBTypeEv: Series 42DOes not exist in the Wubker");
    }

    // Known series: the type shows up once, with an empty character.
    announceSeries("42");
    type.setField(db::WUBTYPES::SERIESID, "42");
    // Sends the same type twice in separate events. The second must find the type already there,
    // which leaves the count at 1.
    for (int i = 0; i < 2; ++i) {
        AddWUBTypeEv known(type, series);
        data.root.execEvent(known);
    }
    ASSERT_EQ(wubker().getTypeCount(0), 1);
    EXPECT_EQ(wubker().getWubCount(0, 0), 1);
    EXPECT_FALSE(wubker().getWub(0, 0, 0)->hasFileName());
}

TEST_F(WubkerTest, SeriesListNavigation) {
    for (const char* id : {"A", "B", "C"}) {
        announceSeries(id);
    }
    // The pointers are kept for the whole test, so the checks also need each Series to stay at its
    // address while the catalogue is updated.
    Series* a = wubker().getSeries(0);
    Series* b = wubker().getSeries(1);
    Series* c = wubker().getSeries(2);
    DbTable row(db::SERIES::TABLE, "");
    row.clearValues();
    // A series that was never announced, to stand for one from outside the catalogue.
    const Series foreign(row, "", nullptr);
    struct Case {
        const Series* series;
        int index;
        const Series* next;
        const Series* previous;
    };
    // The ends do not wrap: A has no previous and C has no next. A foreign series and null both
    // get index -1 and count as standing before the first, so their next is A.
    const Case cases[] = {
        {a, 0, b, nullptr},        {b, 1, c, a}, {c, 2, nullptr, b}, {&foreign, -1, a, nullptr},
        {nullptr, -1, a, nullptr},
    };
    for (const Case& x : cases) {
        EXPECT_EQ(wubker().indexOfSeries(x.series), x.index);
        EXPECT_EQ(wubker().nextSeries(x.series), x.next) << x.index;
        EXPECT_EQ(wubker().previousSeries(x.series), x.previous) << x.index;
    }
    // Three series take the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_THROW(wubker().getSeries(3), std::out_of_range);
    EXPECT_THROW(wubker().getSeries(-1), std::out_of_range);
    EXPECT_THROW(wubker().getTypeCount(3), std::out_of_range);
    // Series 0 exists but has no types, so type index 0 is already out of range.
    EXPECT_THROW(wubker().getWubCount(0, 0), std::out_of_range);

    // The background: BGIMAGEFNAME in the installation folder, the entrance picture without one;
    // flag 1 gives the series of that id its new picture.
    EXPECT_EQ(a->backgroundImagePath(), data.folder() + "\\Quorvana_entrance.jpg");
    row.setField(db::SERIES::SERIESID, "B");
    row.setField(db::SERIES::BGIMAGEFNAME, "sea.jpg");
    AddNewSeriesDataEv update(row, 1);
    data.root.execEvent(update);
    // Read through the pointer taken before the update, which shows that the series was changed in
    // place. The count of 3 below shows that none was added.
    EXPECT_EQ(b->backgroundImagePath(), data.folder() + "\\sea.jpg");
    EXPECT_EQ(wubker().getSeriesCount(), 3);
}

TEST_F(WubkerTest, CharactersAreCreatedOncePerId) {
    announceSeries("S1");
    // The flag was sent as 1, so an accepted character leaves it untouched.
    EXPECT_EQ(allocate("7", "a.WUB").flag, 1);
    // The same id again: nothing new, and the GUI is told not to add it.
    const AllocWUBEv again = allocate("7", "a.WUB");
    // The 0 can only have been written by a handler, because allocate sends 1.
    EXPECT_EQ(again.flag, 0);
    EXPECT_EQ(again.wub, nullptr);
    EXPECT_EQ(wubker().getWubCount(0, 0), 1);
    // The empty character of a type is not held to its (empty) id.
    allocate("", "", "T2");
    allocate("", "", "T3");
    // T1 came with character 7. T2 and T3 both arrive with an empty id, so if that id were treated
    // as taken after the first, only two types would be here.
    EXPECT_EQ(wubker().getTypeCount(0), 3);
    // A series not in the catalogue takes nothing; the id stays free.
    const AllocWUBEv lost = allocate("8", "b.WUB", "T1", "S9");
    EXPECT_EQ(lost.flag, 0);
    EXPECT_EQ(lost.wub, nullptr);
    EXPECT_FALSE(wubker().isAllocated("8"));

    Wub* wub = wubker().findWubById("7");
    ASSERT_NE(wub, nullptr);
    // The lookup takes the full path and ignores case: a.WUB is found as A.wub.
    EXPECT_EQ(wubker().findWubByName(data.folder() + "\\A.wub"), wub);
    EXPECT_EQ(wub->series(), wubker().getSeries(0));
}

TEST_F(WubkerTest, ChangingAnIdMovesItInTheCatalogue) {
    announceSeries("S1");
    allocate("old", "a.WUB");
    ChangeWUBIdEv change("old", "new");
    data.root.execEvent(change);
    // The lookup by id and the record of taken ids are checked apart, since both have to follow
    // the change.
    EXPECT_NE(wubker().findWubById("new"), nullptr);
    EXPECT_EQ(wubker().findWubById("old"), nullptr);
    EXPECT_TRUE(wubker().isAllocated("new"));
    EXPECT_FALSE(wubker().isAllocated("old"));
    // The new id is taken; the old one may name a new character.
    EXPECT_EQ(allocate("new", "b.WUB").flag, 0);
    EXPECT_EQ(allocate("old", "c.WUB").flag, 1);
}

TEST_F(WubkerTest, RemovingACharacterForgetsItsId) {
    announceSeries("S1");
    allocate("1", "a.WUB");
    allocate("2", "b.WUB");
    RemoveWubfromTreeEv remove("1");
    remove.typeId = "T1";
    remove.seriesId = "S1";
    data.root.execEvent(remove);
    EXPECT_EQ(wubker().findWubById("1"), nullptr);
    // Two characters were allocated and one removed, so the type stays with character 2.
    EXPECT_EQ(wubker().getWubCount(0, 0), 1);
    EXPECT_FALSE(wubker().isAllocated("1"));

    // The same event again, now for an id that is gone. This must not throw; it is reported in the
    // error log.
    data.root.execEvent(remove);
    EXPECT_NE(lastErrorLine().find(" -- 1not found for delete"), std::string::npos) << lastErrorLine();
}

TEST_F(WubkerTest, CompleteSeriesAndTheDefaultAgentCharacter) {
    // With an empty catalogue there is no character to offer, so the event keeps its null pointer.
    OpenAgentEv none;
    data.root.execEvent(none);
    EXPECT_EQ(none.wub, nullptr);

    announceSeries("S1");
    announceSeries("S2");
    allocate("1", "a.WUB", "T1", "S1");
    allocate("", "", "T2", "S2");
    UpdateSeriesEv update;
    data.root.execEvent(update);
    // S1 holds one character with a file. S2 holds only an empty character, which is enough to
    // keep it from being complete.
    EXPECT_TRUE(wubker().getSeries(0)->isMarkedComplete());
    EXPECT_FALSE(wubker().getSeries(1)->isMarkedComplete());

    // Once complete, always complete.
    wubker().findWubById("1")->becomeMissing();
    data.root.execEvent(update);
    EXPECT_TRUE(wubker().getSeries(0)->isMarkedComplete());

    OpenAgentEv open;
    data.root.execEvent(open);
    EXPECT_EQ(open.wub, wubker().getWub(0, 0, 0));
}
