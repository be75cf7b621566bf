// The table set: the schema of the demo installation and the name constants, each held against
// ExpectedTables.inc, and against each other.

#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// The demo installation's schema, in the repository's content folder.
const std::filesystem::path installedSchema =
    (std::filesystem::path(DEDU_TEST_FIXTURES) / "../../../content/schema.ini").lexically_normal();

// A table as the design lists it.
struct ExpectedTable {
    // The key for expectedTable, compared with exact letter case.
    const char* table;
    // Order matters here: these must be the table's first columns, one for one.
    std::vector<std::string> columns;
    // A set, because these columns may follow the listed ones in any order.
    std::set<std::string> alsoRead;
};

// The preprocessor pastes the included file between the braces, so it may hold nothing but
// comma-separated ExpectedTable initialisers, comments and directives.
const std::vector<ExpectedTable> expectedTables = {
#include "core/tables/ExpectedTables.inc"
};

// Returns a pointer into the constant vector above, valid for the rest of the run, or nullptr for
// an unknown name, which callers must test before use.
const ExpectedTable* expectedTable(const std::string& name) {
    for (const ExpectedTable& t : expectedTables) {
        if (name == t.table) {
            return &t;
        }
    }
    return nullptr;
}

// The listed columns in their order, then the further columns read from the table, in any order.
void expectColumnsOf(const ExpectedTable& want, const std::vector<std::string>& columns, const char* where) {
    const std::size_t listed = want.columns.size();
    // The sizes must agree before the vector is split, since begin() + listed would run past the
    // end of a shorter one. With three listed columns and two further ones, exactly five are
    // wanted: 0 to 2 are compared in order, 3 and 4 as a set. A failure here leaves only this
    // helper, so the calling loop goes on to the next table.
    ASSERT_EQ(columns.size(), listed + want.alsoRead.size()) << where << " " << want.table;
    EXPECT_EQ(
        std::vector<std::string>(columns.begin(), columns.begin() + static_cast<std::ptrdiff_t>(listed)),
        want.columns)
        << where << " " << want.table;
    // A column repeated in the tail collapses in the set and no longer matches alsoRead, so
    // duplicates fail although the count was right.
    EXPECT_EQ(std::set<std::string>(columns.begin() + static_cast<std::ptrdiff_t>(listed), columns.end()),
              want.alsoRead)
        << where << " " << want.table;
}

// The section names of a settings file, in file order.
std::vector<std::string> sectionsOf(const std::filesystem::path& ini) {
    // Stays empty when the file cannot be opened, which would let a loop over the sections pass
    // without checking anything; the caller therefore asserts first that the file exists.
    std::vector<std::string> sections;
    std::ifstream in(ini);
    std::string line;
    while (std::getline(in, line)) {
        // The bracket must be the first character, and a bare "[]" is skipped for having no name.
        if (line.size() > 2 && line.front() == '[') {
            // For "[DEDU]" the closing bracket is at 5, so four characters are taken from position
            // 1. Whatever follows the bracket, such as the CR of a CRLF line end, is dropped.
            sections.push_back(line.substr(1, line.find(']') - 1));
        }
    }
    return sections;
}

// Holds pointers to the name constants rather than copies. Comparisons must go through
// std::string, or they would compare addresses instead of text.
struct TableColumns {
    const char* table;
    std::vector<const char*> columns;
};

