/*
 * Turns catalogue events into changes of four tables, and reads those tables back as
 * announcements. Each handler opens its own table objects and shares no state with the others
 * except through the tables and the event it was given. When a character is added, the descriptor
 * first fills the event's rows, which are checked and then merged table by table. Loading goes the
 * other way: the stored series, characters and types are sent from the root as events. Results
 * such as the type of a removed character go back to the sender in the event's fields.
 */
#include "core/catalogue/LocalDb.h"

#include "core/catalogue/FolderName.h"
#include "core/catalogue/Wub.h"
#include "core/events/CatalogueEvents.h"
#include "core/events/ErrorEv.h"
#include "core/events/TravellingEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/runtime/RootFolders.h"
#include "core/settings/Exception.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "core/settings/UrlCoder.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

// Logs each text and throws them together as one ErrorEv, code 1.
[[noreturn]] void refuse(const std::vector<std::string>& texts) {
    // Each problem gets its own log line, while the thrown message joins them with line breaks, so
    // the user sees the whole list at once.
    std::string message;
    for (const std::string& text : texts) {
        logError(text);
        message += (message.empty() ? "" : "\n") + text;
    }
    throw ErrorEv(message, "", 1);
}

// The pointers are borrowed from the table-name constants, so nothing here owns or frees them.
struct DescriptorKeys {
    const char* section;
    std::vector<const char*> keys;
};

// The keys of each section, in the order they are read; the sections are named like the tables.
// [WUBTYPES] is read whole (every column of the types table): a new type keeps the energies and
// rarity its descriptor carries, while an existing type takes only its placement keys.
const std::array<DescriptorKeys, 2> descriptorKeys {{
    {db::POPDATA::TABLE,
     {db::POPDATA::POINTEDSITE, db::POPDATA::FREQUENCY, db::POPDATA::SUBJECT, db::POPDATA::TALKTEXT,
      db::POPDATA::PWHERE}},
    {db::SERIES::TABLE, {db::SERIES::SERIESID, db::SERIES::NAME, db::SERIES::STARTNUMBER}},
}};

// The attribute-file keys that name files in the type's folder.
constexpr std::array<const char*, 3> attributeFileKeys {"TalkFile", "SoundFileName", "XFileName"};

bool holdsLineOrComma(const std::string& value) {
    return value.find_first_of(",\r\n") != std::string::npos;
}

// Adds to the list instead of throwing, so one refusal can name every bad column of every row.
void checkRow(const DbTable& row, const std::string& descriptorPath, std::vector<std::string>& problems) {
    for (int i = 0; i < row.columnCount(); ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (holdsLineOrComma(row.valueAt(index))) {
            problems.push_back("Package descriptor " + descriptorPath + ": [" + row.tableName() + "] " +
                               row.nameAt(index) +
                               " holds a comma, CR or LF, which a table cannot hold; nothing was written");
        }
    }
}

// The where text names the file or table that held the name, since the same check serves
// descriptors, attribute files and series packages.
void checkName(const std::string& where, const std::string& key, const std::string& name,
               std::vector<std::string>& problems) {
    if (!staysInFolder(name)) {
        problems.push_back(where + ": " + key + " \"" + name +
                           "\" leaves its folder (\"..\", an absolute path or a drive); nothing was written");
    }
}

// Replaces the table's current selection and, on a match, leaves the table on the found row, so
// callers read its fields straight afterwards. It must not be called on a table whose rows are
// still being walked with fetchNext, which is why the loops below look things up through other
// table objects.
bool find(DbTable& table, const std::string& column, const std::string& value) {
    table.selectWhere(column, value);
    return table.fetchNext();
}

} // namespace

LocalDb::LocalDb(EventTarget* parent) : EventTarget(parent, "LocalDb") {
    on<&LocalDb::onAddWUBEv>();
    on<&LocalDb::onLoadDbEv>();
    on<&LocalDb::onOpenSeriesPackageEv>();
    on<&LocalDb::onExchangeDeduEv>();
    on<&LocalDb::onRemoveWubfromTreeEv>();
    on<&LocalDb::onSetWubLocationEv>();
}

