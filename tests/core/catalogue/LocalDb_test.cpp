#include "core/catalogue/LocalDb.h"
#include "core/catalogue/Wub.h"
#include "core/events/ErrorEv.h"
#include "core/events/TravellingEvents.h"

#include "core/catalogue/CatalogueFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace catalogue_test;
using testsupport::writeFile;

namespace {

class LocalDbTest : public testing::Test {
protected:
    // Copies the matching entries in delivery order; the order between events of different names
    // is lost.
    std::vector<Seen> seen(const std::string& name) {
        std::vector<Seen> found;
        for (const Seen& s : data.recorder().seen) {
            if (s.event == name) {
                found.push_back(s);
            }
        }
        return found;
    }
    // A descriptor as a package brings it: type T1 of series S1 unless the lines say otherwise.
    std::string descriptor(const std::string& name, const std::string& id, const std::string& extra = "",
                           const std::string& typeId = "T1", const std::string& seriesId = "S1") {
        // The file lies in the data folder. extra is appended after the [POPDATA] lines, so keys
        // in it belong to that section unless it opens its own.
        const std::string path = data.file(name);
        writeFile(path,
                  "[DEDU]\nID=" + id + "\n[WUBTYPES]\nTYPEID=" + typeId +
                      "\nTYPENAME=Flyer\nDIRNAME=Flyers\nATTRFNAME=Flyer.TYP\nXPOS=10\nYPOS=20\nWPOS=30\n"
                      "HPOS=40\n[SERIES]\nSERIESID=" +
                      seriesId + "\nNAME=Sky\nSTARTNUMBER=7\n[POPDATA]\nSUBJECT=" + typeId +
                      "\nTALKTEXT=Hello\nFREQUENCY=pop\n" + extra);
        return path;
    }
    void install(const std::string& descriptorPath) {
        AddWUBEv event("", fileNameOf(descriptorPath), descriptorPath);
        data.root.execEvent(event);
    }
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    static std::string fileNameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

    CatalogueData data;
};

TEST_F(LocalDbTest, LoadDbAnnouncesSeriesCharactersAndTypesWithoutCharacters) {
    data.write("SERIES", {{"S1", "Sky", "", "", ""}, {"S2", "Sea", "", "", ""}});
    data.write("WUBTYPES", {typeRow("T1", "S1"), typeRow("T2", "S1"), typeRow("T3", "S2")});
    data.write("DEDU",
               {{"1", "a.WUB", "T1", "", "c"}, {"2", "b.WUB", "T3", "", "c"}, {"3", "c.WUB", "T1", "", "s"}});
    LoadDbEv load;
    data.root.execEvent(load);

    const auto series = seen("AddNewSeriesDataEv");
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].seriesId, "S1");
    EXPECT_EQ(series[1].seriesId, "S2");
    EXPECT_EQ(series[0].flag + series[1].flag, 0);

    // Three DEDU rows in file order, then T2, the one type no character has; T1 and T3 are not
    // announced again.
    const auto allocs = seen("AllocWUBEv");
    ASSERT_EQ(allocs.size(), 4u);
    const std::vector<std::tuple<std::string, std::string, std::string>> expected {
        {"1", "T1", "S1"}, {"2", "T3", "S2"}, {"3", "T1", "S1"}, {"", "T2", "S1"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::tie(allocs[i].deduId, allocs[i].typeId, allocs[i].seriesId), expected[i]) << i;
        EXPECT_EQ(allocs[i].flag, 0);
    }
    // The type without characters comes with an empty character row.
    EXPECT_EQ(allocs[3].deduValues, "");
}