// The constants in schema order; content/schema.ini must declare exactly these.
const std::vector<TableColumns> tableSet = {
    {db::DEDU::TABLE,
     {db::DEDU::ID, db::DEDU::FILENAME, db::DEDU::TYPEID, db::DEDU::USERCUSTODY, db::DEDU::LOCATION}},
    {db::NEW_DEDU::TABLE,
     {db::NEW_DEDU::ID, db::NEW_DEDU::FILENAME, db::NEW_DEDU::TYPEID, db::NEW_DEDU::USERCUSTODY,
      db::NEW_DEDU::LOCATION}},
    {db::SERIES::TABLE,
     {db::SERIES::SERIESID, db::SERIES::NAME, db::SERIES::ATTRFNAME, db::SERIES::BGIMAGEFNAME,
      db::SERIES::STARTNUMBER}},
    {db::NEW_SERIES::TABLE, {db::NEW_SERIES::SERIESID, db::NEW_SERIES::NAME, db::NEW_SERIES::ATTRFNAME}},
    {db::WUBTYPES::TABLE,
     {db::WUBTYPES::TYPEID, db::WUBTYPES::TYPENAME, db::WUBTYPES::ATTRFNAME, db::WUBTYPES::DIRNAME,
      db::WUBTYPES::SERIESID, db::WUBTYPES::COMPNAYID, db::WUBTYPES::XPOS, db::WUBTYPES::YPOS,
      db::WUBTYPES::WPOS, db::WUBTYPES::HPOS, db::WUBTYPES::SHIELDENERGY, db::WUBTYPES::TIMEENERGY,
      db::WUBTYPES::WEAPONENERGY}},
    {db::NEW_WUBTYPES::TABLE,
     {db::NEW_WUBTYPES::TYPEID, db::NEW_WUBTYPES::TYPENAME, db::NEW_WUBTYPES::ATTRFNAME,
      db::NEW_WUBTYPES::DIRNAME, db::NEW_WUBTYPES::SERIESID, db::NEW_WUBTYPES::COMPNAYID,
      db::NEW_WUBTYPES::XPOS, db::NEW_WUBTYPES::YPOS, db::NEW_WUBTYPES::WPOS, db::NEW_WUBTYPES::HPOS,
      db::NEW_WUBTYPES::SHIELDENERGY, db::NEW_WUBTYPES::TIMEENERGY, db::NEW_WUBTYPES::WEAPONENERGY}},
    {db::POPDATA::TABLE,
     {db::POPDATA::SUBJECT, db::POPDATA::POINTEDSITE, db::POPDATA::FREQUENCY, db::POPDATA::PTIME,
      db::POPDATA::PDATE, db::POPDATA::TALKTEXT, db::POPDATA::PWHERE}},
    {db::SERVERPOPDATA::TABLE,
     {db::SERVERPOPDATA::SUBJECT, db::SERVERPOPDATA::POINTEDSITE, db::SERVERPOPDATA::FREQUENCY,
      db::SERVERPOPDATA::PTIME, db::SERVERPOPDATA::PDATE, db::SERVERPOPDATA::TALKTEXT,
      db::SERVERPOPDATA::PWHERE}},
    {db::new_PopData::TABLE,
     {db::new_PopData::SUBJECT, db::new_PopData::POINTEDSITE, db::new_PopData::FREQUENCY,
      db::new_PopData::PTIME, db::new_PopData::PDATE, db::new_PopData::TALKTEXT, db::new_PopData::PWHERE}},
    {db::TEXTSTRING::TABLE, {db::TEXTSTRING::SUBJECT, db::TEXTSTRING::STRINGTEXT}},
    {db::GENERALPARAMS::TABLE, {db::GENERALPARAMS::PARAM, db::GENERALPARAMS::VALUE}},
    {db::SERVERWUBS::TABLE,
     {db::SERVERWUBS::ID, db::SERVERWUBS::FILENAME, db::SERVERWUBS::TYPEID, db::SERVERWUBS::USERCUSTODY,
      db::SERVERWUBS::LOCATION}},
    {db::SERVERWUBTYPES::TABLE,
     {db::SERVERWUBTYPES::ATTRFNAME, db::SERVERWUBTYPES::DIRNAME, db::SERVERWUBTYPES::TYPENAME,
      db::SERVERWUBTYPES::TYPEID, db::SERVERWUBTYPES::SERIESID, db::SERVERWUBTYPES::COMPNAYID,
      db::SERVERWUBTYPES::XPOS, db::SERVERWUBTYPES::YPOS, db::SERVERWUBTYPES::WPOS, db::SERVERWUBTYPES::HPOS,
      db::SERVERWUBTYPES::SHIELDENERGY, db::SERVERWUBTYPES::TIMEENERGY, db::SERVERWUBTYPES::WEAPONENERGY}},
    {db::SERVERSERIES::TABLE,
     {db::SERVERSERIES::SERIESID, db::SERVERSERIES::NAME, db::SERVERSERIES::ATTRFNAME,
      db::SERVERSERIES::BGIMAGEFNAME, db::SERVERSERIES::STARTNUMBER}},
    {db::WUBSTODOWNLOAD::TABLE,
     {db::WUBSTODOWNLOAD::ID, db::WUBSTODOWNLOAD::FILENAME, db::WUBSTODOWNLOAD::TYPEID}},
    {db::GRAPHICTYPES::TABLE,
     {db::GRAPHICTYPES::ID, db::GRAPHICTYPES::DIRNAME, db::GRAPHICTYPES::XFILENAME, db::GRAPHICTYPES::CULL,
      db::GRAPHICTYPES::Description}},
    {db::MOTIONTYPES::TABLE,
     {db::MOTIONTYPES::Type, db::MOTIONTYPES::EngineForce, db::MOTIONTYPES::Mass, db::MOTIONTYPES::FRICTION,
      db::MOTIONTYPES::TurningForce}},
    {db::LEVELS::TABLE,
     {db::LEVELS::LEVELID, db::LEVELS::LEVELNAME, db::LEVELS::ARENATYPEID, db::LEVELS::THRESHOLDNUMBEROFWUBS,
      db::LEVELS::Duration, db::LEVELS::LevelEnemiesNumber}},
    {db::LEVELENTITIES::TABLE,
     {db::LEVELENTITIES::ID, db::LEVELENTITIES::LEVELID, db::LEVELENTITIES::STARTPOSITION,
      db::LEVELENTITIES::STARTLOOKAT, db::LEVELENTITIES::STARTUP, db::LEVELENTITIES::ENTITYTYPEID}},
    {db::ENTITYTYPES::TABLE,
     {db::ENTITYTYPES::ID, db::ENTITYTYPES::Type, db::ENTITYTYPES::MotionTypeID, db::ENTITYTYPES::BrainTypeID,
      db::ENTITYTYPES::Description, db::ENTITYTYPES::Collidable, db::ENTITYTYPES::Shield,
      db::ENTITYTYPES::ANIMATIONCYCLE, db::ENTITYTYPES::AnimTimeScaler}},
    {db::ANIMATIONCYCLE::TABLE, {db::ANIMATIONCYCLE::AnimTimeScaler}},
    {db::ENTITYGRAPHICS::TABLE,
     {db::ENTITYGRAPHICS::EntityTypeID, db::ENTITYGRAPHICS::GraphicTypeID, db::ENTITYGRAPHICS::Name,
      db::ENTITYGRAPHICS::StartPosition, db::ENTITYGRAPHICS::StartLookAt, db::ENTITYGRAPHICS::StartUp}},
    {db::BRAINTYPES::TABLE, {db::BRAINTYPES::BrainTypeID, db::BRAINTYPES::BrainDLL}},
    {db::ENTITYWEAPONS::TABLE,
     {db::ENTITYWEAPONS::EntityTypeID, db::ENTITYWEAPONS::WeaponTypeID,
      db::ENTITYWEAPONS::DeploysEntityType}},
    {db::WEAPONTYPES::TABLE,
     {db::WEAPONTYPES::WeaponID, db::WEAPONTYPES::DisplayName, db::WEAPONTYPES::DisplayGraphicTypeID,
      db::WEAPONTYPES::AmmoGraphicTypeID, db::WEAPONTYPES::FiringGraphicTypeID, db::WEAPONTYPES::DELAY,
      db::WEAPONTYPES::NUM_ITEMS, db::WEAPONTYPES::VELOCITY, db::WEAPONTYPES::BURST_SIZE,
      db::WEAPONTYPES::BURST_DELAY, db::WEAPONTYPES::DAMAGE_HP, db::WEAPONTYPES::SHIELD_POWER,
      db::WEAPONTYPES::TTL, db::WEAPONTYPES::WEIGHT}},
    {db::ARENATYPES::TABLE,
     {db::ARENATYPES::ArenaTypeID, db::ARENATYPES::ArenaXFileName, db::ARENATYPES::ArenaSize}},
    {db::LEVELENEMIES::TABLE,
     {db::LEVELENEMIES::LevelID, db::LEVELENEMIES::EntityTypeID, db::LEVELENEMIES::ArrivalRate,
      db::LEVELENEMIES::MaxEnemyNumber}},
    {db::LEVELWUBTYPES::TABLE,
     {db::LEVELWUBTYPES::WUBTypeID, db::LEVELWUBTYPES::LevelID, db::LEVELWUBTYPES::RarityFactor,
      db::LEVELWUBTYPES::PositionInLevel}},
    {db::LEVELGATES::TABLE,
     {db::LEVELGATES::LevelID, db::LEVELGATES::EntityTypeID, db::LEVELGATES::POSITION, db::LEVELGATES::Name}},
    {db::LEVELWUBPOSITIONS::TABLE,
     {db::LEVELWUBPOSITIONS::LevelID, db::LEVELWUBPOSITIONS::ID, db::LEVELWUBPOSITIONS::PositionInLevel,
      db::LEVELWUBPOSITIONS::WUBTypeID}},
    {db::LEVELPODIUMS::TABLE,
     {db::LEVELPODIUMS::LevelID, db::LEVELPODIUMS::PodiumPosition, db::LEVELPODIUMS::Name,
      db::LEVELPODIUMS::EntityTypeID}},
    {db::LEVELPODIUMGRAPHICS::TABLE,
     {db::LEVELPODIUMGRAPHICS::LEVELID, db::LEVELPODIUMGRAPHICS::BASEGRAPHICTYPEID,
      db::LEVELPODIUMGRAPHICS::BASEENEMYGRAPHICTYPEID, db::LEVELPODIUMGRAPHICS::CAPGRAPHICTYPEID}},
    {db::LEVELPARAMETERS::TABLE,
     {db::LEVELPARAMETERS::LEVELID, db::LEVELPARAMETERS::PARAMETER, db::LEVELPARAMETERS::VALUE}},
    {db::LEVELMESSAGES::TABLE,
     {db::LEVELMESSAGES::LEVELID, db::LEVELMESSAGES::LEVELMESSAGE, db::LEVELMESSAGES::TIME}},
};

} // namespace