void LocalDb::send(Event& event) {
    sendFromRoot(*this, event);
}

// Works in two stages: the rows are filled first, then checked together. The order of filling
// matters, because the DEDU row takes its TYPEID from the type row and the type row takes its
// SERIESID from the series row.
void LocalDb::readPackageDescriptor(const std::string& descriptorPath, AddWUBEv& event) {
    const IniFile descriptor(descriptorPath);
    DbTable& popData = *event.popData;
    DbTable& series = *event.series;
    DbTable& wubType = *event.wubType;
    DbTable& dedu = *event.dedu;
    for (const DescriptorKeys& section : descriptorKeys) {
        // Wrapping one side in string_view compares the text; two plain pointers would compare
        // addresses. Any section other than POPDATA goes to the series row, so a third section in
        // descriptorKeys needs a case of its own here.
        DbTable& row = section.section == std::string_view(db::POPDATA::TABLE) ? popData : series;
        for (const char* key : section.keys) {
            row.setField(key, descriptor.readString(section.section, key, ""));
        }
    }
    for (int i = 0; i < wubType.columnCount(); ++i) {
        const std::string key = wubType.nameAt(static_cast<std::size_t>(i));
        wubType.setField(key, descriptor.readString(db::WUBTYPES::TABLE, key, ""));
    }
    // Replaces whatever [WUBTYPES] gave for SERIESID, so the type and series rows of one package
    // agree and onLoadDbEv can later find the type's series.
    wubType.setField(db::WUBTYPES::SERIESID, series.getField(db::SERIES::SERIESID));

    std::string id = descriptor.readString(db::DEDU::TABLE, db::DEDU::ID, "");
    const GlobalControl* root = GlobalControl::current();
    if (root != nullptr && root->isHebrew()) {
        // The decoded id is the one stored and looked up from here on. Without a root controller
        // the id stays as the descriptor has it.
        id = UrlCoder(root->language()).decode(id);
    }
    dedu.setField(db::DEDU::ID, id);
    dedu.setField(db::DEDU::TYPEID, wubType.getField(db::WUBTYPES::TYPEID));
    dedu.setField(db::DEDU::FILENAME, fileNameOf(descriptorPath));
    dedu.setField(db::DEDU::LOCATION, "c");

    // Everything is checked before any table is written, so a refused package leaves none
    // changed; the table layer would refuse such values too, but only one write at a time.
    std::vector<std::string> problems;
    for (const DbTable* row : {&popData, &series, &wubType, &dedu}) {
        checkRow(*row, descriptorPath, problems);
    }
    const std::string where = "Package descriptor " + descriptorPath + ": [WUBTYPES]";
    const std::string dirName = wubType.getField(db::WUBTYPES::DIRNAME);
    const std::string attributeName = wubType.getField(db::WUBTYPES::ATTRFNAME);
    checkName(where, db::WUBTYPES::DIRNAME, dirName, problems);
    checkName(where, db::WUBTYPES::ATTRFNAME, attributeName, problems);
    // The attribute file's path is built from the two names just checked, so the file is opened
    // only when both of them, and all row values, have passed.
    if (problems.empty() && !attributeName.empty()) {
        // The installer has put the type's files in place by now: the names its attribute file
        // gives are joined to the type's folder later, so they are held to the same rule.
        const std::string attributePath = dataFolder() + dirName + "\\" + attributeName;
        const IniFile attributes(attributePath);
        for (const char* key : attributeFileKeys) {
            checkName("Attribute file " + attributePath + ": [WubData]", key,
                      attributes.readString("WubData", key, ""), problems);
        }
    }
    if (!problems.empty()) {
        refuse(problems);
    }
}

