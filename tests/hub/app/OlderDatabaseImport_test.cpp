// The move of an older installation's collection, on two small installations: what is merged by
// key, what stays behind, what happens to the older folder and to the account.
#include "hub/app/OlderDatabaseImport.h"

#include "OlderInstallationFixture.h"

#include "core/settings/Exception.h"
#include "core/tables/EncryptorDecryptor.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using testsupport::OlderInstallationFixture;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

using Rows = std::vector<std::vector<std::string>>;

std::string column(const Rows& rows, const std::string& key, std::size_t index) {
    for (const auto& row : rows) {
        if (row.at(0) == key) {
            return row.at(index);
        }
    }
    return "<absent>";
}

std::vector<std::string> keys(const Rows& rows) {
    std::vector<std::string> all;
    for (const auto& row : rows) {
        all.push_back(row.at(0));
    }
    return all;
}

class OlderDatabaseImportTest : public testing::Test, protected OlderInstallationFixture {
protected:
    OlderDatabaseImport::Summary run() {
        return OlderDatabaseImport(profile, dataFolder()).importOlderDatabase(olderFolder());
    }
    Rows dataRows(const std::string& table) const { return rows(dataFolder(), table); }
    std::string inOlder(const std::string& name) const { return olderFolder() + name; }
    std::string inData(const std::string& name) const { return dataFolder() + "/" + name; }
};

} // namespace

TEST_F(OlderDatabaseImportTest, MergesByKeyKeepingCurrentRowsAndEmptiesTheOlderTable) {
    const std::string olderCharacters = readFile(inOlder("SBUW"));
    const OlderDatabaseImport::Summary summary = run();

    // Series: the current S1 stays; S2 comes with its picture, read from the copied table's
    // fourth column.
    const Rows series = dataRows("SERIES");
    EXPECT_EQ(keys(series), (std::vector<std::string> {"S1", "S2"}));
    EXPECT_EQ(column(series, "S1", 1), "Current series");
    EXPECT_EQ(column(series, "S2", 3), "Backs\\s2.bmp");
    EXPECT_EQ(readFile(inData("Backs/s2.bmp")), "s2 picture");
    EXPECT_FALSE(fs::exists(inData("Backs/s1.bmp"))) << "a series already here brings no picture";

    // Types: T1 keeps its row and its folder is not copied; T2 comes with its whole folder.
    const Rows types = dataRows("WUBTYPES");
    EXPECT_EQ(keys(types), (std::vector<std::string> {"T1", "T2"}));
    EXPECT_EQ(column(types, "T1", 1), "Current type");
    EXPECT_FALSE(fs::exists(inData("OldAlpha")));
    EXPECT_EQ(readFile(inData("Alpha/Alpha.TYP")), "current");
    EXPECT_EQ(readFile(inData("Beta/Beta.TYP")), "beta");
    EXPECT_EQ(readFile(inData("Beta/Sounds/hello.wav")), "hello");

    // Characters: c1 keeps its current values; c2 and c3 come as they were.
    const Rows dedu = dataRows("DEDU");
    EXPECT_EQ(keys(dedu), (std::vector<std::string> {"c1", "c2", "c3"}));
    EXPECT_EQ(column(dedu, "c1", 1), "current.wub");
    EXPECT_EQ(column(dedu, "c3", 4), "s");
    EXPECT_EQ(unscrambled(inData("SBUW")), readFile(inData("DEDU"))) << "the scrambled copy follows";

    // The older folder: the backup of its table and an empty table in its place.
    EXPECT_EQ(readFile(inOlder("OLD_SBUW.BAK")), olderCharacters);
    EXPECT_EQ(readFile(inOlder("SBUW")), readFile(inData("SBUWEMPTY")));
    EXPECT_EQ(profile.readInt("InstallUS", "OtherDeduDbFoundDontAskAgain", 0), 1);

    EXPECT_EQ(summary.seriesAdded, 1);
    EXPECT_EQ(summary.typesAdded, 1);
    EXPECT_EQ(summary.charactersAdded, 2);
    EXPECT_TRUE(summary.olderEmptied);

    // A second run finds every key present and adds nothing.
    const Rows before = dataRows("DEDU");
    writeFile(inOlder("SBUW"), olderCharacters);
    EXPECT_EQ(run().charactersAdded, 0);
    EXPECT_EQ(dataRows("DEDU"), before);
}