TEST_F(LocalDbTest, LoadDbSkipsAndLogsRowsWhoseTypeOrSeriesIsMissing) {
    data.write("SERIES", {{"S1", "Sky", "", "", ""}});
    data.write("WUBTYPES", {typeRow("T1", "S1"), typeRow("T9", "S9"), typeRow("T8", "S8")});
    // Three different gaps: character 2 has a type that is missing altogether, character 3 has a
    // known type T9 whose series is missing, and T8 has no character, so its missing series is
    // found from the type row.
    data.write("DEDU",
               {{"1", "a.WUB", "T1", "", "c"}, {"2", "b.WUB", "TX", "", "c"}, {"3", "c.WUB", "T9", "", "c"}});
    LoadDbEv load;
    EXPECT_NO_THROW(data.root.execEvent(load));

    // The sound rows are still announced, and no row borrows another record's values.
    const auto allocs = seen("AllocWUBEv");
    ASSERT_EQ(allocs.size(), 1u);
    EXPECT_EQ(allocs[0].deduId, "1");

    std::ifstream in("ErrorLog.txt");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* line :
         {"DEDU row ID=2 skipped: character 2 has type TX, which is not in WUBTYPES",
          "DEDU row ID=3 skipped: character 3 of type T9 has series S9, which is not in SERIES",
          "WUBTYPES row TYPEID=T8 skipped: type T8 has series S8, which is not in SERIES"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
}

TEST_F(LocalDbTest, AddWubAppendsTheDescriptorsRows) {
    install(descriptor("Flyer.WUB", "1-77"));
    // USERCUSTODY, for which the descriptor has no value, stays empty, and a new character starts
    // with LOCATION c. The tables below likewise hold empty values where the descriptor names
    // none.
    EXPECT_EQ(data.records("DEDU"), (std::vector<Row> {{"1-77", "Flyer.WUB", "T1", "", "c"}}));
    EXPECT_EQ(data.records("WUBTYPES"), (std::vector<Row> {{"T1", "Flyer", "Flyer.TYP", "Flyers", "S1", "",
                                                            "10", "20", "30", "40", "", "", ""}}));
    EXPECT_EQ(data.records("SERIES"), (std::vector<Row> {{"S1", "Sky", "", "", "7"}}));
    EXPECT_EQ(data.records("POPDATA"), (std::vector<Row> {{"T1", "", "pop", "", "", "Hello", ""}}));
    ASSERT_EQ(seen("AddNewSeriesDataEv").size(), 1u);
    // Announced before its row is written.
    EXPECT_EQ(seen("AddNewSeriesDataEv")[0].seriesFile.find("S1"), std::string::npos);

    // A second character of the now known series and type: no second series, type or pop-up row.
    install(descriptor("Flyer2.WUB", "1-78"));
    EXPECT_EQ(data.records("DEDU").size(), 2u);
    EXPECT_EQ(data.records("WUBTYPES").size(), 1u);
    EXPECT_EQ(data.records("SERIES").size(), 1u);
    EXPECT_EQ(data.records("POPDATA").size(), 1u);
    EXPECT_EQ(seen("AddNewSeriesDataEv").size(), 1u);
}

TEST_F(LocalDbTest, AddWubForAKnownTypeChangesOnlyTheDescriptorsPlaceAndFileColumns) {
    // Afterwards ATTRFNAME, DIRNAME and the four position columns follow the descriptor, while the
    // name, series S0, C and the energies stay, although the descriptor names Flyer and S1 for
    // this type.
    data.write("WUBTYPES",
               {{"T1", "Old name", "Old.TYP", "OldDir", "S0", "C", "1", "2", "3", "4", "50", "60", "70"}});
    install(descriptor("Flyer.WUB", "1-77"));
    EXPECT_EQ(data.records("WUBTYPES"), (std::vector<Row> {{"T1", "Old name", "Flyer.TYP", "Flyers", "S0",
                                                            "C", "10", "20", "30", "40", "50", "60", "70"}}));
}

TEST_F(LocalDbTest, TheSameCharacterInstalledTwiceHasOneRow) {
    const std::string path = descriptor("Flyer.WUB", "1-77");
    install(path);
    install(path);
    EXPECT_EQ(data.records("DEDU").size(), 1u);
}

TEST_F(LocalDbTest, AHebrewInstallationDecodesTheId) {
    data.root.setLanguage("HEBREW");
    // Percent pairs become bytes and the plus a space: %D7%90 is one Hebrew letter in UTF-8, so
    // the stored id is two bytes, a space and 1.
    install(descriptor("Flyer.WUB", "%D7%90+1"));
    EXPECT_EQ(data.records("DEDU").at(0).at(0), "\xD7\x90 1");
}

TEST_F(LocalDbTest, RefusedDescriptorsWriteNothing) {
    const struct {
        const char* what;
        // One value of the descriptor replaced.
        std::string from;
        std::string to;
        std::string talkFile;
        const char* expected;
    } cases[] = {
        {"comma in a name", "NAME=Sky", "NAME=Sky, and more", "Talk.txt", "[SERIES] NAME holds a comma"},
        {"comma in the id", "ID=1-99", "ID=1,2", "Talk.txt", "[DEDU] ID holds a comma"},
        {"climbing DIRNAME", "DIRNAME=Flyers", "DIRNAME=..\\Windows", "Talk.txt",
         "DIRNAME \"..\\Windows\" leaves its folder"},
        {"absolute DIRNAME", "DIRNAME=Flyers", "DIRNAME=/etc", "Talk.txt",
         "DIRNAME \"/etc\" leaves its folder"},
        {"drive ATTRFNAME", "ATTRFNAME=Flyer.TYP", "ATTRFNAME=C:\\boot.ini", "Talk.txt",
         "ATTRFNAME \"C:\\boot.ini\" leaves"},
        {"climbing TalkFile", "", "", "..\\..\\secret.txt",
         "TalkFile \"..\\..\\secret.txt\" leaves its folder"},
    };
    for (const auto& c : cases) {
        const std::string path = descriptor("Bad.WUB", "1-99");
        std::string text = testsupport::readFile(path);
        if (!c.from.empty()) {
            // find takes the first match, so from must be unique: NAME=Sky hits the series name
            // because the other NAME keys hold Flyer values. A text that is not found would give
            // npos and make replace throw. The TalkFile case leaves from empty, as its bad value
            // goes in the attribute file.
            text.replace(text.find(c.from), c.from.size(), c.to);
        }
        writeFile(path, text);
        // The installer has placed the type's attribute file before LocalDb reads the descriptor.
        writeFile(data.file("Flyers/Flyer.TYP"), "[WubData]\nTalkFile=" + c.talkFile + "\n");
        const auto tables = [this] {
            return std::vector<std::string> {data.read("DEDU"), data.read("WUBTYPES"), data.read("SERIES"),
                                             data.read("POPDATA")};
        };
        // The raw text of the four tables is compared, so even a rewrite that keeps the records
        // but changes their form would show.
        const std::vector<std::string> before = tables();
        try {
            install(path);
            ADD_FAILURE() << c.what << ": no ErrorEv";
        } catch (const ErrorEv& error) {
            EXPECT_NE(error.message.find(c.expected), std::string::npos) << c.what << ": " << error.message;
            EXPECT_EQ(error.code, 1);
        }
        EXPECT_EQ(tables(), before) << c.what;
        // No series may be announced either: the descriptor has to be refused before the first
        // event or row goes out.
        EXPECT_TRUE(seen("AddNewSeriesDataEv").empty()) << c.what;
    }
}

TEST_F(LocalDbTest, SeriesPackageMergesItsTables) {
    data.write("SERIES", {{"S1", "Old", "Old.SER", "old.jpg", "3"}});
    data.write("WUBTYPES", {typeRow("T1", "S1", "Flyers")});
    // NEW_SERIES has no BGIMAGEFNAME or STARTNUMBER column, so a known series such as S1 has to
    // keep old.jpg and 3.
    data.write("NEW_SERIES", {{"S1", "New", "New.SER"}, {"S2", "Sea", "Sea.SER"}});
    // T1 is already known under S1, so its move to S2 and the folder Moved must be ignored.
    data.write("NEW_WUBTYPES", {typeRow("T5", "S2", "Fish"), typeRow("T1", "S2", "Moved")});
    OpenSeriesPackageEv open("pack.WBS");
    data.root.execEvent(open);

    const auto series = seen("AddNewSeriesDataEv");
    ASSERT_EQ(series.size(), 2u);
    // The known series is announced with flag 1 while its old record is still in the file.
    EXPECT_EQ(series[0].seriesId, "S1");
    EXPECT_EQ(series[0].flag, 1);
    EXPECT_NE(series[0].seriesFile.find("\"Old\""), std::string::npos);
    EXPECT_EQ(series[1].seriesId, "S2");
    EXPECT_EQ(series[1].flag, 0);
    // A new series from a package is announced after its row is written, unlike the one AddWUBEv
    // adds, which goes out before.
    EXPECT_NE(series[1].seriesFile.find("\"S2\""), std::string::npos);
    // The new series does not inherit the last record's picture or number.
    EXPECT_EQ(data.records("SERIES"), (std::vector<Row> {{"S1", "New", "New.SER", "old.jpg", "3"},
                                                         {"S2", "Sea", "Sea.SER", "", ""}}));

    // A new type is added; a known one keeps its record and series.
    const auto rows = data.records("WUBTYPES");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at(3), "Flyers");
    EXPECT_EQ(rows[1].at(0), "T5");
    const auto types = seen("AddWUBTypeEv");
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(std::tie(types[0].typeId, types[0].seriesId), std::make_tuple("T5", "S2"));
    EXPECT_EQ(std::tie(types[1].typeId, types[1].seriesId), std::make_tuple("T1", "S1"));
}

