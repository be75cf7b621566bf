/*
 * Gives users of DbTable compile-time spellings for strings that are looked up at run time. A
 * TABLE constant goes to the constructor, and the constants beside it go to setFilter, setField,
 * getField and updateWhere. The compiler catches a mistyped identifier, but not a wrong string or
 * a column borrowed from another table: setField then ignores the name, while getField throws. The
 * columns themselves are declared in the schema, so a change there has to be repeated here by
 * hand. Order matters when rows are copied between tables, because copyValuesFrom pairs columns by
 * position.
 */
#pragma once
// The names of the tables of the text database and of their columns, grouped by table, in the
// order of "schema.ini". Column names compare ignoring case, so LevelID and LEVELID name the same kind.

namespace db {

// ---- Catalogue tables ----

namespace DEDU {
// Inline arrays are one object across the whole program and last as long as it runs, so memoryRow
// can take such a column name as a bare pointer.
inline constexpr char TABLE[] = "DEDU";
inline constexpr char ID[] = "ID";
inline constexpr char FILENAME[] = "FILENAME";
inline constexpr char TYPEID[] = "TYPEID";
inline constexpr char USERCUSTODY[] = "USERCUSTODY";
inline constexpr char LOCATION[] = "LOCATION";
} // namespace DEDU

namespace NEW_DEDU {
// Same five columns in the same order as DEDU, so copyValuesFrom lines up between the two. A
// column added to one needs adding to the other to keep that true.
inline constexpr char TABLE[] = "NEW_DEDU";
inline constexpr char ID[] = "ID";
inline constexpr char FILENAME[] = "FILENAME";
inline constexpr char TYPEID[] = "TYPEID";
inline constexpr char USERCUSTODY[] = "USERCUSTODY";
inline constexpr char LOCATION[] = "LOCATION";
} // namespace NEW_DEDU

namespace SERIES {
inline constexpr char TABLE[] = "SERIES";
inline constexpr char SERIESID[] = "SERIESID";
inline constexpr char NAME[] = "NAME";
inline constexpr char ATTRFNAME[] = "ATTRFNAME";
inline constexpr char BGIMAGEFNAME[] = "BGIMAGEFNAME";
inline constexpr char STARTNUMBER[] = "STARTNUMBER";
} // namespace SERIES

namespace NEW_SERIES {
// Holds the first three columns of SERIES and no constants for BGIMAGEFNAME or STARTNUMBER.
// Copying such a row into a SERIES row by position fills columns 0 to 2 and leaves the last two as
// they were.
inline constexpr char TABLE[] = "NEW_SERIES";
inline constexpr char SERIESID[] = "SERIESID";
inline constexpr char NAME[] = "NAME";
inline constexpr char ATTRFNAME[] = "ATTRFNAME";
} // namespace NEW_SERIES

namespace WUBTYPES {
inline constexpr char TABLE[] = "WUBTYPES";
inline constexpr char TYPEID[] = "TYPEID";
inline constexpr char TYPENAME[] = "TYPENAME";
inline constexpr char ATTRFNAME[] = "ATTRFNAME";
inline constexpr char DIRNAME[] = "DIRNAME";
inline constexpr char SERIESID[] = "SERIESID";
// Has to agree with the schema letter for letter apart from case, which is the one difference the
// column lookup forgives. The same spelling recurs in NEW_WUBTYPES and SERVERWUBTYPES, so a rename
// has to cover all three and the schema together.
inline constexpr char COMPNAYID[] = "COMPNAYID";
inline constexpr char XPOS[] = "XPOS";
inline constexpr char YPOS[] = "YPOS";
inline constexpr char WPOS[] = "WPOS";
inline constexpr char HPOS[] = "HPOS";
inline constexpr char SHIELDENERGY[] = "SHIELDENERGY";
inline constexpr char TIMEENERGY[] = "TIMEENERGY";
inline constexpr char WEAPONENERGY[] = "WEAPONENERGY";
} // namespace WUBTYPES

namespace NEW_WUBTYPES {
// Matches WUBTYPES column for column, so rows can pass between the two by position; SERVERWUBTYPES
// cannot be treated this way.
inline constexpr char TABLE[] = "NEW_WUBTYPES";
inline constexpr char TYPEID[] = "TYPEID";
inline constexpr char TYPENAME[] = "TYPENAME";
inline constexpr char ATTRFNAME[] = "ATTRFNAME";
inline constexpr char DIRNAME[] = "DIRNAME";
inline constexpr char SERIESID[] = "SERIESID";
inline constexpr char COMPNAYID[] = "COMPNAYID";
inline constexpr char XPOS[] = "XPOS";
inline constexpr char YPOS[] = "YPOS";
inline constexpr char WPOS[] = "WPOS";
inline constexpr char HPOS[] = "HPOS";
inline constexpr char SHIELDENERGY[] = "SHIELDENERGY";
inline constexpr char TIMEENERGY[] = "TIMEENERGY";
inline constexpr char WEAPONENERGY[] = "WEAPONENERGY";
} // namespace NEW_WUBTYPES

// ---- Message and text tables ----

namespace POPDATA {
inline constexpr char TABLE[] = "POPDATA";
inline constexpr char SUBJECT[] = "SUBJECT";
inline constexpr char POINTEDSITE[] = "POINTEDSITE";
inline constexpr char FREQUENCY[] = "FREQUENCY";
inline constexpr char PTIME[] = "PTIME";
inline constexpr char PDATE[] = "PDATE";
inline constexpr char TALKTEXT[] = "TALKTEXT";
inline constexpr char PWHERE[] = "PWHERE";
} // namespace POPDATA

namespace SERVERPOPDATA {
// The seven columns repeat those of POPDATA and new_PopData in the same order, which lets a row
// move among the three by position.
inline constexpr char TABLE[] = "SERVERPOPDATA";
inline constexpr char SUBJECT[] = "SUBJECT";
inline constexpr char POINTEDSITE[] = "POINTEDSITE";
inline constexpr char FREQUENCY[] = "FREQUENCY";
inline constexpr char PTIME[] = "PTIME";
inline constexpr char PDATE[] = "PDATE";
inline constexpr char TALKTEXT[] = "TALKTEXT";
inline constexpr char PWHERE[] = "PWHERE";
} // namespace SERVERPOPDATA

namespace new_PopData {
// The lower-case letters belong to the string as well as to the namespace. The case-blind
// comparison promised above is for column names, so keep this table name exactly as it is.
inline constexpr char TABLE[] = "new_PopData";
inline constexpr char SUBJECT[] = "SUBJECT";
inline constexpr char POINTEDSITE[] = "POINTEDSITE";
inline constexpr char FREQUENCY[] = "FREQUENCY";
inline constexpr char PTIME[] = "PTIME";
inline constexpr char PDATE[] = "PDATE";
inline constexpr char TALKTEXT[] = "TALKTEXT";
inline constexpr char PWHERE[] = "PWHERE";
} // namespace new_PopData

namespace TEXTSTRING {
inline constexpr char TABLE[] = "TEXTSTRING";
inline constexpr char SUBJECT[] = "SUBJECT";
inline constexpr char STRINGTEXT[] = "STRINGTEXT";
} // namespace TEXTSTRING

namespace GENERALPARAMS {
// Settings are stored as rows, not as columns: filter on PARAM, fetch, then read VALUE. Asking
// getField for a setting's own name throws, because that name is not a column.
inline constexpr char TABLE[] = "GENERALPARAMS";
inline constexpr char PARAM[] = "PARAM";
inline constexpr char VALUE[] = "VALUE";
} // namespace GENERALPARAMS

// ---- Server and download tables ----

namespace SERVERWUBS {
// Shares the five columns of DEDU and their order, so a row fetched here can be copied into a DEDU
// row by position.
inline constexpr char TABLE[] = "SERVERWUBS";
inline constexpr char ID[] = "ID";
inline constexpr char FILENAME[] = "FILENAME";
inline constexpr char TYPEID[] = "TYPEID";
inline constexpr char USERCUSTODY[] = "USERCUSTODY";
inline constexpr char LOCATION[] = "LOCATION";
} // namespace SERVERWUBS

namespace SERVERWUBTYPES {
// The first four columns are ordered differently from WUBTYPES: ATTRFNAME, DIRNAME, TYPENAME,
// TYPEID here against TYPEID, TYPENAME, ATTRFNAME, DIRNAME there. Since copyValuesFrom works by
// index, column 0 of a WUBTYPES row would receive ATTRFNAME, name and value both. Move values
// between these tables by name, with getField and setField.
inline constexpr char TABLE[] = "SERVERWUBTYPES";
inline constexpr char ATTRFNAME[] = "ATTRFNAME";
inline constexpr char DIRNAME[] = "DIRNAME";
inline constexpr char TYPENAME[] = "TYPENAME";
inline constexpr char TYPEID[] = "TYPEID";
inline constexpr char SERIESID[] = "SERIESID";
inline constexpr char COMPNAYID[] = "COMPNAYID";
inline constexpr char XPOS[] = "XPOS";
inline constexpr char YPOS[] = "YPOS";
inline constexpr char WPOS[] = "WPOS";
inline constexpr char HPOS[] = "HPOS";
inline constexpr char SHIELDENERGY[] = "SHIELDENERGY";
inline constexpr char TIMEENERGY[] = "TIMEENERGY";
inline constexpr char WEAPONENERGY[] = "WEAPONENERGY";
} // namespace SERVERWUBTYPES

namespace SERVERSERIES {
inline constexpr char TABLE[] = "SERVERSERIES";
inline constexpr char SERIESID[] = "SERIESID";
inline constexpr char NAME[] = "NAME";
inline constexpr char ATTRFNAME[] = "ATTRFNAME";
inline constexpr char BGIMAGEFNAME[] = "BGIMAGEFNAME";
inline constexpr char STARTNUMBER[] = "STARTNUMBER";
} // namespace SERVERSERIES

namespace WUBSTODOWNLOAD {
// The first three columns of SERVERWUBS and DEDU. A row from here copied into one of those by
// position leaves USERCUSTODY and LOCATION untouched, so set them separately.
inline constexpr char TABLE[] = "WUBSTODOWNLOAD";
inline constexpr char ID[] = "ID";
inline constexpr char FILENAME[] = "FILENAME";
inline constexpr char TYPEID[] = "TYPEID";
} // namespace WUBSTODOWNLOAD

// ---- Arena tables ----

namespace GRAPHICTYPES {
inline constexpr char TABLE[] = "GRAPHICTYPES";
inline constexpr char ID[] = "ID";
inline constexpr char DIRNAME[] = "DIRNAME";
inline constexpr char XFILENAME[] = "XFILENAME";
inline constexpr char CULL[] = "CULL";
inline constexpr char Description[] = "Description";
} // namespace GRAPHICTYPES

namespace MOTIONTYPES {
inline constexpr char TABLE[] = "MOTIONTYPES";
inline constexpr char Type[] = "Type";
inline constexpr char EngineForce[] = "EngineForce";
inline constexpr char Mass[] = "Mass";
inline constexpr char FRICTION[] = "FRICTION";
inline constexpr char TurningForce[] = "TurningForce";
} // namespace MOTIONTYPES

namespace LEVELS {
inline constexpr char TABLE[] = "LEVELS";
// The level tables below carry this column too, some as LEVELID and some as LevelID. Either
// constant works on any of them because the lookup ignores case.
inline constexpr char LEVELID[] = "LEVELID";
inline constexpr char LEVELNAME[] = "LEVELNAME";
inline constexpr char ARENATYPEID[] = "ARENATYPEID";
inline constexpr char THRESHOLDNUMBEROFWUBS[] = "THRESHOLDNUMBEROFWUBS";
inline constexpr char Duration[] = "Duration";
inline constexpr char LevelEnemiesNumber[] = "LevelEnemiesNumber";
} // namespace LEVELS

namespace LEVELENTITIES {
inline constexpr char TABLE[] = "LEVELENTITIES";
// Distinct from LEVELID: updateWhere gives every matching record the same values, so matching on
// LEVELID would make all entities of a level identical.
inline constexpr char ID[] = "ID";
inline constexpr char LEVELID[] = "LEVELID";
inline constexpr char STARTPOSITION[] = "STARTPOSITION";
inline constexpr char STARTLOOKAT[] = "STARTLOOKAT";
inline constexpr char STARTUP[] = "STARTUP";
inline constexpr char ENTITYTYPEID[] = "ENTITYTYPEID";
} // namespace LEVELENTITIES

namespace ENTITYTYPES {
inline constexpr char TABLE[] = "ENTITYTYPES";
inline constexpr char ID[] = "ID";
inline constexpr char Type[] = "Type";
inline constexpr char MotionTypeID[] = "MotionTypeID";
inline constexpr char BrainTypeID[] = "BrainTypeID";
inline constexpr char Description[] = "Description";
inline constexpr char Collidable[] = "Collidable";
inline constexpr char Shield[] = "Shield";
// A column here, while the sibling namespace of the same name describes a table. Scope keeps them
// apart: ENTITYTYPES::ANIMATIONCYCLE is this column and ANIMATIONCYCLE::TABLE is the table.
inline constexpr char ANIMATIONCYCLE[] = "ANIMATIONCYCLE";
inline constexpr char AnimTimeScaler[] = "AnimTimeScaler";
} // namespace ENTITYTYPES

namespace ANIMATIONCYCLE {
inline constexpr char TABLE[] = "ANIMATIONCYCLE";
// The single column listed for this table, and also a column of ENTITYTYPES; the string is the
// same, so the table object decides which value is read.
inline constexpr char AnimTimeScaler[] = "AnimTimeScaler";
} // namespace ANIMATIONCYCLE

namespace ENTITYGRAPHICS {
inline constexpr char TABLE[] = "ENTITYGRAPHICS";
inline constexpr char EntityTypeID[] = "EntityTypeID";
inline constexpr char GraphicTypeID[] = "GraphicTypeID";
inline constexpr char Name[] = "Name";
inline constexpr char StartPosition[] = "StartPosition";
inline constexpr char StartLookAt[] = "StartLookAt";
inline constexpr char StartUp[] = "StartUp";
} // namespace ENTITYGRAPHICS

namespace BRAINTYPES {
inline constexpr char TABLE[] = "BRAINTYPES";
// Spelled as in ENTITYTYPES, so a value read there can be used to filter here under the same name.
inline constexpr char BrainTypeID[] = "BrainTypeID";
inline constexpr char BrainDLL[] = "BrainDLL";
} // namespace BRAINTYPES

namespace ENTITYWEAPONS {
inline constexpr char TABLE[] = "ENTITYWEAPONS";
inline constexpr char EntityTypeID[] = "EntityTypeID";
// WEAPONTYPES calls its own column WeaponID, so the two constants are not interchangeable: filter
// that table with WEAPONTYPES::WeaponID.
inline constexpr char WeaponTypeID[] = "WeaponTypeID";
inline constexpr char DeploysEntityType[] = "DeploysEntityType";
} // namespace ENTITYWEAPONS

namespace WEAPONTYPES {
// With fourteen columns this is the widest table listed, well within the 64 bits that DbTable
// keeps for values still pending. Numbers are held as text: setField writes an int in decimal, and
// getField returns a string to convert.
inline constexpr char TABLE[] = "WEAPONTYPES";
inline constexpr char WeaponID[] = "WeaponID";
inline constexpr char DisplayName[] = "DisplayName";
inline constexpr char DisplayGraphicTypeID[] = "DisplayGraphicTypeID";
inline constexpr char AmmoGraphicTypeID[] = "AmmoGraphicTypeID";
inline constexpr char FiringGraphicTypeID[] = "FiringGraphicTypeID";
inline constexpr char DELAY[] = "DELAY";
inline constexpr char NUM_ITEMS[] = "NUM_ITEMS";
inline constexpr char VELOCITY[] = "VELOCITY";
inline constexpr char BURST_SIZE[] = "BURST_SIZE";
inline constexpr char BURST_DELAY[] = "BURST_DELAY";
inline constexpr char DAMAGE_HP[] = "DAMAGE_HP";
inline constexpr char SHIELD_POWER[] = "SHIELD_POWER";
inline constexpr char TTL[] = "TTL";
inline constexpr char WEIGHT[] = "WEIGHT";
} // namespace WEAPONTYPES

namespace ARENATYPES {
inline constexpr char TABLE[] = "ARENATYPES";
inline constexpr char ArenaTypeID[] = "ArenaTypeID";
inline constexpr char ArenaXFileName[] = "ArenaXFileName";
inline constexpr char ArenaSize[] = "ArenaSize";
} // namespace ARENATYPES

namespace LEVELENEMIES {
inline constexpr char TABLE[] = "LEVELENEMIES";
inline constexpr char LevelID[] = "LevelID";
inline constexpr char EntityTypeID[] = "EntityTypeID";
inline constexpr char ArrivalRate[] = "ArrivalRate";
inline constexpr char MaxEnemyNumber[] = "MaxEnemyNumber";
} // namespace LEVELENEMIES

namespace LEVELWUBTYPES {
// Shares WUBTypeID, LevelID and PositionInLevel with LEVELWUBPOSITIONS, but at other positions:
// WUBTypeID is column 0 here and column 3 there. Copy between them by name.
inline constexpr char TABLE[] = "LEVELWUBTYPES";
inline constexpr char WUBTypeID[] = "WUBTypeID";
inline constexpr char LevelID[] = "LevelID";
inline constexpr char RarityFactor[] = "RarityFactor";
inline constexpr char PositionInLevel[] = "PositionInLevel";
} // namespace LEVELWUBTYPES

namespace LEVELGATES {
inline constexpr char TABLE[] = "LEVELGATES";
inline constexpr char LevelID[] = "LevelID";
inline constexpr char EntityTypeID[] = "EntityTypeID";
inline constexpr char POSITION[] = "POSITION";
inline constexpr char Name[] = "Name";
} // namespace LEVELGATES

namespace LEVELWUBPOSITIONS {
inline constexpr char TABLE[] = "LEVELWUBPOSITIONS";
inline constexpr char LevelID[] = "LevelID";
inline constexpr char ID[] = "ID";
inline constexpr char PositionInLevel[] = "PositionInLevel";
inline constexpr char WUBTypeID[] = "WUBTypeID";
} // namespace LEVELWUBPOSITIONS

namespace LEVELPODIUMS {
inline constexpr char TABLE[] = "LEVELPODIUMS";
inline constexpr char LevelID[] = "LevelID";
inline constexpr char PodiumPosition[] = "PodiumPosition";
inline constexpr char Name[] = "Name";
inline constexpr char EntityTypeID[] = "EntityTypeID";
} // namespace LEVELPODIUMS

namespace LEVELPODIUMGRAPHICS {
inline constexpr char TABLE[] = "LEVELPODIUMGRAPHICS";
inline constexpr char LEVELID[] = "LEVELID";
inline constexpr char BASEGRAPHICTYPEID[] = "BASEGRAPHICTYPEID";
inline constexpr char BASEENEMYGRAPHICTYPEID[] = "BASEENEMYGRAPHICTYPEID";
inline constexpr char CAPGRAPHICTYPEID[] = "CAPGRAPHICTYPEID";
} // namespace LEVELPODIUMGRAPHICS

namespace LEVELPARAMETERS {
// Like GENERALPARAMS, but with a level added. DbTable's filter holds one column and one value, so
// filter on LEVELID and compare PARAMETER while fetching, or the other way round.
inline constexpr char TABLE[] = "LEVELPARAMETERS";
inline constexpr char LEVELID[] = "LEVELID";
inline constexpr char PARAMETER[] = "PARAMETER";
inline constexpr char VALUE[] = "VALUE";
} // namespace LEVELPARAMETERS

namespace LEVELMESSAGES {
// No ID column is listed, so records of one level differ only by text and time. Filtering on
// LEVELID makes deleteMatching remove all of that level's messages, while deleteFirstMatching
// removes just the first.
inline constexpr char TABLE[] = "LEVELMESSAGES";
inline constexpr char LEVELID[] = "LEVELID";
inline constexpr char LEVELMESSAGE[] = "LEVELMESSAGE";
inline constexpr char TIME[] = "TIME";
} // namespace LEVELMESSAGES

} // namespace db
