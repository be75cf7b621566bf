/*
 * Builds two small installations on disk and a profile that names the older one. The constructor
 * runs makeTables on a folder before it calls addRow there, so each record goes into a table whose
 * schema and header line exist. Records are written and read back through DbTable, while pictures
 * and type files are written directly. The older folder's plain DEDU file goes only after its last
 * record is in, which leaves those records in SBUW alone.
 */
#include "OlderInstallationFixture.h"

#include "core/tables/DbTable.h"
#include "core/tables/EncryptorDecryptor.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace testsupport {

namespace {

// The order of the names matters: section numbers them Col1, Col2 and so on, and header writes
// them in the same order, so schema and data files agree.
const std::vector<std::string> deduColumns {"ID", "FILENAME", "TYPEID", "USERCUSTODY", "LOCATION"};
const std::vector<std::string> seriesColumns {"SERIESID", "NAME", "ATTRFNAME", "BGIMAGEFNAME", "STARTNUMBER"};
const std::vector<std::string> typeColumns {
    "TYPEID", "TYPENAME", "ATTRFNAME", "DIRNAME",      "SERIESID",   "COMPNAYID",   "XPOS",
    "YPOS",   "WPOS",     "HPOS",      "SHIELDENERGY", "TIMEENERGY", "WEAPONENERGY"};

// count must not exceed the number of columns, as the index is unchecked. A smaller count declares
// only the leading ones: 3 for NEW_SERIES gives Col1=SERIESID, Col2=NAME and Col3=ATTRFNAME.
std::string section(const std::string& table, const std::vector<std::string>& columns, std::size_t count) {
    std::string text = "[" + table + "]\n";
    for (std::size_t i = 0; i < count; ++i) {
        text += "Col" + std::to_string(i + 1) + "=" + columns[i] + " Text\n";
    }
    return text + "\n";
}

std::string header(const std::vector<std::string>& columns) {
    std::string text;
    for (const std::string& column : columns) {
        text += (text.empty() ? "" : ",") + column;
    }
    return text + "\r\n";
}

} // namespace

void OlderInstallationFixture::makeTables(const std::string& folder) {
    std::filesystem::create_directories(folder);
    writeFile(folder + "/schema.ini",
              section("DEDU", deduColumns, 5) + section("NEW_DEDU", deduColumns, 5) +
                  section("SERIES", seriesColumns, 5) + section("NEW_SERIES", seriesColumns, 3) +
                  section("WUBTYPES", typeColumns, 13) + section("NEW_WUBTYPES", typeColumns, 13));
    for (const char* table : {"DEDU", "NEW_DEDU"}) {
        writeFile(folder + "/" + table, header(deduColumns));
    }
    writeFile(folder + "/SERIES", header(seriesColumns));
    // These three columns match the count of 3 given to NEW_SERIES in the schema above; change
    // both together.
    writeFile(folder + "/NEW_SERIES", header({seriesColumns.begin(), seriesColumns.begin() + 3}));
    for (const char* table : {"WUBTYPES", "NEW_WUBTYPES"}) {
        writeFile(folder + "/" + table, header(typeColumns));
    }
}

void OlderInstallationFixture::addRow(const std::string& folder, const std::string& table,
                                      const Row& values) {
    DbTable t(table, folder);
    // Columns missing from values get nothing after this clear, such as ATTRFNAME in the S1
    // records.
    t.clearValues();
    for (const auto& [column, value] : values) {
        t.setField(column, value);
    }
    t.addRecord();
}

std::vector<std::vector<std::string>> OlderInstallationFixture::rows(const std::string& folder,
                                                                     const std::string& table) {
    DbTable t(table, folder);
    std::vector<std::vector<std::string>> all;
    t.selectWhere("", "");
    while (t.fetchNext()) {
        std::vector<std::string> values;
        for (int i = 0; i < t.columnCount(); ++i) {
            values.push_back(t.valueAt(static_cast<std::size_t>(i)));
        }
        all.push_back(values);
    }
    return all;
}