TEST_F(LocalDbTest, SeriesPackageWithAClimbingNameMergesNothing) {
    data.write("NEW_SERIES", {{"S2", "Sea", "Sea.SER"}});
    // The bad name is in a type row, yet the sound S2 series is held back too: the names are
    // checked before the first merge.
    data.write("NEW_WUBTYPES", {typeRow("T5", "S2", "..\\..\\etc")});
    OpenSeriesPackageEv open("pack.WBS");
    EXPECT_THROW(data.root.execEvent(open), ErrorEv);
    EXPECT_TRUE(data.records("SERIES").empty());
    EXPECT_TRUE(data.records("WUBTYPES").empty());
    EXPECT_TRUE(data.recorder().seen.empty());
}

TEST_F(LocalDbTest, RemoveWubFromTreeFillsTypeSeriesAndLastOfType) {
    const struct {
        const char* id;
        const char* typeId;
        const char* seriesId;
        bool last;
        std::size_t left;
    } cases[] = {
        {"1", "T1", "S1", false, 2}, // another of T1 stays
        {"3", "T2", "S1", true, 2},  // the only T2
        {"9", "", "", false, 3},     // not in the table
    };
    for (const auto& c : cases) {
        // The tables are written afresh for each case, so a removal does not carry over; left
        // counts from three rows.
        data.write("WUBTYPES", {typeRow("T1", "S1"), typeRow("T2", "S1")});
        data.write(
            "DEDU",
            {{"1", "a.WUB", "T1", "", "c"}, {"2", "b.WUB", "T1", "", "c"}, {"3", "c.WUB", "T2", "", "c"}});
        RemoveWubfromTreeEv remove(c.id);
        data.root.execEvent(remove);
        // The answer comes back in the event itself. For id 9, which has no row, typeId and
        // seriesId stay empty and lastOfType false.
        EXPECT_EQ(remove.typeId, c.typeId) << c.id;
        EXPECT_EQ(remove.seriesId, c.seriesId) << c.id;
        EXPECT_EQ(remove.lastOfType, c.last) << c.id;
        EXPECT_EQ(data.records("DEDU").size(), c.left) << c.id;
    }
}

