/*
 * Covers DbTable, a table kept as a comma-separated text file whose column names come from
 * schema.ini in the same folder. Reading goes through selectWhere, then fetchNext, then getField;
 * writing uses the current values, whether set by setField or left by a fetch. Writes also refresh
 * a scrambled copy, which restoredCopy turns back so that it can be compared with the table.
 * Records are spelled out to the byte, since the file form itself is checked. The last tests deal
 * with failed writes and with threads and processes writing at once.
 */
#include "core/tables/DbTable.h"

#include "core/settings/Exception.h"
#include "core/tables/EncryptorDecryptor.h"

#include "support/FileSizeLimit.h"
#include "support/MessageBoxAnswers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using testsupport::FileSizeLimit;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// DEDU as the catalogue declares it; PAIRS shows the schema rules (notes after the name, the list
// ending at the first empty key); NOCOLS has no section at all.
constexpr char schema[] = "[DEDU]\n"
                          "Col1=ID Text\n"
                          "Col2=FILENAME Text\n"
                          "Col3=TYPEID Text\n"
                          "Col4=USERCUSTODY Text\n"
                          "Col5=LOCATION Text\n"
                          "\n"
                          "[pairs]\n"
                          "col1 = KEY the key, several words\n"
                          "Col2=VALUE\n"
                          "Col3=\n"
                          "Col4=LOST\n";

// Names and order equal the DEDU section of the schema; the test on empty files expects DbTable to
// produce exactly this line by itself.
constexpr char header[] = "ID,FILENAME,TYPEID,USERCUSTODY,LOCATION\r\n";

class DbTableTest : public ::testing::Test {
protected:
    // The schema has to be on disk before a test builds a DbTable, because the columns are known
    // as soon as it is constructed.
    DbTableTest() { writeFile(dir.file("schema.ini"), schema); }

    void writeTable(const std::string& name, const std::string& content) {
        writeFile(dir.file(name), content);
    }
    std::string table(const std::string& name = "DEDU") const { return readFile(dir.file(name)); }
    // The scrambled copy, unscrambled: what a restore would bring back.
    std::string restoredCopy(const std::string& name = "DEDU") const {
        // The result goes to a third file, so neither the table nor its copy is touched. That file
        // stays in the folder, which matters to a test that counts files.
        EncryptorDecryptor(EncryptorDecryptor::copyPath(dir.file(name)), dir.file("restored")).decrypt();
        return readFile(dir.file("restored"));
    }
    // Collects the ID of each matching record; with the default arguments no filter applies.
    // Afterwards the table still holds the last record fetched, which some callers go on to read.
    std::vector<std::string> ids(DbTable& t, const std::string& column = "", const std::string& value = "") {
        std::vector<std::string> found;
        t.selectWhere(column, value);
        while (t.fetchNext()) {
            found.push_back(t.getField("ID"));
        }
        return found;
    }
    std::string folder() const { return dir.path().string(); }

    testsupport::TempDir dir;
};

using Ids = std::vector<std::string>;

// ---- schema ----

TEST_F(DbTableTest, SchemaColumnsAreNamesBeforeTheFirstSpaceUpToTheFirstEmptyKey) {
    const DbTable dedu("DEDU", folder());
    ASSERT_EQ(dedu.columnCount(), 5);
    EXPECT_EQ(dedu.nameAt(0), "ID");
    EXPECT_EQ(dedu.nameAt(4), "LOCATION");

    const DbTable pairs("PAIRS", folder()); // section and keys ignore case
    ASSERT_EQ(pairs.columnCount(), 2);
    EXPECT_EQ(pairs.nameAt(0), "KEY");
    EXPECT_EQ(pairs.nameAt(1), "VALUE");
}

TEST_F(DbTableTest, NoSchemaSectionMeansNoColumnsAndEveryLineIsOutOfRange) {
    writeTable("NOCOLS", "header\r\n");
    DbTable t("NOCOLS", folder());
    EXPECT_EQ(t.columnCount(), 0);
    // The throw comes from selectWhere itself: with no columns, even the single value in the
    // header line is one too many.
    EXPECT_THROW(t.selectWhere("", ""), std::out_of_range);
}

// ---- reading ----