TEST_F(OlderDatabaseImportTest, TypeWhoseFolderCannotBeCopiedStaysBehindWithItsCharacters) {
    addRow(olderFolder(), "WUBTYPES",
           {{"TYPEID", "T3"}, {"TYPENAME", "Lost"}, {"DIRNAME", "NoSuchFolder"}, {"SERIESID", "S2"}});
    // The older characters table gains c4 of T3 and c5 of a type no installation knows.
    const std::string plain = inData("older-dedu");
    EncryptorDecryptor(inOlder("SBUW"), plain).decrypt();
    writeFile(plain, readFile(plain) +
                         "\"c4\",\"lost.wub\",\"T3\",\"\",\"c\"\r\n\"c5\",\"x.wub\",\"T9\",\"\",\"c\"\r\n");
    EncryptorDecryptor(plain, inOlder("SBUW")).encrypt();
    const std::string olderCharacters = readFile(inOlder("SBUW"));

    const OlderDatabaseImport::Summary summary = run();
    EXPECT_EQ(keys(dataRows("WUBTYPES")), (std::vector<std::string> {"T1", "T2"}));
    EXPECT_EQ(keys(dataRows("DEDU")), (std::vector<std::string> {"c1", "c2", "c3"}));
    EXPECT_EQ(summary.skippedTypes, std::vector<std::string> {"T3"});
    EXPECT_EQ(summary.skippedCharacters, (std::vector<std::string> {"c4", "c5"}));
    // What stayed behind is still in the older installation, and the backup is there either way.
    EXPECT_EQ(readFile(inOlder("SBUW")), olderCharacters);
    EXPECT_EQ(readFile(inOlder("OLD_SBUW.BAK")), olderCharacters);
    EXPECT_FALSE(summary.olderEmptied);
}

TEST_F(OlderDatabaseImportTest, NamesThatLeaveTheirFolderAreRefused) {
    // Each name reaches something that exists from the older folder; copied, it would land outside
    // the data folder or pull in the whole older installation.
    for (const std::string& folder :
         {std::string("..\\Outside"), std::string("../Outside"), (older.path() / "Outside").string(),
          std::string("C:\\Outside"), std::string("Beta\\..\\.."), std::string()}) {
        OlderInstallationFixture fresh;
        writeFile(fresh.older.path() / "Outside/Out.TYP", "outside");
        addRow(fresh.olderFolder(), "WUBTYPES", {{"TYPEID", "T7"}, {"DIRNAME", folder}, {"SERIESID", "S2"}});
        const OlderDatabaseImport::Summary summary =
            OlderDatabaseImport(fresh.profile, fresh.dataFolder()).importOlderDatabase(fresh.olderFolder());
        EXPECT_EQ(summary.skippedTypes, std::vector<std::string> {"T7"}) << "DIRNAME \"" << folder << "\"";
        EXPECT_EQ(keys(rows(fresh.dataFolder(), "WUBTYPES")), (std::vector<std::string> {"T1", "T2"}))
            << folder;
        EXPECT_FALSE(fs::exists(fresh.data.path() / "Outside")) << folder;
        EXPECT_FALSE(fs::exists(fresh.data.path() / "OldQuorvana")) << folder;
        EXPECT_FALSE(fs::exists(fresh.dataFolder() + "/OldAlpha")) << folder;
    }

    // A series picture outside the folder: the series comes, with the default picture.
    writeFile(older.path() / "Outside/Out.bmp", "outside");
    addRow(olderFolder(), "SERIES", {{"SERIESID", "S3"}, {"BGIMAGEFNAME", "..\\Outside\\Out.bmp"}});
    run();
    EXPECT_EQ(column(dataRows("SERIES"), "S3", 3), "");
    EXPECT_FALSE(fs::exists(data.path() / "Outside"));
}