// Merges one character into the tables in four independent steps: DEDU, WUBTYPES, SERIES, POPDATA.
// Each step looks for an existing row by its key and adds one only when none is found. The
// descriptor is read and checked before the first step, so a refusal there throws with the tables
// unchanged. The event must already carry descriptorPath.
void LocalDb::onAddWUBEv(AddWUBEv& event) {
    // The installer opens the four tables; a sender that did not gets them opened here.
    if (!event.dedu) {
        event.dedu.emplace(db::DEDU::TABLE, "");
    }
    if (!event.wubType) {
        event.wubType.emplace(db::WUBTYPES::TABLE, "");
    }
    if (!event.series) {
        event.series.emplace(db::SERIES::TABLE, "");
    }
    if (!event.popData) {
        event.popData.emplace(db::POPDATA::TABLE, "");
    }
    readPackageDescriptor(event.descriptorPath, event);

    // Lookups go through tables of their own, so that the event's rows keep the descriptor's
    // values for the receivers after this one.
    DbTable dedu(db::DEDU::TABLE, "");
    const std::string id = event.dedu->getField(db::DEDU::ID);
    if (find(dedu, db::DEDU::ID, id)) {
        // The same package installed twice must not give the character a second row.
        traceLine("LocalDb::onAddWUBEv " + id + " is already in DEDU");
    } else {
        dedu.copyValuesFrom(*event.dedu);
        dedu.addRecord();
    }

    DbTable types(db::WUBTYPES::TABLE, "");
    const std::string typeId = event.wubType->getField(db::WUBTYPES::TYPEID);
    // On a match the table object holds the stored row, and the seven columns below are laid over
    // it before the update. SERIESID is not among them, so a type already known stays in its
    // present series even if the new descriptor names another one.
    if (find(types, db::WUBTYPES::TYPEID, typeId)) {
        for (const char* column :
             {db::WUBTYPES::ATTRFNAME, db::WUBTYPES::DIRNAME, db::WUBTYPES::TYPEID, db::WUBTYPES::XPOS,
              db::WUBTYPES::YPOS, db::WUBTYPES::WPOS, db::WUBTYPES::HPOS}) {
            types.setField(column, event.wubType->getField(column));
        }
        types.updateWhere(db::WUBTYPES::TYPEID, typeId);
    } else {
        types.copyValuesFrom(*event.wubType);
        types.addRecord();
    }

    DbTable series(db::SERIES::TABLE, "");
    const std::string seriesId = event.series->getField(db::SERIES::SERIESID);
    // A series already stored is neither changed nor announced again. A new one is announced
    // before its record is added, so a receiver of the announcement must take its values from the
    // event and not look for them in SERIES.
    if (!find(series, db::SERIES::SERIESID, seriesId)) {
        AddNewSeriesDataEv announce(*event.series, 0);
        send(announce);
        series.copyValuesFrom(*event.series);
        series.addRecord();
    }

    DbTable popData(db::POPDATA::TABLE, "");
    // SUBJECT is matched against the type id, so a second character of a type that already has
    // such a row leaves that row as it is.
    if (!find(popData, db::POPDATA::SUBJECT, typeId)) {
        popData.copyValuesFrom(*event.popData);
        popData.addRecord();
    }
}

// Announces the catalogue in three passes: every series, then each character with its type and
// series, then the types that have no character. The series and dedu objects are used again for
// lookups once their own pass has ended.
void LocalDb::onLoadDbEv(LoadDbEv& /*event*/) {
    DbTable dedu(db::DEDU::TABLE, "");
    DbTable types(db::WUBTYPES::TABLE, "");
    DbTable series(db::SERIES::TABLE, "");

    series.selectWhere("", "");
    while (series.fetchNext()) {
        AddNewSeriesDataEv announce(series, 0);
        send(announce);
    }

    // One bad row must not cost the user the whole collection: a row that names a type or series
    // the tables lack, or whose character the catalogue refuses, is logged with its table and
    // key and skipped, and the rest is announced.
    dedu.selectWhere("", "");
    // The count is taken up front and limits the loop to that many passes, so rows a receiver
    // might add while characters are being announced cannot prolong it. The selection is made
    // again after counting, so that reading begins from a fresh one.
    const int count = dedu.countMatching();
    dedu.selectWhere("", "");
    for (int i = 0; i < count && dedu.fetchNext(); ++i) {
        const std::string id = dedu.getField(db::DEDU::ID);
        const std::string where = std::string(db::DEDU::TABLE) + " row " + db::DEDU::ID + "=" + id;
        const std::string typeId = dedu.getField(db::DEDU::TYPEID);
        if (!find(types, db::WUBTYPES::TYPEID, typeId)) {
            skipRow(where, "character " + id + " has type " + typeId + ", which is not in WUBTYPES");
            continue;
        }
        const std::string seriesId = types.getField(db::WUBTYPES::SERIESID);
        if (!find(series, db::SERIES::SERIESID, seriesId)) {
            skipRow(where, "character " + id + " of type " + typeId + " has series " + seriesId +
                               ", which is not in SERIES");
            continue;
        }
        announceRow(where, dedu, types, series);
    }

    types.selectWhere("", "");
    while (types.fetchNext()) {
        const std::string typeId = types.getField(db::WUBTYPES::TYPEID);
        // A type with at least one character was already dealt with in the pass above; announcing
        // it again here would repeat it.
        if (find(dedu, db::DEDU::TYPEID, typeId)) {
            continue;
        }
        const std::string where =
            std::string(db::WUBTYPES::TABLE) + " row " + db::WUBTYPES::TYPEID + "=" + typeId;
        const std::string seriesId = types.getField(db::WUBTYPES::SERIESID);
        if (!find(series, db::SERIES::SERIESID, seriesId)) {
            skipRow(where, "type " + typeId + " has series " + seriesId + ", which is not in SERIES");
            continue;
        }
        // An empty DEDU row marks a type without a character. Clearing is needed because the same
        // object held character rows in the previous pass and may still carry their values.
        dedu.clearValues();
        announceRow(where, dedu, types, series);
    }
}