TEST_F(DbTableTest, ReadsQuotedValuesAndSkipsTheHeader) {
    writeTable("DEDU", std::string(header) +
                           "\"1\",\"a.wub\",\"7\",\"\",\"c\"\r\n\"2\",\"b.wub\",\"8\",\"u\",\"s\"\r\n");
    DbTable t("DEDU", folder());
    EXPECT_TRUE(t.isOk());
    ASSERT_TRUE(t.selectWhere("", ""));
    ASSERT_TRUE(t.fetchNext());
    EXPECT_EQ(t.getField("filename"), "a.wub"); // column names ignore case
    EXPECT_EQ(t.getField("USERCUSTODY"), "");
    EXPECT_EQ(t.valueAt(4), "c");
    ASSERT_TRUE(t.fetchNext());
    EXPECT_EQ(t.getField("ID"), "2");
    EXPECT_FALSE(t.fetchNext());
    // Asking again after the end is allowed and stays false; it neither throws nor starts over.
    EXPECT_FALSE(t.fetchNext());
    EXPECT_EQ(t.getField("ID"), "2"); // the last record line stays current
}

TEST_F(DbTableTest, LineAndTokenRules) {
    const struct {
        const char* name;
        std::string records; // after the header line
        Ids ids;
    } cases[] = {
        {"unquoted two characters read as empty", "ab,\"ab\"\r\n", {""}},
        {"records after an empty line are not read", "\"1\"\r\n\r\n\"2\"\r\n", {"1"}},
        {"a last line without CR LF is read whole", "\"1\"\r\n\"2\",\"x\"", {"1", "2"}},
        {"a trailing comma gives an empty last value", "\"1\",\r\n", {"1"}},
        {"quotes inside a value stay", "\"say \"hi\"\"\r\n", {"say \"hi\""}},
        {"nothing but the header", "", {}},
    };
    for (const auto& c : cases) {
        writeTable("DEDU", header + c.records);
        DbTable t("DEDU", folder());
        // Comparing the whole list of IDs checks the number of records as well as their values: a
        // record read after the empty line would add "2" to the list.
        EXPECT_EQ(ids(t), c.ids) << c.name;
    }
    // The same two characters quoted read as themselves.
    writeTable("DEDU", std::string(header) + "ab,\"ab\"\r\n");
    // This time the second column is read, which holds the quoted form on the same line.
    DbTable t("DEDU", folder());
    t.selectWhere("", "");
    ASSERT_TRUE(t.fetchNext());
    EXPECT_EQ(t.getField("FILENAME"), "ab");
}

TEST_F(DbTableTest, MoreValuesThanColumnsIsOutOfRange) {
    const std::string longValue(150, 'x'); // commas far into a line and across several lines
    // The first set has one short record with three values for two columns. In the second a long
    // record that fits comes first, so the reader has to get past it before it meets the bad one.
    for (const std::string& records :
         {std::string("\"1\",\"2\",\"3\"\r\n"),
          "\"" + longValue + "\",\"" + longValue + "\"\r\n\"1\",\"" + longValue + "\",\"3\"\r\n"}) {
        writeTable("PAIRS", "k,v\r\n" + records + "\"end\",\"\"\r\n");
        DbTable t("PAIRS", folder());
        ASSERT_TRUE(t.selectWhere("", ""));
        // selectWhere succeeds because the header has just two values; the throw must come while
        // fetching, on whichever record is too wide.
        EXPECT_THROW(while (t.fetchNext()) {}, std::out_of_range);
    }
    // The same long values within the column count read whole.
    writeTable("PAIRS", "k,v\r\n\"" + longValue + "\",\"" + longValue + "2\"\r\n\"b\",\"c\"\r\n");
    DbTable t("PAIRS", folder());
    t.selectWhere("", "");
    ASSERT_TRUE(t.fetchNext());
    // The extra 2 at the end tells the second value from the first and shows that nothing was cut
    // off.
    EXPECT_EQ(t.getField("VALUE"), longValue + "2");
    ASSERT_TRUE(t.fetchNext());
    EXPECT_EQ(t.getField("KEY"), "b");
    EXPECT_FALSE(t.fetchNext());
}