TEST_F(OlderDatabaseImportTest, MissingOlderTableStopsBeforeAnythingIsMerged) {
    struct Case {
        const char* missing;
        const char* text;
    };
    const Case cases[] = {
        {"SBUW", "CopyFile could not copy new_dedu"},
        {"WUBTYPES", "CopyFile could not copy new_wubtypes"},
        {"SERIES", "CopyFile could not copy new_series"},
    };
    for (const Case& c : cases) {
        OlderInstallationFixture fresh;
        fs::remove(fresh.olderFolder() + c.missing);
        const std::string dedu = readFile(fresh.dataFolder() + "/DEDU");
        try {
            OlderDatabaseImport(fresh.profile, fresh.dataFolder()).importOlderDatabase(fresh.olderFolder());
            ADD_FAILURE() << c.missing << " missing, nothing thrown";
        } catch (const Exception& error) {
            EXPECT_EQ(error.text(), c.text);
        }
        EXPECT_EQ(readFile(fresh.dataFolder() + "/DEDU"), dedu) << c.missing;
        EXPECT_FALSE(fs::exists(fresh.olderFolder() + "OLD_SBUW.BAK")) << c.missing;
        EXPECT_EQ(fresh.profile.readInt("InstallUS", "OtherDeduDbFoundDontAskAgain", 0), 0) << c.missing;
    }
}

TEST_F(OlderDatabaseImportTest, OlderFolderThatIsThisInstallationIsRefused) {
    const std::string ownCopy = readFile(inData("SBUW"));
    const OlderDatabaseImport import(profile, dataFolder());
    for (const std::string& spelling :
         {dataFolder(), dataFolder() + "/", dataFolder() + "/./", dataFolder() + "/../Quorvana/"}) {
        EXPECT_TRUE(import.isDataFolder(spelling)) << spelling;
        EXPECT_THROW(OlderDatabaseImport(profile, dataFolder()).importOlderDatabase(spelling), Exception);
    }
    EXPECT_FALSE(import.isDataFolder(olderFolder()));
    EXPECT_EQ(readFile(inData("SBUW")), ownCopy);
    EXPECT_EQ(keys(dataRows("DEDU")), std::vector<std::string> {"c1"});
}

TEST_F(OlderDatabaseImportTest, AccountIsTakenOnlyFromAUsableOlderId) {
    struct Case {
        std::string olderId;
        bool taken;
    };
    const Case cases[] = {
        {"olduser", true},
        {"sixteen_chars_no", false}, // has "_"
        {"a_b", false},
        {"abcdefghijklmnopq", false}, // 17 characters
        {"abcdefghijklmnop", true},   // 16
        {"", false},                  // would only clear the current account
    };
    const std::string secret = "Older-Secret-77";
    for (const Case& c : cases) {
        OlderInstallationFixture fresh;
        ASSERT_TRUE(fresh.profile.writeString("InstallUS", "User_id", "current"));
        ASSERT_TRUE(fresh.profile.writeString("InstallUS", "Password", "current-pw"));
        ASSERT_TRUE(fresh.profile.writeString("Install", "User_id", c.olderId));
        ASSERT_TRUE(fresh.profile.writeString("Install", "Password", secret));

        const bool taken = OlderDatabaseImport(fresh.profile, fresh.dataFolder())
                               .importOlderDatabase(fresh.olderFolder())
                               .accountTaken;
        EXPECT_EQ(taken, c.taken) << c.olderId;
        EXPECT_EQ(fresh.profile.readString("InstallUS", "User_id"), c.taken ? c.olderId : "current")
            << c.olderId;
        EXPECT_EQ(fresh.profile.readString("InstallUS", "Password"), c.taken ? secret : "current-pw")
            << c.olderId;
        // The password lives in the protected store only, and in no log.
        EXPECT_EQ(readFile(fresh.profile.filePath()).find(secret), std::string::npos);
        const platform::CredentialStore store(fresh.profile.folder());
        if (c.taken) {
            EXPECT_EQ(store.read("installus/password").value_or(""), secret);
        }
        for (const char* log : {"ErrorLog.txt", "myTraceFile.txt"}) {
            if (fs::exists(log)) {
                EXPECT_EQ(readFile(log).find(secret), std::string::npos) << log;
            }
        }
    }
}
