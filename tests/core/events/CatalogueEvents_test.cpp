#include "core/events/CatalogueEvents.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(CatalogueEvents, CarryDetachedRowCopies) {
    const testsupport::TempDir dir;
    testsupport::writeFile(dir.file("schema.ini"), "[SERIES]\nCol1=SERIESID Text\nCol2=NAME Text\n");
    testsupport::writeFile(dir.file("SERIES"), "SERIESID,NAME\r\n\"1\",\"Sea\"\r\n\"2\",\"Sky\"\r\n");
    DbTable series("SERIES", dir.path().string());
    series.selectWhere("", "");
    ASSERT_TRUE(series.fetchNext());

    AddNewSeriesDataEv event(series, 1);
    ASSERT_TRUE(series.fetchNext()); // the sender moves on; the event keeps its row
    EXPECT_EQ(event.series->getField("NAME"), "Sea");

    const AddNewSeriesDataEv copy = event; // copying an event copies its rows too
    event.series.reset();
    EXPECT_EQ(copy.series->getField("SERIESID"), "1");
    EXPECT_EQ(copy.flag, 1);
}