TEST_F(DbTableTest, ShortLineLeavesTheRemainingColumnsEmpty) {
    writeTable("DEDU", std::string(header) + "\"1\",\"a.wub\",\"7\",\"u\",\"c\"\r\n\"2\",\"b.wub\"\r\n");
    DbTable t("DEDU", folder());
    t.selectWhere("", "");
    ASSERT_TRUE(t.fetchNext());
    // The first record filled all five columns, so this fetch must clear the ones that the shorter
    // line does not supply.
    ASSERT_TRUE(t.fetchNext());
    EXPECT_EQ(t.getField("FILENAME"), "b.wub");
    EXPECT_EQ(t.getField("TYPEID"), "");
    EXPECT_EQ(t.getField("LOCATION"), "");
}

TEST_F(DbTableTest, FilterMatchesColumnIgnoringCaseAndValueExactly) {
    writeTable("DEDU", std::string(header) + "\"1\",\"\",\"7\",\"\",\"c\"\r\n"
                                             "\"2\",\"\",\"07\",\"\",\"c\"\r\n"
                                             "\"3\",\"\",\"7 \",\"\",\"c\"\r\n"
                                             "\"4\",\"\",\"7\",\"\",\"s\"\r\n");
    DbTable t("DEDU", folder());
    // Values compare as text, not as numbers: "07" and "7 " do not match "7".
    EXPECT_EQ(ids(t, "typeid", "7"), (Ids {"1", "4"}));
    EXPECT_EQ(ids(t, "LOCATION", "C"), Ids {});
    // An unknown column in a filter matches nothing and does not throw, unlike getField.
    EXPECT_EQ(ids(t, "NOSUCH", "7"), Ids {});
    // With an empty column name the value is ignored and all records match.
    EXPECT_EQ(ids(t, "", "ignored"), (Ids {"1", "2", "3", "4"}));

    t.setFilter("TypeId", "7");
    // The filter from setFilter stays in force for later calls, and countMatching needs no
    // selectWhere before it.
    EXPECT_EQ(t.countMatching(), 2);
    t.setFilter("", "");
    EXPECT_EQ(t.countMatching(), 4);
}

TEST_F(DbTableTest, GetFieldOfAnUnknownColumnThrowsSetFieldIgnoresIt) {
    DbTable t("DEDU", folder());
    t.setField("NOSUCH", "x");
    t.setField("ID", 42);
    // No data file exists in this test: values live in the object and can be set and read without
    // one. The number was stored as text.
    EXPECT_EQ(t.getField("ID"), "42");
    try {
        t.getField("NOSUCH");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.text(), "NOSUCH: getField wrong parameter to table:" + folder() + "/DEDU");
    }
}

// ---- writing ----

TEST_F(DbTableTest, AddRecordWritesTheExactRecordFormAndTheScrambledCopy) {
    writeTable("DEDU", header);
    DbTable t("DEDU", folder());
    t.setField("ID", "1");
    t.setField("FILENAME", "Fire");
    t.setField("TYPEID", 7);
    t.setField("LOCATION", "c");
    t.addRecord();
    // USERCUSTODY was never set and is written as an empty pair of quotes, so a record has all
    // five columns.
    const std::string expected = std::string(header) + "\"1\",\"Fire\",\"7\",\"\",\"c\"\r\n";
    EXPECT_EQ(table(), expected);
    EXPECT_EQ(restoredCopy(), expected);
    EXPECT_FALSE(t.fetchNext()); // the position is after the appended line
    // A fresh selection starts from the top again and finds the new record.
    EXPECT_EQ(ids(t), Ids {"1"});
}

TEST_F(DbTableTest, UpdateWhereLongerAndShorterKeepsTheFollowingLines) {
    const std::string before = std::string(header) + "\"1\",\"x\",\"7\",\"\",\"c\"\r\n"
                                                     "\"2\",\"y\",\"8\",\"\",\"c\"\r\n"
                                                     "\"3\",\"z\",\"7\",\"\",\"c\"\r\n"
                                                     "\"4\",\"w\",\"9\",\"\",\"c\"\r\n";
    // The long name makes the lines grow and the empty one makes them shrink. Writing over the old
    // bytes in place would damage the record behind in the first case and leave remains in the
    // second.
    for (const std::string filename : {"a-much-longer-file-name.wub", ""}) {
        writeTable("DEDU", before);
        DbTable t("DEDU", folder());
        t.setField("ID", "n");
        t.setField("FILENAME", filename);
        t.setField("TYPEID", "7");
        t.setField("LOCATION", "s");
        t.updateWhere("TYPEID", "7");
        const std::string line = "\"n\",\"" + filename + "\",\"7\",\"\",\"s\"\r\n";
        // Both matching records receive all the current values, the ID included, so 1 and 3 both
        // become n while 2 and 4 stay between them.
        const std::string expected = std::string(header) + line + "\"2\",\"y\",\"8\",\"\",\"c\"\r\n" + line +
                                     "\"4\",\"w\",\"9\",\"\",\"c\"\r\n";
        EXPECT_EQ(table(), expected) << filename;
        EXPECT_EQ(restoredCopy(), expected);
        EXPECT_EQ(ids(t, "TYPEID", "7"), (Ids {"n", "n"}));
    }
}

