/*
 * Exercises the character catalogue through real package installs and through events sent to the
 * root object. Results are checked in the Wubker's tree of series, types and characters, in the
 * table rows, in the installation folder and in the error log. A series has to be announced before
 * types or characters can join it, so the event tests begin with that. Installing stores files and
 * rows, and the packing test then allocates each installed character to bring it into the tree.
 * The last fixture adds packages carrying a library that runs only under a signature from the
 * configured key.
 */
#include "core/AgentEvents.h"
#include "core/ErrorEv.h"
#include "core/Exception.h"
#include "core/Series.h"
#include "core/TravellingEvents.h"
#include "core/Wub.h"
#include "core/WubType.h"
#include "core/Wubker.h"

#include "CatalogueFixture.h"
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

namespace {

// Packages are built in a staging folder of their own, so checks on the installation folder see
// only what an install put there. The catalogue data uses the real installer, so opening a package
// really unpacks and copies.
class WubkerTest : public testing::Test {
protected:
    Wubker& wubker() { return *data.root.wubker(); }
    std::string package(const std::string& name, const Files& files) {
        const std::string path = staging.file(name);
        zipPackage(path, files);
        return path;
    }
    // A refused package surfaces as a thrown ErrorEv, which the tests expecting one catch around
    // this call.
    void install(const std::string& packagePath) { openPackage(data.root, packagePath); }
    // A series announced as LocalDb announces it.
    void announceSeries(const std::string& id, const std::string& name = "Sky") {
        DbTable series(db::SERIES::TABLE, "");
        series.clearValues();
        series.setField(db::SERIES::SERIESID, id);
        series.setField(db::SERIES::NAME, name);
        // Flag 0 adds a series; the navigation test sends the same event with flag 1 to update one
        // already there.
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
        // The three rows have to agree: the type id stands in both the character and the type row,
        // the series id in both the type and the series row.
        dedu.setField(db::DEDU::ID, id);
        dedu.setField(db::DEDU::FILENAME, fileName);
        dedu.setField(db::DEDU::TYPEID, typeId);
        type.setField(db::WUBTYPES::TYPEID, typeId);
        type.setField(db::WUBTYPES::DIRNAME, "Flyers");
        type.setField(db::WUBTYPES::SERIESID, seriesId);
        series.setField(db::SERIES::SERIESID, seriesId);
        AllocWUBEv alloc(dedu, type, series, 1);
        data.root.execEvent(alloc);
        // The event is handed back because the handler writes its answer into it: flag stays 1 for
        // a new character, and is 0 with a null wub when the request is turned down.
        return alloc;
    }
    std::vector<std::string> deduFileNames() {
        std::vector<std::string> names;
        for (const Row& row : data.records("DEDU")) {
            // Column 1, counted from zero, holds the descriptor's file name. The order is that of
            // the table's records.
            names.push_back(row.at(1));
        }
        return names;
    }
    // Reads the log from the working folder, not the installation folder. Only the last line is
    // returned, so call this right after the action that should have logged; a missing or empty
    // log gives an empty string.
    static std::string lastErrorLine() {
        std::ifstream in("ErrorLog.txt");
        std::string line;
        std::string last;
        while (std::getline(in, line)) {
            last = line;
        }
        return last;
    }