// Holds the schema against the constants by position, so a column moved in only one of the two
// places fails. The directory contains no table files, only the schema, so the columns have to
// come from there.
TEST(TableSet, SchemaDeclaresEveryTableWithItsConstantsInOrder) {
    const testsupport::TempDir dir;
    ASSERT_TRUE(std::filesystem::exists(installedSchema)) << installedSchema;
    // DbTable is given a directory, so the schema is copied into a temporary one and anything
    // written beside it stays out of the content folder.
    writeFile(dir.file("schema.ini"), readFile(installedSchema));
    // The loop below sees only what tableSet lists; the count catches an entry dropped from it.
    EXPECT_EQ(tableSet.size(), 34u); // the 33 tables of the database and the pop-up table new_PopData
    for (const auto& [table, columns] : tableSet) {
        const DbTable t(table, dir.path().string());
        // A wrong count ends the whole test, so nameAt is never asked for a column beyond those
        // the table has.
        ASSERT_EQ(t.columnCount(), static_cast<int>(columns.size())) << table;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(t.nameAt(i), columns[i]) << table;
        }
    }
    // From here on the expected values are literals. A change made alike in the schema and in a
    // constant would pass the loop above but fail here.
    EXPECT_EQ(DbTable(db::NEW_SERIES::TABLE, dir.path().string()).columnCount(), 3);
    const DbTable serverTypes(db::SERVERWUBTYPES::TABLE, dir.path().string());
    ASSERT_EQ(serverTypes.columnCount(), 13);
    // This table starts with ATTRFNAME and has TYPEID at index 3, whereas WUBTYPES starts with
    // TYPEID. The two orders are not interchangeable.
    EXPECT_EQ(serverTypes.nameAt(0), "ATTRFNAME");
    EXPECT_EQ(serverTypes.nameAt(3), "TYPEID");
}