TEST_F(DbTableTest, FetchedRecordChangedInOneFieldIsWrittenBackWhole) {
    // The usual pattern: read a record, change one value, write it back or append it.
    writeTable("DEDU", std::string(header) +
                           "\"1\",\"a.wub\",\"7\",\"u\",\"c\"\r\n\"2\",\"b.wub\",\"8\",\"\",\"c\"\r\n");
    DbTable t("DEDU", folder());
    t.selectWhere("ID", "1");
    ASSERT_TRUE(t.fetchNext());
    t.setField("LOCATION", "s");
    t.updateWhere("ID", "1");
    // Searching the file during updateWhere must not disturb the current values: the appended
    // record still carries a.wub, 7, u and s from before, with only the ID changed.
    t.setField("ID", "3");
    t.addRecord();
    EXPECT_EQ(table(), std::string(header) +
                           "\"1\",\"a.wub\",\"7\",\"u\",\"s\"\r\n\"2\",\"b.wub\",\"8\",\"\",\"c\"\r\n"
                           "\"3\",\"a.wub\",\"7\",\"u\",\"s\"\r\n");
}

TEST_F(DbTableTest, UpdateWhereReplacesALineNotInTheSystemsOwnForm) {
    // Unquoted values and spaces: the parsed values are shorter than the line on disk.
    writeTable("DEDU", std::string(header) + " 1 , a.wub , 7 ,,\r\n\"2\",\"b\",\"8\",\"\",\"c\"\r\n");
    DbTable t("DEDU", folder());
    t.setField("ID", "new");
    // The spaces around the value are dropped in parsing, so " 1 " matches "1". The whole line on
    // disk must go, not just as many bytes as the parsed values would take.
    t.updateWhere("ID", "1");
    // Values that were not set replace the old ones with empty text; an update does not merge with
    // what the line held.
    EXPECT_EQ(table(),
              std::string(header) + "\"new\",\"\",\"\",\"\",\"\"\r\n\"2\",\"b\",\"8\",\"\",\"c\"\r\n");
}

TEST_F(DbTableTest, DeleteMatchingRemovesAdjacentAndLastLinesAndRunsTwice) {
    writeTable("DEDU", std::string(header) + "\"1\",\"\",\"7\",\"\",\"c\"\r\n"
                                             "\"2\",\"\",\"7\",\"\",\"c\"\r\n"
                                             "\"3\",\"\",\"8\",\"\",\"c\"\r\n"
                                             "\"4\",\"\",\"9\",\"\",\"c\"\r\n");
    DbTable t("DEDU", folder());
    t.setFilter("TYPEID", "7");
    // Records 1 and 2 are neighbours, so removing the first must not make the search skip the
    // second.
    t.deleteMatching();
    EXPECT_EQ(table(),
              std::string(header) + "\"3\",\"\",\"8\",\"\",\"c\"\r\n\"4\",\"\",\"9\",\"\",\"c\"\r\n");
    t.selectWhere("ID", "4");
    // The same object deletes again after the file has shrunk, so positions from the first run
    // must not be reused. This time the last line goes.
    t.deleteMatching();
    const std::string expected = std::string(header) + "\"3\",\"\",\"8\",\"\",\"c\"\r\n";
    EXPECT_EQ(table(), expected);
    EXPECT_EQ(restoredCopy(), expected);
}