    testsupport::TempDir staging;
    CatalogueData data {CatalogueData::Installer::Real};
};

TEST_F(WubkerTest, ATakenDescriptorNameInstallsUnderTheNextNumber) {
    for (const char* id : {"1", "2", "3"}) {
        // All three packages use the same two entry names with different contents, so the second
        // and third collide with what is already installed.
        install(package(std::string("p") + id + ".wbp",
                        {{"Flyer.WUB", descriptorText(id)}, {"Flyer.x", std::string("model ") + id}}));
    }
    EXPECT_EQ(deduFileNames(), (std::vector<std::string> {"Flyer.WUB", "Flyer.2.WUB", "Flyer.3.WUB"}));
    // Every character keeps its own descriptor: the older one under the plain name included.
    EXPECT_NE(readFile(data.file("Flyer.WUB")).find("ID=1"), std::string::npos);
    // The descriptor's ID ties each file to its package, which shows that a later install neither
    // overwrote nor renamed an earlier descriptor.
    EXPECT_NE(readFile(data.file("Flyer.2.WUB")).find("ID=2"), std::string::npos);
    EXPECT_NE(readFile(data.file("Flyer.3.WUB")).find("ID=3"), std::string::npos);
    // A file already in the type folder keeps its old content.
    EXPECT_EQ(readFile(data.file("Flyers/Flyer.x")), "model 1");
    EXPECT_TRUE(leftTemporaryFolders().empty());
}

TEST_F(WubkerTest, NumberedNamesFollowTheHighestNumberInUse) {
    struct Case {
        std::vector<std::string> present;
        const char* expected;
    };
    // The plain name counts as number 1, and the result is one above the highest number, not the
    // first gap: 2 and 7 give 8, not 3. Case is ignored in both stem and extension, so BASE.4.wub
    // leads to 5. A middle part that is no number, another stem or another extension does not
    // count, which leaves 2 in the last case.
    const Case cases[] = {
        {{"base.WUB"}, "base.2.WUB"},
        {{"base.WUB", "base.2.WUB", "base.7.WUB"}, "base.8.WUB"},
        {{"BASE.4.wub"}, "base.5.WUB"},
        {{"base.x.WUB", "other.9.WUB", "base.9.txt"}, "base.2.WUB"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir folder;
        for (const std::string& name : c.present) {
            // Only the names matter, so the files stay empty.
            writeFile(folder.file(name), "");
        }
        // The result is a full path joined with a backslash, whatever separator the host uses.
        EXPECT_EQ(Wubker::numberedName(folder.path().string(), "base.WUB"),
                  folder.path().string() + "\\" + c.expected);
    }
}

TEST_F(WubkerTest, APackageWithoutDescriptorFailsAfterItsSeriesPackages) {
    const std::string series = staging.file("Sky.WBS");
    zipPackage(series, {{"NEW_SERIES", tableText(newSeriesHeader, {{"S7", "Sky", "Sky.SER"}})},
                        {"NEW_WUBTYPES", tableText(typesHeader, {})},
                        {"Sky.html", "page"}});
    // The outer package holds a complete series package but no .WUB entry, so the search for a
    // descriptor finds nothing.
    const std::string path = package("nodesc.wbp", {{"Sky.WBS", readFile(series)}, {"Flyer.x", "model"}});
    try {
        install(path);
        FAIL() << "no error";
    } catch (const ErrorEv& error) {
        EXPECT_EQ(error.message, "Error 2 when trying to search for a WUB file in a package");
        EXPECT_EQ(error.code, 1);
    }
    // The nested series package is installed before the search for a descriptor fails, and the
    // failure does not undo it: its page and its series remain. No character row was added, and
    // the temporary folders are removed although an error was thrown.
    EXPECT_EQ(readFile(data.file("Sky.html")), "page");
    ASSERT_EQ(wubker().getSeriesCount(), 1);
    EXPECT_EQ(wubker().getSeries(0)->getSeriesId(), "S7");
    EXPECT_TRUE(data.records("DEDU").empty());
    EXPECT_TRUE(leftTemporaryFolders().empty());
}

TEST_F(WubkerTest, RefusedPackagesAddNoRows) {
    // A file where the type folder should be makes every copy into it fail.
    writeFile(data.file("Blocked"), "not a folder");
    struct Case {
        const char* dirName;
        const char* messagePart;
    };
    // The first four names lead out of the folder by different routes: a backslash path, a climb
    // from within (Flyers, back to the root, then one above), an absolute path and a drive letter.
    // The last stays inside but meets the plain file made above, so it fails only when copying.
    const Case cases[] = {
        {"..\\Outside", "leaves the installation folder"},
        {"Flyers/../../Outside", "leaves the installation folder"},
        {"/tmp/Outside", "leaves the installation folder"},
        {"C:\\Outside", "leaves the installation folder"},
        {"Blocked", "Cannot copy "},
    };
    for (const Case& c : cases) {
        const std::string path =
            package("bad.wbp", {{"Flyer.WUB", descriptorText("9", "T1", "S1", c.dirName)}, {"Flyer.x", "m"}});
        try {
            install(path);
            ADD_FAILURE() << c.dirName << ": no error";
        } catch (const ErrorEv& error) {
            EXPECT_NE(error.message.find(c.messagePart), std::string::npos) << error.message;
        }
        // Checked after each case, so a stray row is reported with the folder name that caused it.
        // It also shows that rows are not left behind when the copying fails.
        EXPECT_TRUE(data.records("DEDU").empty()) << c.dirName;
        EXPECT_TRUE(data.records("WUBTYPES").empty()) << c.dirName;
    }
    // Both dotted names would land beside the installation folder, the absolute one in /tmp.
    EXPECT_FALSE(fs::exists(data.dir.path().parent_path() / "Outside"));
    EXPECT_FALSE(fs::exists("/tmp/Outside"));
    EXPECT_TRUE(leftTemporaryFolders().empty());
}

TEST_F(WubkerTest, ANewTypeNeedsItsSeriesInTheCatalogue) {
    DbTable type(db::WUBTYPES::TABLE, "");
    DbTable series(db::SERIES::TABLE, "");
    type.clearValues();
    series.clearValues();
    type.setField(db::WUBTYPES::TYPEID, "T5");
    type.setField(db::WUBTYPES::DIRNAME, "Fish");
    // Series 42 has not been announced at this point, so the event has nothing to attach the type
    // to.
    series.setField(db::SERIES::SERIESID, "42");
    AddWUBTypeEv unknown(type, series);
    try {
        data.root.execEvent(unknown);
        FAIL() << "no exception";
    } catch (const Exception& error) {
        // The whole text is compared, so the message has to match character for character.
        EXPECT_EQ(error.text(), "AddWUBTypeEv: Series 42DOes not exist in the Wubker");
    }

    // Known series: the type shows up once, with an empty character.
    announceSeries("42");
    type.setField(db::WUBTYPES::SERIESID, "42");
    // Two separate events with the same rows show that adding a known type again changes nothing.
    for (int i = 0; i < 2; ++i) {
        AddWUBTypeEv known(type, series);
        data.root.execEvent(known);
    }
    ASSERT_EQ(wubker().getTypeCount(0), 1);
    EXPECT_EQ(wubker().getWubCount(0, 0), 1);
    // A type without characters holds one entry with no file name, so the count is 1 and not 0.
    EXPECT_FALSE(wubker().getWub(0, 0, 0)->hasFileName());
}

TEST_F(WubkerTest, SeriesListNavigation) {
    for (const char* id : {"A", "B", "C"}) {
        announceSeries(id);
    }
    // The pointers are taken once all three series exist. The one to B is used again after the
    // update below, so the update has to change that series in place, not replace it.
    Series* a = wubker().getSeries(0);
    Series* b = wubker().getSeries(1);
    Series* c = wubker().getSeries(2);
    DbTable row(db::SERIES::TABLE, "");
    row.clearValues();
    // This series is built directly and never announced, so the catalogue does not know it.
    const Series foreign(row, "", nullptr);
    struct Case {
        const Series* series;
        int index;
        const Series* next;
        const Series* previous;
    };
    // An unknown series and a null pointer both get index -1. Their next is then the first series
    // and their previous is null, so a walk may start from null. At the ends of the list the
    // missing neighbour is null and does not wrap round.
    const Case cases[] = {
        {a, 0, b, nullptr},        {b, 1, c, a}, {c, 2, nullptr, b}, {&foreign, -1, a, nullptr},
        {nullptr, -1, a, nullptr},
    };
    for (const Case& x : cases) {
        EXPECT_EQ(wubker().indexOfSeries(x.series), x.index);
        EXPECT_EQ(wubker().nextSeries(x.series), x.next) << x.index;
        EXPECT_EQ(wubker().previousSeries(x.series), x.previous) << x.index;
    }
    // Three series have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_THROW(wubker().getSeries(3), std::out_of_range);
    EXPECT_THROW(wubker().getSeries(-1), std::out_of_range);
    EXPECT_THROW(wubker().getTypeCount(3), std::out_of_range);
    // Announcing a series creates no types, so even type 0 of the first series is out of range.
    EXPECT_THROW(wubker().getWubCount(0, 0), std::out_of_range);

    // The background: BGIMAGEFNAME in the installation folder, the entrance picture without one;
    // flag 1 gives the series of that id its new picture.
    EXPECT_EQ(a->backgroundImagePath(), data.folder() + "\\Quorvana_entrance.jpg");
    row.setField(db::SERIES::SERIESID, "B");
    row.setField(db::SERIES::BGIMAGEFNAME, "sea.jpg");
    AddNewSeriesDataEv update(row, 1);
    data.root.execEvent(update);
    EXPECT_EQ(b->backgroundImagePath(), data.folder() + "\\sea.jpg");
    EXPECT_EQ(wubker().getSeriesCount(), 3);
}

TEST_F(WubkerTest, CharactersAreCreatedOncePerId) {
    announceSeries("S1");
    EXPECT_EQ(allocate("7", "a.WUB").flag, 1);
    // The same id again: nothing new, and the GUI is told not to add it.
    const AllocWUBEv again = allocate("7", "a.WUB");
    EXPECT_EQ(again.flag, 0);
    EXPECT_EQ(again.wub, nullptr);
    EXPECT_EQ(wubker().getWubCount(0, 0), 1);
    // The empty character of a type is not held to its (empty) id.
    allocate("", "", "T2");
    allocate("", "", "T3");
    EXPECT_EQ(wubker().getTypeCount(0), 3);
    // A series not in the catalogue takes nothing; the id stays free.
    const AllocWUBEv lost = allocate("8", "b.WUB", "T1", "S9");
    EXPECT_EQ(lost.flag, 0);
    EXPECT_EQ(lost.wub, nullptr);
    EXPECT_FALSE(wubker().isAllocated("8"));

    Wub* wub = wubker().findWubById("7");
    ASSERT_NE(wub, nullptr);
    // The lookup takes the full path with a backslash and ignores case: A.wub finds the character
    // stored as a.WUB.
    EXPECT_EQ(wubker().findWubByName(data.folder() + "\\A.wub"), wub);
    EXPECT_EQ(wub->series(), wubker().getSeries(0));
}

TEST_F(WubkerTest, ChangingAnIdMovesItInTheCatalogue) {
    announceSeries("S1");
    allocate("old", "a.WUB");
    // The change has to reach both the character and the record of ids in use; the checks below
    // look at each separately.
    ChangeWUBIdEv change("old", "new");
    data.root.execEvent(change);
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
    // The event names the character, its type and its series, the three levels of the tree.
    RemoveWubfromTreeEv remove("1");
    remove.typeId = "T1";
    remove.seriesId = "S1";
    data.root.execEvent(remove);
    EXPECT_EQ(wubker().findWubById("1"), nullptr);
    // Character 2 keeps the type in use, so the count falls from 2 to 1 and no placeholder is
    // needed.
    EXPECT_EQ(wubker().getWubCount(0, 0), 1);
    EXPECT_FALSE(wubker().isAllocated("1"));

    // Sending the same event again finds nothing to remove. That is logged and not thrown, and the
    // id 1 stands directly before the message text.
    data.root.execEvent(remove);
    EXPECT_NE(lastErrorLine().find(" -- 1not found for delete"), std::string::npos) << lastErrorLine();
}

TEST_F(WubkerTest, PackingALeavingCharacter) {
    // Only the first package brings Flyer.TYP. The second reuses the descriptor name, so its
    // descriptor is stored as Flyer.2.WUB.
    install(package(
        "p.wbp", {{"Flyer.WUB", descriptorText("1")}, {"Flyer.x", "model"}, {"Flyer.TYP", "[WubData]\n"}}));
    allocLastCharacter(data.root);
    install(package("q.wbp", {{"Flyer.WUB", descriptorText("2")}}));
    allocLastCharacter(data.root);
    // The subfolder and its file are there to be left out: neither appears among the package
    // entries below.
    fs::create_directory(data.file("Flyers/Sub"));
    writeFile(data.file("Flyers/Sub/inner.txt"), "inner");
    ASSERT_EQ(wubker().getWubCount(0, 0), 2);

    // Not the last of its type: it leaves the series.
    ExchangeDeduEv first(wubker().findWubById("1"));
    data.root.execEvent(first);
    // The event reports the path with backslashes, while the checks open the same file through
    // data.file with a forward slash.
    const std::string package = data.folder() + "\\Flyers\\temp.wbp";
    EXPECT_EQ(first.packagePath, package);
    // The type folder's files come first and the descriptor last. The package is written into that
    // same folder but does not contain itself.
    EXPECT_EQ(entryNames(data.file("Flyers/temp.wbp")),
              (std::vector<std::string> {"Flyer.TYP", "Flyer.x", "Flyer.WUB"}));
    // The length has to be that of the finished file, so it can be read only once the package is
    // complete.
    EXPECT_EQ(first.byteLength, static_cast<std::int32_t>(fs::file_size(data.file("Flyers/temp.wbp"))));
    EXPECT_EQ(wubker().getWubCount(0, 0), 1);
    EXPECT_FALSE(wubker().isAllocated("1"));

    // The last of its type becomes the type's placeholder; its id is forgotten all the same. The
    // old package is replaced, and the numbered descriptor travels under its plain name.
    Wub* last = wubker().findWubById("2");
    ExchangeDeduEv second(last);
    data.root.execEvent(second);
    EXPECT_EQ(second.lastOfType, 1);
    // The package from the first exchange still lies in the type folder when this one is built,
    // yet it is not among the entries.
    EXPECT_EQ(entryNames(data.file("Flyers/temp.wbp")),
              (std::vector<std::string> {"Flyer.TYP", "Flyer.x", "Flyer.WUB"}));
    EXPECT_FALSE(last->hasFileName());
    EXPECT_FALSE(wubker().isAllocated("2"));
    EXPECT_EQ(wubker().getWubCount(0, 0), 1);
}

TEST_F(WubkerTest, CompleteSeriesAndTheDefaultAgentCharacter) {
    // With an empty catalogue the event comes back with no character, so whoever sends it has to
    // expect null.
    OpenAgentEv none;
    data.root.execEvent(none);
    EXPECT_EQ(none.wub, nullptr);

    announceSeries("S1");
    announceSeries("S2");
    allocate("1", "a.WUB", "T1", "S1");
    // S2 gets only a placeholder without a file, which is not enough to make the series complete.
    allocate("", "", "T2", "S2");
    UpdateSeriesEv update;
    data.root.execEvent(update);
    EXPECT_TRUE(wubker().getSeries(0)->isMarkedComplete());
    EXPECT_FALSE(wubker().getSeries(1)->isMarkedComplete());

    // Once complete, always complete.
    wubker().findWubById("1")->becomeMissing();
    data.root.execEvent(update);
    EXPECT_TRUE(wubker().getSeries(0)->isMarkedComplete());

    OpenAgentEv open;
    data.root.execEvent(open);
    // The default is the first character of the first type in the first series, here even after it
    // has gone missing.
    EXPECT_EQ(open.wub, wubker().getWub(0, 0, 0));
}

// Holds two key pairs: the publisher's, which the test enters in the settings, and a stranger's,
// which never becomes trusted. Whether the library ran is seen from a marker file in the working
// folder.
class UpdateLibraryTest : public WubkerTest {
protected:
    // A package carrying the update library, signed by the given key (none: unsigned).
    std::string packageWithLibrary(const testsupport::SigningKey* signer) {
        const std::string library = staging.file("UpdateWUB.so");
        // One test builds several packages, so the copy from the call before is overwritten.
        fs::copy_file(DEDU_TEST_UPDATE_LIBRARY, library, fs::copy_options::overwrite_existing);
        // Each package gets a fresh character id, so no install repeats an earlier character and
        // the library is the only thing that differs.
        Files files {{"Flyer.WUB", descriptorText(std::to_string(++m_id))},
                     {"UpdateWUB.so", readFile(library)}};
        if (signer != nullptr) {
            // Signing writes a separate .sig file beside the library, so it has to come before
            // that file is read. The .sig stays in staging afterwards, but an unsigned package
            // does not list it.
            signer->signFile(library);
            files["UpdateWUB.so.sig"] = readFile(library + ".sig");
        }
        return package("lib.wbp", files);
    }
    // Counts the lines of the marker file, one for each run. A missing file counts as none, which
    // is the expected state after a refusal.
    static int runs() {
        const std::string text = fs::exists("UpdateWUB.ran") ? readFile("UpdateWUB.ran") : "";
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
    // The setting takes the public half of the key as base64 text. A failed assertion leaves only
    // this helper, and the calling test goes on.
    void trust(const testsupport::SigningKey& key) {
        ASSERT_TRUE(data.root.profile().writeString("InstallUS", "CodeSigningKey", key.publicKeyBase64()));
    }

    testsupport::SigningKey publisher;
    testsupport::SigningKey stranger;

private:
    int m_id {0};
};

TEST_F(UpdateLibraryTest, RunsOnlyWhenItsSignatureVerifies) {
    // The marker lies in the working folder and would outlast an aborted run, so an old one is
    // cleared before counting.
    fs::remove("UpdateWUB.ran");
    // No trusted key: nothing runs, and the log says why.
    install(packageWithLibrary(&publisher));
    EXPECT_EQ(runs(), 0);
    EXPECT_NE(lastErrorLine().find("no code-signing key"), std::string::npos) << lastErrorLine();

    // The key stays in the settings from here on, so the next two refusals come from the signature
    // and not from a missing key.
    trust(publisher);
    install(packageWithLibrary(nullptr));
    EXPECT_EQ(runs(), 0);
    EXPECT_NE(lastErrorLine().find("no signature"), std::string::npos) << lastErrorLine();

    // This signature is valid in itself but made with the other key, so its mere presence must not
    // be enough.
    install(packageWithLibrary(&stranger));
    EXPECT_EQ(runs(), 0);
    EXPECT_NE(lastErrorLine().find("does not verify"), std::string::npos) << lastErrorLine();

    // The same kind of package as the first, now with the key configured. A count of exactly 1
    // also shows that the three earlier installs left no run behind.
    install(packageWithLibrary(&publisher));
    EXPECT_EQ(runs(), 1);
    fs::remove("UpdateWUB.ran");
}

} // namespace
