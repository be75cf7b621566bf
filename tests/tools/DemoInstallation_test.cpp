// The demo installation generator: the same sources give the same bytes, and the sample
// packages have the layout the package installer reads.

#include "tools/content/DemoInstallation.h"

#include "core/settings/IniFile.h"
#include "core/tables/DbTable.h"
#include "core/tables/EncryptorDecryptor.h"
#include "core/tables/TableNames.h"

#include "support/TempDir.h"

#include <minizip/unzip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Builds the demo installation once into a temporary folder that the fixture's tests share, then
// checks it by reading the written files back. Two helpers turn a folder or a zip file into a map
// from name to bytes, so that checks become lookups and comparisons. Scrambled files first pass
// through EncryptorDecryptor into a scratch folder, and the plain result is then read as text, zip
// or settings. Tests put their unpacked copies in scratch folders of their own, which keeps the
// shared build the same whatever order they run in.
std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            // Binary mode keeps CR LF pairs as they are stored; the line-ending and byte
            // comparisons depend on it.
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            // The key is relative to the folder and uses forward slashes, so builds in two
            // different temporary folders give equal keys, such as "Packages/Sprout-1.wbp".
            files[fs::relative(entry.path(), folder).generic_string()] = bytes.str();
        }
    }
    return files;
}

// Entry names and contents of a zip file.
std::map<std::string, std::string> zipEntries(const fs::path& archive) {
    std::map<std::string, std::string> entries;
    unzFile zip = unzOpen64(archive.string().c_str());
    EXPECT_NE(zip, nullptr) << archive;
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
    // above and an empty map goes back to the caller.
    if (zip == nullptr) {
        return entries;
    }
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        char name[256];
        unz_file_info64 info {};
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        // Sized from the entry's header, so one read call can take the whole entry.
        std::string bytes(info.uncompressed_size, '\0');
        unzOpenCurrentFile(zip);
        unzReadCurrentFile(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
        unzCloseCurrentFile(zip);
        entries[name] = bytes;
    }
    unzClose(zip);
    return entries;
}

class DemoInstallationBuild : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Tests must therefore leave the files under
    // first unchanged.
    static void SetUpTestSuite() {
        first = new testsupport::TempDir;
        demo::buildInstallation(DEDU_CONTENT_DIR, first->path());
    }
    static void TearDownTestSuite() {
        delete first;
        first = nullptr;
    }
    static testsupport::TempDir* first;
};
testsupport::TempDir* DemoInstallationBuild::first = nullptr;

TEST_F(DemoInstallationBuild, TwoRunsGiveTheSameBytes) {
    testsupport::TempDir second;
    demo::buildInstallation(DEDU_CONTENT_DIR, second.path());
    const auto a = filesUnder(first->path());
    const auto b = filesUnder(second.path());
    // Two empty builds would compare equal, so the first must hold something.
    ASSERT_FALSE(a.empty());
    // Equal counts, together with finding each name of a in b, mean that neither run wrote a file
    // the other lacks.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        ASSERT_TRUE(b.count(name)) << name;
        // Comparing inside EXPECT_TRUE reports just the name; EXPECT_EQ would print both files'
        // contents.
        EXPECT_TRUE(b.at(name) == bytes) << name << " differs between two runs";
    }
}

TEST_F(DemoInstallationBuild, TablesEndTheirLinesInCrLfAndHaveTheirScrambledCopies) {
    for (const char* table : {"DEDU", "WUBTYPES", "SERIES", "TEXTSTRING", "LEVELS"}) {
        const fs::path path = first->path() / table;
        const auto files = filesUnder(first->path());
        const std::string& text = files.at(table);
        // Stops here on an empty table, because size() - 2 would wrap around and substr would
        // throw.
        ASSERT_FALSE(text.empty()) << table;
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << table;
        // A bare line feed makes the counts differ: "A\r\nB\n" has two line feeds but one carriage
        // return.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'))
            << table;

        const std::string copy = EncryptorDecryptor::copyPath(path.string());
        ASSERT_TRUE(fs::exists(copy)) << copy;
        testsupport::TempDir scratch;
        // Unscrambles the copy beside the table into a fresh folder, where "plain" is the one
        // file, and compares it with the table byte for byte.
        EncryptorDecryptor(copy, scratch.file("plain")).decrypt();
        EXPECT_EQ(filesUnder(scratch.path()).at("plain"), text) << table;
    }
}