TEST_F(DbTableTest, DeleteFirstMatchingRemovesOneOfRepeatedRows) {
    // Queue rows repeat their ids once earlier rows are gone; each removal takes one row only.
    const std::string rows = "\"L1:0\",\"\",\"7\",\"\",\"c\"\r\n"
                             "\"L1:1\",\"\",\"8\",\"\",\"c\"\r\n"
                             "\"L1:0\",\"\",\"9\",\"\",\"c\"\r\n";
    writeTable("DEDU", std::string(header) + rows);
    DbTable t("DEDU", folder());
    t.setFilter("ID", "L1:0");
    // Only the first L1:0, with type 7, is removed; the later one with type 9 stays.
    t.deleteFirstMatching();
    const std::string expected =
        std::string(header) + "\"L1:1\",\"\",\"8\",\"\",\"c\"\r\n\"L1:0\",\"\",\"9\",\"\",\"c\"\r\n";
    EXPECT_EQ(table(), expected);
    EXPECT_EQ(restoredCopy(), expected);
    t.setFilter("ID", "none");
    // With no match the call leaves the table alone and does not throw.
    t.deleteFirstMatching();
    EXPECT_EQ(table(), expected);
    t.setFilter("", "");
    // An empty filter takes the first record after the header, whatever its values are.
    t.deleteFirstMatching();
    EXPECT_EQ(table(), std::string(header) + "\"L1:0\",\"\",\"9\",\"\",\"c\"\r\n");
}

TEST_F(DbTableTest, DeleteMatchingWithAnEmptyFilterKeepsTheHeader) {
    writeTable("DEDU",
               std::string(header) + "\"1\",\"\",\"7\",\"\",\"c\"\r\n\"2\",\"\",\"7\",\"\",\"c\"\r\n");
    DbTable t("DEDU", folder());
    // No filter was set, so a new table matches all records. The header is not a record and must
    // survive.
    t.deleteMatching();
    EXPECT_EQ(table(), header);
    t.addRecord();
    // The count is 1 because the header is still there to be skipped; had it been deleted, the new
    // record would take its place and not be counted.
    EXPECT_EQ(t.countMatching(), 1);
}

TEST_F(DbTableTest, AddRecordAfterAnImproperEndIsFound) {
    const struct {
        const char* name;
        std::string records;
        std::string after;
    } cases[] = {
        {"last line lacks CR LF", "\"1\"", "\"1\"\r\n\"2\",\"\",\"\",\"\",\"\"\r\n"},
        {"last line ends in a lone CR", "\"1\"\r", "\"1\"\r\n\"2\",\"\",\"\",\"\",\"\"\r\n"},
        {"file ends in empty lines", "\"1\"\r\n\r\n\r\n", "\"1\"\r\n\"2\",\"\",\"\",\"\",\"\"\r\n\r\n\r\n"},
        {"header only, without CR LF", "", "\"2\",\"\",\"\",\"\",\"\"\r\n"},
    };
    // The record must land where a reader finds it. Reading stops at the first empty line, so in
    // the third case the record goes before the empty lines, not at the end of the file. A missing
    // or half line end is first completed to CR LF, since otherwise the record would join the line
    // before it.
    for (const auto& c : cases) {
        // Empty records mark the case where the file is just "ID" with no line end. That short
        // header is completed but not replaced by the schema's.
        const std::string headerLine = c.records.empty() ? "ID" : header;
        writeTable("DEDU", headerLine + c.records);
        DbTable t("DEDU", folder());
        t.setField("ID", "2");
        t.addRecord();
        const std::string expected = (c.records.empty() ? "ID\r\n" : header) + c.after;
        EXPECT_EQ(table(), expected) << c.name;
        // A second object reads the file from disk, so nothing that the writer remembers can hide
        // a misplaced record.
        DbTable reader("DEDU", folder());
        EXPECT_EQ(ids(reader, "ID", "2"), Ids {"2"}) << c.name;
    }
}

TEST_F(DbTableTest, AddRecordToAnEmptyFileWritesTheHeaderFirst) {
    // A file emptied by a crash or by hand: the record must not become the header.
    for (const char* content : {"", "\r\n"}) {
        writeTable("DEDU", content);
        DbTable t("DEDU", folder());
        t.setField("ID", "2");
        t.setField("TYPEID", "7");
        t.addRecord();
        const std::string expected = std::string(header) + "\"2\",\"\",\"7\",\"\",\"\"\r\n";
        // Only the beginning is compared, so what may follow the record, such as the line end that
        // was there before, is left open.
        EXPECT_EQ(table().substr(0, expected.size()), expected) << testing::PrintToString(content);
        DbTable reader("DEDU", folder());
        EXPECT_EQ(ids(reader), Ids {"2"});
        EXPECT_EQ(reader.getField("TYPEID"), "7");
    }
}

