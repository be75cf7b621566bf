/*
 * Drives package installation and packing end to end against a temporary data folder, then judges
 * the result by the files on disk, the catalogue rows and the error raised. Packages are built
 * from name and content pairs, installed, and checked for numbered descriptors, refused folders
 * and leftover temporary folders. The packing test goes the other way: an ExchangeDeduEv turns an
 * installed character back into a package and reports through its own fields. The last part
 * installs signed and unsigned update libraries, using a file in the working directory to count
 * how often the library ran.
 */
#include "core/catalogue/PackageInstaller.h"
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

namespace {

// Packages reach the installer as the events addressed to the catalogue owner.
class PackageInstallerTest : public WubkerTest {};

} // namespace

// The three packages carry the same file names but different ids, so the descriptors collide while
// the characters do not. The second becomes Flyer.2.WUB and the third Flyer.3.WUB, which means the
// plain name counts as number one.
TEST_F(PackageInstallerTest, ATakenDescriptorNameInstallsUnderTheNextNumber) {
    for (const char* id : {"1", "2", "3"}) {
        install(package(std::string("p") + id + ".wbp",
                        {{"Flyer.WUB", descriptorText(id)}, {"Flyer.x", std::string("model ") + id}}));
    }
    EXPECT_EQ(deduFileNames(), (std::vector<std::string> {"Flyer.WUB", "Flyer.2.WUB", "Flyer.3.WUB"}));
    // Every character keeps its own descriptor: the older one under the plain name included.
    EXPECT_NE(readFile(data.file("Flyer.WUB")).find("ID=1"), std::string::npos);
    EXPECT_NE(readFile(data.file("Flyer.2.WUB")).find("ID=2"), std::string::npos);
    EXPECT_NE(readFile(data.file("Flyer.3.WUB")).find("ID=3"), std::string::npos);
    // A file already in the type folder keeps its old content.
    EXPECT_EQ(readFile(data.file("Flyers/Flyer.x")), "model 1");
    EXPECT_TRUE(leftTemporaryFolders().empty());
}