// What the move of an older collection copies over the older characters table: a characters
// table with no rows, which DbTable opens and finds empty.
// A locally built package carries only its descriptor: every type the builder offers must find
// its folder, attribute file, model and pictures in place.
TEST_F(DemoInstallationBuild, EveryOfferedTypeHasItsFolder) {
    DbTable offered(db::SERVERWUBTYPES::TABLE, first->path().string());
    offered.selectWhere("", "");
    int count = 0;
    bool starter = false;
    while (offered.fetchNext()) {
        ++count;
        const std::string dirName = offered.getField(db::SERVERWUBTYPES::DIRNAME);
        // Once the type has been seen the flag stays true, whatever rows follow.
        starter = starter || offered.getField(db::SERVERWUBTYPES::TYPEID) == "WBTQWL";
        const fs::path folder = first->path() / dirName;
        const IniFile attributes((folder / offered.getField(db::SERVERWUBTYPES::ATTRFNAME)).string());
        const std::string model = attributes.readString("WubData", "XFileName", "");
        // An empty name has to fail here: joined to the folder it gives the folder itself, which
        // exists, so the check below would pass.
        EXPECT_FALSE(model.empty()) << dirName;
        for (const std::string& file :
             {model, std::string("GamePic.gif"), "icon" + dirName + ".gif", "pic" + dirName + ".gif"}) {
            EXPECT_TRUE(fs::exists(folder / file)) << (folder / file);
        }
        DbTable series(db::SERVERSERIES::TABLE, first->path().string());
        // Follows the type's series id into the series table; one matching row is enough.
        series.selectWhere(db::SERVERSERIES::SERIESID, offered.getField(db::SERVERWUBTYPES::SERIESID));
        EXPECT_TRUE(series.fetchNext()) << dirName << " has no SERVERSERIES row";
    }
    // A lower bound lets types be added, and also fails if the table gave no rows and the loop
    // checked nothing.
    EXPECT_GE(count, 12);
    EXPECT_TRUE(starter);
}

TEST_F(DemoInstallationBuild, EmptyCharactersTableIsDedusHeaderScrambled) {
    testsupport::TempDir scratch;
    fs::copy_file(first->path() / "schema.ini", scratch.path() / "schema.ini");
    EncryptorDecryptor((first->path() / "SBUWEMPTY").string(), scratch.file("DEDU")).decrypt();
    const std::string plain = filesUnder(scratch.path()).at("DEDU");
    // The header line is the whole content, so the table has its columns but no rows.
    EXPECT_EQ(plain, "ID,FILENAME,TYPEID,USERCUSTODY,LOCATION\r\n");
    EXPECT_NE(filesUnder(first->path()).at("SBUWEMPTY"), plain) << "stored scrambled";
}

// What the installer looks for: the package unscrambles to a zip whose top level holds exactly
// one descriptor, the type's files named by its attribute file, and series packages that carry
// the NEW_ tables; nothing lies in a sub-folder.
TEST_F(DemoInstallationBuild, PackagesHaveTheInstallersLayout) {
    const fs::path packages = first->path() / demo::packageFolder;
    int count = 0;
    for (const auto& package : fs::directory_iterator(packages)) {
        ++count;
        EXPECT_EQ(package.path().extension(), ".wbp");
        testsupport::TempDir scratch;
        EncryptorDecryptor(package.path().string(), scratch.file("temp.wbp")).decrypt();
        const auto entries = zipEntries(scratch.path() / "temp.wbp");
        std::vector<std::string> descriptors;
        for (const auto& [name, bytes] : entries) {
            // Zip entry names separate folders with '/', so a name without one lies at the top
            // level.
            EXPECT_EQ(name.find('/'), std::string::npos) << name;
            if (fs::path(name).extension() == ".WUB") {
                descriptors.push_back(name);
            }
        }
        // Must stop the test on failure, since descriptors[0] is used next.
        ASSERT_EQ(descriptors.size(), 1u) << package.path();
        // IniFile reads from a path, so the entry is written out first. The temporary stream
        // closes at the end of this statement, before the file is opened for reading.
        std::ofstream(scratch.path() / descriptors[0], std::ios::binary) << entries.at(descriptors[0]);
        const IniFile descriptor((scratch.path() / descriptors[0]).string());
        EXPECT_FALSE(descriptor.readString("DEDU", "ID", "").empty());
        EXPECT_FALSE(descriptor.readString("WUBTYPES", "TYPEID", "").empty());
        EXPECT_FALSE(descriptor.readString("SERIES", "SERIESID", "").empty());
        EXPECT_EQ(descriptor.readString("POPDATA", "FREQUENCY", ""), "pop");
        EXPECT_FALSE(descriptor.readString("WUBTYPES", "DIRNAME", "").empty());
        const std::string attributes = descriptor.readString("WUBTYPES", "ATTRFNAME", "");
        // The attribute file's name comes from the descriptor; at() below would throw if the
        // package lacked it.
        ASSERT_TRUE(entries.count(attributes)) << attributes;
        std::ofstream(scratch.path() / attributes, std::ios::binary) << entries.at(attributes);
        const IniFile typeFile((scratch.path() / attributes).string());
        for (const char* key : {"XFileName", "SoundFileName", "TalkFile"}) {
            // A missing key reads as an empty name, which is looked up among the entries like any
            // other name.
            EXPECT_TRUE(entries.count(typeFile.readString("WubData", key, ""))) << key;
        }
        EXPECT_TRUE(entries.count("GamePic.bmp"));
        EXPECT_TRUE(entries.count("icon" + descriptor.readString("WUBTYPES", "DIRNAME", "") + ".gif"));

        for (const auto& [name, bytes] : entries) {
            if (fs::path(name).extension() == ".WBS") {
                std::ofstream(scratch.path() / name, std::ios::binary) << bytes;
                // A series package is opened as a zip directly, with no unscrambling step of its
                // own.
                const auto inner = zipEntries(scratch.path() / name);
                EXPECT_TRUE(inner.count("NEW_SERIES")) << name;
                EXPECT_TRUE(inner.count("NEW_WUBTYPES")) << name;
            }
        }
    }
    // Also catches an empty package folder, for which the loop would check nothing.
    EXPECT_EQ(count, 2);
}

} // namespace