TEST_F(DbTableTest, ValueWithCommaCrOrLfIsRefusedBeforeAnythingIsWritten) {
    const std::string before = std::string(header) + "\"1\",\"\",\"7\",\"\",\"c\"\r\n";
    // These characters separate values and lines in the file, so a value holding one would read
    // back as extra columns or records.
    for (const char* bad : {"a,b", "a\rb", "a\nb"}) {
        writeTable("DEDU", before);
        DbTable t("DEDU", folder());
        t.setField("ID", "1");
        t.setField("FILENAME", bad);
        for (const auto& write :
             {+[](DbTable& x) { x.addRecord(); }, +[](DbTable& x) { x.updateWhere("ID", "1"); }}) {
            try {
                write(t);
                // ADD_FAILURE does not leave the test, so the remaining characters and the other
                // write are still tried.
                ADD_FAILURE() << "accepted " << bad;
            } catch (const Exception& e) {
                // The message must name both table and column, so a user can find the value that
                // was refused.
                EXPECT_NE(e.text().find("DEDU"), std::string::npos) << e.text();
                EXPECT_NE(e.text().find("FILENAME"), std::string::npos) << e.text();
            }
        }
        EXPECT_EQ(table(), before);
        // No copy existed before, so its absence shows that the refusal came before the scrambled
        // copy was written too.
        EXPECT_FALSE(std::filesystem::exists(EncryptorDecryptor::copyPath(dir.file("DEDU"))));
    }
}

TEST_F(DbTableTest, MissingDataFileIsReportedAndWritesThrow) {
    const testsupport::MessageBoxAnswers answers(platform::MessageBoxResult::Ok);
    DbTable t("DEDU", folder());
    // A missing file does not make the constructor throw. It is reported through isOk and
    // errorText, reads come back empty, and only writes throw.
    EXPECT_FALSE(t.isOk());
    EXPECT_NE(t.errorText().find("DEDU"), std::string::npos);
    EXPECT_FALSE(t.selectWhere("", ""));
    EXPECT_FALSE(t.fetchNext());
    EXPECT_EQ(t.countMatching(), 0);
    t.setField("ID", "1");
    EXPECT_THROW(t.addRecord(), Exception);
    EXPECT_THROW(t.updateWhere("ID", "1"), Exception);
    EXPECT_THROW(t.deleteMatching(), Exception);
    // Failed writes must not create the table, or a later reader would take it for a valid one.
    EXPECT_FALSE(std::filesystem::exists(dir.file("DEDU")));
    // The problem is left to the caller; no message box was asked for.
    EXPECT_TRUE(answers.asked().empty());
}

TEST_F(DbTableTest, RowCopyCarriesValuesButNoFile) {
    writeTable("DEDU", std::string(header) + "\"1\",\"a.wub\",\"7\",\"\",\"c\"\r\n");
    DbTable t("DEDU", folder());
    t.selectWhere("", "");
    ASSERT_TRUE(t.fetchNext());
    DbTable row(t);
    EXPECT_EQ(row.getField("FILENAME"), "a.wub");
    // The copy knows the path but has no open file behind it, so the fetch and the append below
    // both fail.
    EXPECT_EQ(row.getPath(), t.getPath());
    row.setField("FILENAME", "b.wub");
    // The two objects hold separate values; changing the copy leaves the original record as it was
    // fetched.
    EXPECT_EQ(t.getField("FILENAME"), "a.wub");
    EXPECT_FALSE(row.fetchNext());
    EXPECT_THROW(row.addRecord(), Exception);
    row.clearValues();
    EXPECT_EQ(row.getField("ID"), "");
    EXPECT_EQ(table(), std::string(header) + "\"1\",\"a.wub\",\"7\",\"\",\"c\"\r\n");
}

TEST_F(DbTableTest, CopyValuesFromTakesTheLeadingColumns) {
    writeTable("PAIRS", "k,v\r\n\"key\",\"value\"\r\n");
    DbTable pairs("PAIRS", folder());
    pairs.selectWhere("", "");
    ASSERT_TRUE(pairs.fetchNext());
    DbTable dedu("DEDU", folder());
    dedu.setField("TYPEID", "7");
    dedu.copyValuesFrom(pairs);
    // Names are taken along with values. PAIRS has two columns, so the first two of DEDU become
    // KEY and VALUE, while TYPEID and those after it keep their own.
    EXPECT_EQ(dedu.nameAt(0), "KEY");
    EXPECT_EQ(dedu.valueAt(1), "value");
    EXPECT_EQ(dedu.getField("TYPEID"), "7");
}