void LocalDb::announceRow(const std::string& where, const DbTable& dedu, const DbTable& types,
                          const DbTable& series) {
    // The event is built outside the try block, so only failures raised while it is being
    // delivered lead to a skipped row. Exceptions of other kinds pass through and end the load.
    AllocWUBEv alloc(dedu, types, series, 0);
    try {
        send(alloc);
    } catch (const ErrorEv& error) {
        // Already logged where it was raised (a type folder that leaves the installation, say).
        skipRow(where, error.message);
    } catch (const Exception& error) {
        skipRow(where, error.text());
    }
}

void LocalDb::skipRow(const std::string& where, const std::string& reason) {
    logError("LocalDb: " + where + " skipped: " + reason);
}

// Merges the tables of a series package, which must already be in place when the event arrives
// because they are opened at once. Series are merged before types, since each type's series is
// looked up in SERIES afterwards. Existing series are updated, but existing types are left as they
// are.
void LocalDb::onOpenSeriesPackageEv(OpenSeriesPackageEv& /*event*/) {
    DbTable newTypes(db::NEW_WUBTYPES::TABLE, "");
    DbTable newSeries(db::NEW_SERIES::TABLE, "");
    DbTable types(db::WUBTYPES::TABLE, "");
    DbTable series(db::SERIES::TABLE, "");

    // The package's names are checked before anything is merged.
    std::vector<std::string> problems;
    newTypes.selectWhere("", "");
    while (newTypes.fetchNext()) {
        const std::string where =
            "Series package table NEW_WUBTYPES, type " + newTypes.getField(db::NEW_WUBTYPES::TYPEID);
        checkName(where, db::NEW_WUBTYPES::DIRNAME, newTypes.getField(db::NEW_WUBTYPES::DIRNAME), problems);
        checkName(where, db::NEW_WUBTYPES::ATTRFNAME, newTypes.getField(db::NEW_WUBTYPES::ATTRFNAME),
                  problems);
    }
    newSeries.selectWhere("", "");
    while (newSeries.fetchNext()) {
        checkName("Series package table NEW_SERIES, series " + newSeries.getField(db::NEW_SERIES::SERIESID),
                  db::NEW_SERIES::ATTRFNAME, newSeries.getField(db::NEW_SERIES::ATTRFNAME), problems);
    }
    // Both tables have been read to their end by now, so the refusal lists the bad names of types
    // and series together.
    if (!problems.empty()) {
        refuse(problems);
    }

    newSeries.selectWhere("", "");
    while (newSeries.fetchNext()) {
        const std::string seriesId = newSeries.getField(db::NEW_SERIES::SERIESID);
        const bool found = find(series, db::SERIES::SERIESID, seriesId);
        if (!found) {
            // A new series starts empty rather than with the last record read.
            series.clearValues();
        }
        // For a known series, find has left the stored row in the object, so any column the copy
        // does not set keeps its stored value through the update.
        series.copyValuesFrom(newSeries);
        // The second argument tells receivers which case they have: 1 for a series that was
        // already stored, 0 for a new one. The known series is announced before its row is
        // written, the new one after.
        if (found) {
            AddNewSeriesDataEv announce(series, 1);
            send(announce);
            series.updateWhere(db::SERIES::SERIESID, seriesId);
        } else {
            series.addRecord();
            AddNewSeriesDataEv announce(series, 0);
            send(announce);
        }
    }

    newTypes.selectWhere("", "");
    while (newTypes.fetchNext()) {
        const std::string typeId = newTypes.getField(db::NEW_WUBTYPES::TYPEID);
        // After either branch the object holds the type's row, found or just added, and the series
        // lookup and the announcement below both use it.
        if (!find(types, db::WUBTYPES::TYPEID, typeId)) {
            types.copyValuesFrom(newTypes);
            types.addRecord();
        }
        const std::string seriesId = types.getField(db::WUBTYPES::SERIESID);
        if (!find(series, db::SERIES::SERIESID, seriesId)) {
            // A type without a series is noted and passed over, so the types after it are still
            // merged and announced.
            problems.push_back("LocalDb: type " + typeId + " has series " + seriesId +
                               ", which is not in SERIES");
            continue;
        }
        AddWUBTypeEv announce(types, series);
        send(announce);
    }
    // Unlike the check of names above, this refusal comes after the merge. The rows written so far
    // stay in the tables, and the exception reports the types that could not be announced.
    if (!problems.empty()) {
        refuse(problems);
    }
}