TEST_F(LocalDbTest, SetWubLocationRewritesEveryRecordOfTheIdFromTheFirst) {
    data.write(
        "DEDU",
        {{"1", "a.WUB", "T1", "u", "c"}, {"2", "b.WUB", "T1", "", "c"}, {"1", "dup.WUB", "T2", "", "c"}});
    SetWubLocationEv location("s", "1");
    data.root.execEvent(location);
    // The first record of id 1 is the model: with its location set to s it replaces the third row
    // too, so dup.WUB and T2 are gone. The row order stays.
    EXPECT_EQ(data.records("DEDU"), (std::vector<Row> {{"1", "a.WUB", "T1", "u", "s"},
                                                       {"2", "b.WUB", "T1", "", "c"},
                                                       {"1", "a.WUB", "T1", "u", "s"}}));
    SetWubLocationEv unknown("s", "7");
    data.root.execEvent(unknown);
    EXPECT_EQ(data.records("DEDU").size(), 3u);
}

TEST_F(LocalDbTest, ExchangeDeletesTheCharacterAndMarksTheLastOfItsType) {
    data.write("DEDU",
               {{"1", "a.WUB", "T1", "", "c"}, {"2", "b.WUB", "T1", "", "c"}, {"3", "c.WUB", "T2", "", "c"}});
    DbTable dedu("DEDU", data.folder());
    // The order matters: removing 1 leaves 2 as another T1, so 0; 3 is the sole T2, so 1; by then
    // 2 is the last T1, so 1 again.
    const std::pair<const char*, int> cases[] = {{"1", 0}, {"3", 1}, {"2", 1}};
    for (const auto& [id, last] : cases) {
        dedu.selectWhere("ID", id);
        ASSERT_TRUE(dedu.fetchNext());
        // The Wub is built from the row just fetched, so the fetch must come before the event that
        // deletes the record.
        Wub wub(nullptr, data.folder(), dedu);
        ExchangeDeduEv exchange(&wub);
        data.root.execEvent(exchange);
        EXPECT_EQ(exchange.lastOfType, last) << id;
        for (const Row& row : data.records("DEDU")) {
            EXPECT_NE(row[0], id);
        }
    }
    EXPECT_TRUE(data.records("DEDU").empty());
}

} // namespace