// ---- all or nothing, and locking ----

TEST_F(DbTableTest, FailedWriteLeavesTableAndCopyAsTheyWere) {
    std::string before = header;
    // 200 records make a table of about 5,700 bytes, more than the 4096 allowed below, so
    // rewriting it in full cannot succeed.
    for (int i = 0; i < 200; ++i) {
        before += "\"" + std::to_string(i) + "\",\"file.wub\",\"7\",\"\",\"c\"\r\n";
    }
    writeTable("DEDU", before);
    DbTable t("DEDU", folder());
    // Writes the copy in advance, so there is an earlier state for it to be compared with.
    t.saveEnciphered();
    const std::string copyBefore = readFile(EncryptorDecryptor::copyPath(dir.file("DEDU")));
    t.setField("FILENAME", "a-longer-file-name.wub");
    {
        // The limit is confined to this block, so the checks after it run under normal conditions.
        const FileSizeLimit limit(4096);
        EXPECT_THROW(t.updateWhere("TYPEID", "7"), Exception);
        EXPECT_THROW(t.addRecord(), Exception);
    }
    EXPECT_EQ(table(), before);
    EXPECT_EQ(readFile(EncryptorDecryptor::copyPath(dir.file("DEDU"))), copyBefore);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++files;
    }
    // Calling restoredCopy in this test would add a fourth file.
    EXPECT_EQ(files, 3); // schema, table and copy: no temporary file left behind
}

TEST_F(DbTableTest, ReaderOfTheOldFileSeesItWholeDuringARewrite) {
    writeTable("DEDU",
               std::string(header) + "\"1\",\"\",\"7\",\"\",\"c\"\r\n\"2\",\"\",\"8\",\"\",\"c\"\r\n");
    const std::string before = table();
    // The descriptor is opened before the update and stays bound to the file as it was then. It
    // sees the old content only if the update puts a new file in place instead of writing into
    // this one.
    const int fd = ::open(dir.file("DEDU").c_str(), O_RDONLY);
    DbTable t("DEDU", folder());
    t.setField("FILENAME", "a-longer-file-name.wub");
    t.updateWhere("ID", "1");
    std::string seen(4096, '\0');
    // pread reports how many bytes it read, and the buffer is cut to that length before comparing.
    seen.resize(static_cast<std::size_t>(::pread(fd, seen.data(), seen.size(), 0)));
    ::close(fd);
    EXPECT_EQ(seen, before);
}

TEST_F(DbTableTest, ConcurrentWritersLoseNoRecord) {
    writeTable("DEDU", header);
    constexpr int perWriter = 25;
    const auto writer = [this](const std::string& prefix) {
        for (int i = 0; i < perWriter; ++i) {
            // A new object for each record, so each append has to cope with what other writers
            // have done to the file in the meantime.
            DbTable t("DEDU", folder());
            t.setField("ID", prefix + std::to_string(i));
            t.addRecord();
        }
    };

    // Threads of this process.
    {
        std::thread a(writer, "a");
        std::thread b(writer, "b");
        // Both threads end before the fork below. A child process gets only the thread that
        // forked, so a lock held by another thread at that moment would stay locked in it.
        a.join();
        b.join();
    }
    // A second process of the program.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child must leave through _exit on both paths. An exception that escaped, or a normal
        // return, would let it carry on with the test run and delete the temporary folder the
        // parent still uses.
        try {
            writer("p");
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    // The parent writes while the child is running, so two processes compete for the table.
    writer("c");
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit status has a meaning only after a normal exit, so that is checked first. A status
    // of 1 means that a write in the child threw.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    DbTable t("DEDU", folder());
    // Four writers, a, b, p and c, with 25 records each make 100; a lower count means that one
    // writer overwrote the record of another.
    EXPECT_EQ(t.countMatching(), 4 * perWriter);
    // The copy must match the final table, so it has to be refreshed in the same order as the
    // table itself.
    EXPECT_EQ(restoredCopy(), table());
}

} // namespace