// Guards the expected list itself, which the other tests take as their measure: a name entered
// twice or left out would weaken them unnoticed.
TEST(TableSet, ExpectedTablesAreTheDatabaseAndThePopUpTable) {
    std::set<std::string> names;
    for (const ExpectedTable& t : expectedTables) {
        // insert reports false in second when the name is already in the set, so the message names
        // the repeated table.
        EXPECT_TRUE(names.insert(t.table).second) << t.table << " listed twice";
    }
    EXPECT_EQ(names.size(), 34u); // the database's 33 and new_PopData
    EXPECT_EQ(names.count("new_PopData"), 1u);
}

// Checks both directions: each section of the schema must be an expected table, and each expected
// table must have its columns in the schema. Either loop alone would miss an extra or a missing
// table.
TEST(TableSet, SchemaDeclaresTheExpectedTablesAndColumns) {
    const testsupport::TempDir dir;
    ASSERT_TRUE(std::filesystem::exists(installedSchema)) << installedSchema;
    writeFile(dir.file("schema.ini"), readFile(installedSchema));
    const std::vector<std::string> sections = sectionsOf(installedSchema);
    // A set drops repeats, so its size equals the list's only if no section name occurs twice.
    EXPECT_EQ(std::set<std::string>(sections.begin(), sections.end()).size(), sections.size())
        << "a table declared twice";
    for (const std::string& section : sections) {
        // Does not stop at the first unknown section, so one run reports them all.
        EXPECT_NE(expectedTable(section), nullptr) << "schema.ini declares the unknown table " << section;
    }
    for (const ExpectedTable& want : expectedTables) {
        const DbTable t(want.table, dir.path().string());
        std::vector<std::string> columns;
        for (int i = 0; i < t.columnCount(); ++i) {
            // Collected as strings in schema order, because expectColumnsOf needs the order for
            // the listed part.
            columns.push_back(t.nameAt(static_cast<std::size_t>(i)));
        }
        expectColumnsOf(want, columns, "schema.ini");
    }
}