// Takes a character that is being given away out of DEDU, and tells the sender through lastOfType
// whether it was the last of its type.
void LocalDb::onExchangeDeduEv(ExchangeDeduEv& exchange) {
    if (exchange.wub == nullptr) {
        return;
    }
    DbTable dedu(db::DEDU::TABLE, "");
    dedu.selectWhere(db::DEDU::TYPEID, exchange.wub->getTypeId());
    dedu.fetchNext();
    // The first fetch steps over one row of the type and the second asks for another. With two
    // rows the second succeeds and lastOfType is left alone; with one it fails and the flag
    // becomes 1. This has to happen before the delete, while the character's own row still counts.
    if (!dedu.fetchNext()) {
        exchange.lastOfType = 1;
    }
    dedu.setFilter(db::DEDU::ID, exchange.wub->getId());
    dedu.deleteMatching();
}

// Fills typeId and seriesId from the tables before deleting the row that leads to them. An unknown
// character leaves the event untouched, and a type that is not in WUBTYPES leaves seriesId as the
// sender set it.
void LocalDb::onRemoveWubfromTreeEv(RemoveWubfromTreeEv& remove) {
    DbTable dedu(db::DEDU::TABLE, "");
    if (!find(dedu, db::DEDU::ID, remove.wubId)) {
        return;
    }
    remove.typeId = dedu.getField(db::DEDU::TYPEID);
    DbTable types(db::WUBTYPES::TABLE, "");
    if (find(types, db::WUBTYPES::TYPEID, remove.typeId)) {
        remove.seriesId = types.getField(db::WUBTYPES::SERIESID);
    }
    dedu.setFilter(db::DEDU::ID, remove.wubId);
    dedu.deleteMatching();
    // Here the row is already gone, so a single match is enough to show that another character of
    // the type remains.
    if (!find(dedu, db::DEDU::TYPEID, remove.typeId)) {
        remove.lastOfType = true;
    }
}

void LocalDb::onSetWubLocationEv(SetWubLocationEv& location) {
    DbTable dedu(db::DEDU::TABLE, "");
    // The lookup also loads the stored row, so the update below changes LOCATION and writes the
    // other columns back with the values they had.
    if (!find(dedu, db::DEDU::ID, location.wubId)) {
        return;
    }
    dedu.setField(db::DEDU::LOCATION, location.location);
    dedu.updateWhere(db::DEDU::ID, location.wubId);
}