std::string OlderInstallationFixture::unscrambled(const std::string& path) {
    const TempDir scratch;
    // The converter lives only for this statement, so it is gone before the file is read back. The
    // plain text is then returned as a string, because scratch removes its folder on return.
    EncryptorDecryptor(path, scratch.file("plain")).decrypt();
    return readFile(scratch.file("plain"));
}

// The class declares profile after profileFolder, so the folder exists when its path is passed
// here.
OlderInstallationFixture::OlderInstallationFixture() : profile(profileFolder.path().string()) {
    const std::string d = dataFolder();
    makeTables(d);
    addRow(d, "SERIES", {{"SERIESID", "S1"}, {"NAME", "Current series"}, {"STARTNUMBER", "0"}});
    addRow(d, "WUBTYPES",
           {{"TYPEID", "T1"}, {"TYPENAME", "Current type"}, {"DIRNAME", "Alpha"}, {"SERIESID", "S1"}});
    addRow(d, "DEDU", {{"ID", "c1"}, {"FILENAME", "current.wub"}, {"TYPEID", "T1"}, {"LOCATION", "c"}});
    writeFile(d + "/Alpha/Alpha.TYP", "current");
    std::string empty = header(deduColumns);
    // Scrambles the header in place, line end included, which makes SBUWEMPTY a characters table
    // without records.
    for (char& c : empty) {
        c = static_cast<char>(EncryptorDecryptor::scrambleByte(static_cast<unsigned char>(c)));
    }
    writeFile(d + "/SBUWEMPTY", empty);

    // This path ends in a slash, unlike dataFolder's, and is stored in the profile that way. The
    // doubled slash in the paths built below does no harm.
    const std::string o = olderFolder();
    makeTables(o);
    // S1, T1 and c1 exist in both installations with different values, so a test can tell whose
    // record it is looking at.
    addRow(o, "SERIES", {{"SERIESID", "S1"}, {"NAME", "Older series"}, {"BGIMAGEFNAME", "Backs\\s1.bmp"}});
    addRow(o, "SERIES", {{"SERIESID", "S2"}, {"NAME", "Second"}, {"BGIMAGEFNAME", "Backs\\s2.bmp"}});
    addRow(o, "WUBTYPES",
           {{"TYPEID", "T1"}, {"TYPENAME", "Older type"}, {"DIRNAME", "OldAlpha"}, {"SERIESID", "S1"}});
    addRow(o, "WUBTYPES",
           {{"TYPEID", "T2"},
            {"TYPENAME", "Beta type"},
            {"ATTRFNAME", "Beta.TYP"},
            {"DIRNAME", "Beta"},
            {"SERIESID", "S2"}});
    addRow(o, "DEDU", {{"ID", "c1"}, {"FILENAME", "older.wub"}, {"TYPEID", "T1"}, {"LOCATION", "c"}});
    addRow(o, "DEDU", {{"ID", "c2"}, {"FILENAME", "beta.wub"}, {"TYPEID", "T2"}, {"LOCATION", "c"}});
    addRow(o, "DEDU", {{"ID", "c3"}, {"FILENAME", "alpha2.wub"}, {"TYPEID", "T1"}, {"LOCATION", "s"}});
    writeFile(o + "/Backs/s1.bmp", "older s1");
    writeFile(o + "/Backs/s2.bmp", "s2 picture");
    writeFile(o + "/OldAlpha/Alpha.TYP", "older alpha");
    writeFile(o + "/Beta/Beta.TYP", "beta");
    writeFile(o + "/Beta/Sounds/hello.wav", "hello");
    // Only the scrambled copy of the characters table is left in an older installation.
    std::filesystem::remove(o + "/DEDU");
    // EXPECT is used because gtest's ASSERT macros return from the function, which a constructor
    // does not allow.
    EXPECT_TRUE(std::filesystem::exists(o + "/SBUW"));

    EXPECT_TRUE(profile.writeString("Install", "QuorvanaPath", o));
}

} // namespace testsupport