// numberedName takes the highest number in use plus one and does not fill gaps: with 2 and 7
// present the answer is 8, not 3. Letter case is ignored, so BASE.4.wub leads to base.5.WUB. A
// part that is not a number, another base name or another extension does not count, and with no
// number found the result starts at 2, even when the plain name is free.
TEST_F(PackageInstallerTest, NumberedNamesFollowTheHighestNumberInUse) {
    struct Case {
        std::vector<std::string> present;
        const char* expected;
    };
    const Case cases[] = {
        {{"base.WUB"}, "base.2.WUB"},
        {{"base.WUB", "base.2.WUB", "base.7.WUB"}, "base.8.WUB"},
        {{"BASE.4.wub"}, "base.5.WUB"},
        {{"base.x.WUB", "other.9.WUB", "base.9.txt"}, "base.2.WUB"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case keeps the files of one case from raising the number
        // expected in the next.
        testsupport::TempDir folder;
        for (const std::string& name : c.present) {
            writeFile(folder.file(name), "");
        }
        EXPECT_EQ(PackageInstaller::numberedName(folder.path().string(), "base.WUB"),
                  folder.path().string() + "\\" + c.expected);
    }
}

// Series packages nested in a package are installed before the descriptor is looked for, and the
// later failure does not undo them. The series and its page therefore stay, while no character row
// is written and the temporary folders are still removed.
TEST_F(PackageInstallerTest, APackageWithoutDescriptorFailsAfterItsSeriesPackages) {
    const std::string series = staging.file("Sky.WBS");
    zipPackage(series, {{"NEW_SERIES", tableText(newSeriesHeader, {{"S7", "Sky", "Sky.SER"}})},
                        {"NEW_WUBTYPES", tableText(typesHeader, {})},
                        {"Sky.html", "page"}});
    // The finished series archive goes in as the bytes of one entry, so it has to be zipped in the
    // staging folder before the outer package is built.
    const std::string path = package("nodesc.wbp", {{"Sky.WBS", readFile(series)}, {"Flyer.x", "model"}});
    try {
        install(path);
        // FAIL leaves the test at once, so the checks after the catch block run only when the
        // expected error was raised.
        FAIL() << "no error";
    } catch (const ErrorEv& error) {
        EXPECT_EQ(error.message, "Error 2 when trying to search for a WUB file in a package");
        EXPECT_EQ(error.code, 1);
    }
    EXPECT_EQ(readFile(data.file("Sky.html")), "page");
    // A fatal check, because the next line reads series 0 and needs it to exist.
    ASSERT_EQ(wubker().getSeriesCount(), 1);
    EXPECT_EQ(wubker().getSeries(0)->getSeriesId(), "S7");
    EXPECT_TRUE(data.records("DEDU").empty());
    EXPECT_TRUE(leftTemporaryFolders().empty());
}

TEST_F(PackageInstallerTest, RefusedPackagesAddNoRows) {
    // A file where the type folder should be makes every copy into it fail.
    writeFile(data.file("Blocked"), "not a folder");
    struct Case {
        const char* dirName;
        const char* messagePart;
    };
    // The first four names are refused for where they point: up with a backslash, down and then up
    // twice with slashes, an absolute path and a drive path. Flyers/../../Outside starts inside
    // the folder and still ends one level above it. Blocked is a legal name, so that case gets as
    // far as copying and fails there.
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
            // Unlike FAIL, this records the failure and carries on, so the remaining names are
            // still tried.
            ADD_FAILURE() << c.dirName << ": no error";
        } catch (const ErrorEv& error) {
            EXPECT_NE(error.message.find(c.messagePart), std::string::npos) << error.message;
        }
        // Checked after each case, so a row left behind is reported with the folder name that
        // caused it. It also shows that rows are not written ahead of a copy that fails.
        EXPECT_TRUE(data.records("DEDU").empty()) << c.dirName;
        EXPECT_TRUE(data.records("WUBTYPES").empty()) << c.dirName;
    }
    // The relative names would land beside the data folder and the absolute one in /tmp, so both
    // places are checked for a stray folder.
    EXPECT_FALSE(fs::exists(data.dir.path().parent_path() / "Outside"));
    EXPECT_FALSE(fs::exists("/tmp/Outside"));
    EXPECT_TRUE(leftTemporaryFolders().empty());
}

TEST_F(PackageInstallerTest, PackingALeavingCharacter) {
    // The first package brings the model and the attribute file; the second adds only a
    // descriptor, which is stored as Flyer.2.WUB because the plain name is taken. Both characters
    // share one type folder, and that is what makes choosing the files to pack interesting.
    install(package(
        "p.wbp", {{"Flyer.WUB", descriptorText("1")}, {"Flyer.x", "model"}, {"Flyer.TYP", "[WubData]\n"}}));
    allocLastCharacter(data.root);
    install(package("q.wbp", {{"Flyer.WUB", descriptorText("2")}}));
    allocLastCharacter(data.root);
    // A subfolder with a file in it, put there to show that packing takes files lying directly in
    // the type folder and does not descend: inner.txt is missing from both entry lists.
    fs::create_directory(data.file("Flyers/Sub"));
    writeFile(data.file("Flyers/Sub/inner.txt"), "inner");
    ASSERT_EQ(wubker().getWubCount(0, 0), 2);

    // Not the last of its type: it leaves the series.
    ExchangeDeduEv first(wubker().findWubById("1"));
    // The event is both request and answer: after execEvent returns, it holds the package path,
    // the length in bytes and the last-of-type flag.
    data.root.execEvent(first);
    const std::string package = data.folder() + "\\Flyers\\temp.wbp";
    EXPECT_EQ(first.packagePath, package);
    // The other character's Flyer.2.WUB is left out, and so is temp.wbp itself, although it is
    // written into the folder being packed.
    EXPECT_EQ(entryNames(data.file("Flyers/temp.wbp")),
              (std::vector<std::string> {"Flyer.TYP", "Flyer.x", "Flyer.WUB"}));
    EXPECT_EQ(first.byteLength, static_cast<std::int32_t>(fs::file_size(data.file("Flyers/temp.wbp"))));
    EXPECT_EQ(wubker().getWubCount(0, 0), 1);
    EXPECT_FALSE(wubker().isAllocated("1"));

    // The last of its type becomes the type's placeholder; its id is forgotten all the same. The
    // old package is replaced, and the numbered descriptor travels under its plain name.
    Wub* last = wubker().findWubById("2");
    // The pointer is used again after the event. That works because the last character of a type
    // is emptied and kept as the placeholder, not deleted, which is also why the count stays at 1.
    ExchangeDeduEv second(last);
    data.root.execEvent(second);
    EXPECT_EQ(second.lastOfType, 1);
    EXPECT_EQ(entryNames(data.file("Flyers/temp.wbp")),
              (std::vector<std::string> {"Flyer.TYP", "Flyer.x", "Flyer.WUB"}));
    EXPECT_FALSE(last->hasFileName());
    EXPECT_FALSE(wubker().isAllocated("2"));
    EXPECT_EQ(wubker().getWubCount(0, 0), 1);
}