// Compares the constants with the expected list without opening the schema, so a failure here
// points at the header or the list and not at the ini file.
TEST(TableSet, ConstantsNameTheExpectedColumns) {
    for (const auto& [table, columns] : tableSet) {
        const ExpectedTable* want = expectedTable(table);
        // Must stop the test, since want is dereferenced on the next line.
        ASSERT_NE(want, nullptr) << "a constant names the unknown table " << table;
        // Building strings from the pointers makes the comparison one of text. The last argument
        // only labels the failure, telling this source from schema.ini.
        expectColumnsOf(*want, std::vector<std::string>(columns.begin(), columns.end()), "TableNames.h");
    }
}

// Adds a record with one field never set and checks the exact bytes on disk.
TEST(TableSet, DeduRecordWithEmptyCustodyKeepsTheColumn) {
    const testsupport::TempDir dir;
    writeFile(dir.file("schema.ini"), readFile(installedSchema));
    // The header has to be in place before the table is opened; it is unquoted, unlike the
    // records, and ends in CRLF.
    writeFile(dir.file(db::DEDU::TABLE), "ID,FILENAME,TYPEID,USERCUSTODY,LOCATION\r\n");
    DbTable dedu(db::DEDU::TABLE, dir.path().string());
    dedu.setField(db::DEDU::ID, "17");
    dedu.setField(db::DEDU::FILENAME, "Bear17.WUB");
    dedu.setField(db::DEDU::TYPEID, "3");
    // USERCUSTODY, the fourth column, was passed over; LOCATION is the fifth.
    dedu.setField(db::DEDU::LOCATION, "c");
    dedu.addRecord();
    // The unset field must appear as "" between "3" and "c". Were it left out, the row would have
    // four values and "c" would be read as the custody. The file is read while dedu is still
    // alive, so addRecord itself must have written the row, not the destructor.
    EXPECT_EQ(readFile(dir.file(db::DEDU::TABLE)),
              "ID,FILENAME,TYPEID,USERCUSTODY,LOCATION\r\n\"17\",\"Bear17.WUB\",\"3\",\"\",\"c\"\r\n");
    // The test wrote only schema.ini and DEDU, so this file comes from DbTable: the scrambled copy
    // of DEDU, whose name is SBUW and not the reversed UDED. Only its existence is checked here.
    EXPECT_TRUE(std::filesystem::exists(dir.file("SBUW")));
}