namespace {

// Builds packages that carry a library with a right, a foreign or no signature, and counts the
// library's runs from the lines in UpdateWUB.ran. That file lies in the working directory and
// outlives a test, so a test has to remove it before counting.
class UpdateLibraryTest : public PackageInstallerTest {
protected:
    // A package carrying the update library, signed by the given key (none: unsigned).
    std::string packageWithLibrary(const testsupport::SigningKey* signer) {
        const std::string library = staging.file("UpdateWUB.so");
        fs::copy_file(DEDU_TEST_UPDATE_LIBRARY, library, fs::copy_options::overwrite_existing);
        // Each call takes a new id, starting at 1, so repeated installs bring different characters
        // and not the same one again.
        Files files {{"Flyer.WUB", descriptorText(std::to_string(++m_id))},
                     {"UpdateWUB.so", readFile(library)}};
        if (signer != nullptr) {
            // Signing writes the signature next to the library as a .sig file, so it must come
            // before that file is read into the package.
            signer->signFile(library);
            files["UpdateWUB.so.sig"] = readFile(library + ".sig");
        }
        return package("lib.wbp", files);
    }
    static int runs() {
        // A missing file counts as zero runs.
        const std::string text = fs::exists("UpdateWUB.ran") ? readFile("UpdateWUB.ran") : "";
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
    // The assertion sits in a helper, so on failure it returns from here only and the calling test
    // goes on.
    void trust(const testsupport::SigningKey& key) {
        ASSERT_TRUE(data.root.profile().writeString("InstallUS", "CodeSigningKey", key.publicKeyBase64()));
    }

    // Only the publisher's key is ever passed to trust. The stranger's signature is real but made
    // with a different key.
    testsupport::SigningKey publisher;
    testsupport::SigningKey stranger;

private:
    int m_id {0};
};

} // namespace

// The steps change one condition at a time: a signature without a trusted key, a trusted key
// without a signature, a signature by another key, and finally both matching. The first step must
// come before trust, since the key stays set from then on.
TEST_F(UpdateLibraryTest, RunsOnlyWhenItsSignatureVerifies) {
    fs::remove("UpdateWUB.ran");
    // No trusted key: nothing runs, and the log says why.
    install(packageWithLibrary(&publisher));
    EXPECT_EQ(runs(), 0);
    EXPECT_NE(lastErrorLine().find("no code-signing key"), std::string::npos) << lastErrorLine();

    trust(publisher);
    install(packageWithLibrary(nullptr));
    EXPECT_EQ(runs(), 0);
    EXPECT_NE(lastErrorLine().find("no signature"), std::string::npos) << lastErrorLine();

    install(packageWithLibrary(&stranger));
    EXPECT_EQ(runs(), 0);
    EXPECT_NE(lastErrorLine().find("does not verify"), std::string::npos) << lastErrorLine();

    // An exact count of 1 also proves that none of the three earlier installs ran the library
    // late.
    install(packageWithLibrary(&publisher));
    EXPECT_EQ(runs(), 1);
    fs::remove("UpdateWUB.ran");
}
