#pragma once
// What the catalogue tests share: a data folder with the catalogue tables' schema, a root
// controller whose GUI slot records the catalogue events, and a graphics maker whose models
// record what the characters ask of them.

#include "core/catalogue/Wub.h"
#include "core/catalogue/WubGraphics.h"
#include "core/events/CatalogueEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/runtime/StandInTarget.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"

#include "support/ScopedProfileFolder.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace catalogue_test {

using testsupport::ScopedProfileFolder;

constexpr char schema[] =
    "[DEDU]\nCol1=ID Text\nCol2=FILENAME Text\nCol3=TYPEID Text\nCol4=USERCUSTODY Text\n"
    "Col5=LOCATION Text\n\n"
    "[SERIES]\nCol1=SERIESID Text\nCol2=NAME Text\nCol3=ATTRFNAME Text\n"
    "Col4=BGIMAGEFNAME Text\nCol5=STARTNUMBER Text\n\n"
    "[NEW_SERIES]\nCol1=SERIESID Text\nCol2=NAME Text\nCol3=ATTRFNAME Text\n\n"
    "[WUBTYPES]\nCol1=TYPEID Text\nCol2=TYPENAME Text\nCol3=ATTRFNAME Text\nCol4=DIRNAME Text\n"
    "Col5=SERIESID Text\nCol6=COMPNAYID Text\nCol7=XPOS Text\nCol8=YPOS Text\nCol9=WPOS Text\n"
    "Col10=HPOS Text\nCol11=SHIELDENERGY Text\nCol12=TIMEENERGY Text\nCol13=WEAPONENERGY Text\n\n"
    "[NEW_WUBTYPES]\nCol1=TYPEID Text\nCol2=TYPENAME Text\nCol3=ATTRFNAME Text\nCol4=DIRNAME Text\n"
    "Col5=SERIESID Text\nCol6=COMPNAYID Text\nCol7=XPOS Text\nCol8=YPOS Text\nCol9=WPOS Text\n"
    "Col10=HPOS Text\nCol11=SHIELDENERGY Text\nCol12=TIMEENERGY Text\nCol13=WEAPONENERGY Text\n\n"
    "[POPDATA]\nCol1=SUBJECT Text\nCol2=POINTEDSITE Text\nCol3=FREQUENCY Text\nCol4=PTIME Text\n"
    "Col5=PDATE Text\nCol6=TALKTEXT Text\nCol7=PWHERE Text\n";

using Row = std::vector<std::string>;

// One table file: the header line and the records, every value quoted.
inline std::string tableText(const Row& header, const std::vector<Row>& rows) {
    std::string text;
    for (const Row* row : {&header}) {
        for (std::size_t i = 0; i < row->size(); ++i) {
            text += (i ? "," : "") + (*row)[i];
        }
        text += "\r\n";
    }
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            text += (i ? ",\"" : "\"") + row[i] + "\"";
        }
        text += "\r\n";
    }
    return text;
}

inline const Row deduHeader {"ID", "FILENAME", "TYPEID", "USERCUSTODY", "LOCATION"};
inline const Row seriesHeader {"SERIESID", "NAME", "ATTRFNAME", "BGIMAGEFNAME", "STARTNUMBER"};
inline const Row newSeriesHeader {"SERIESID", "NAME", "ATTRFNAME"};
inline const Row typesHeader {"TYPEID",       "TYPENAME",   "ATTRFNAME",   "DIRNAME", "SERIESID",
                              "COMPNAYID",    "XPOS",       "YPOS",        "WPOS",    "HPOS",
                              "SHIELDENERGY", "TIMEENERGY", "WEAPONENERGY"};
inline const Row popHeader {"SUBJECT", "POINTEDSITE", "FREQUENCY", "PTIME", "PDATE", "TALKTEXT", "PWHERE"};

// A WUBTYPES record with the columns that matter here; the rest empty.
inline Row typeRow(const std::string& id, const std::string& seriesId, const std::string& dirName = "",
                   const std::string& attributeFile = "", const std::string& xpos = "") {
    return {id, "Name" + id, attributeFile, dirName, seriesId, "", xpos, "", "", "", "", "", ""};
}

// What a receiver saw of one catalogue event, read while it was delivered.
struct Seen {
    std::string event;
    std::string deduId;
    std::string deduTypeId;
    std::string typeId;
    std::string seriesId;
    int flag {0};
    // Every value of the DEDU row, run together; "" for an empty row.
    std::string deduValues;
    // The SERIES table file as it stood during the delivery.
    std::string seriesFile;
};

class Recorder : public EventTarget {
public:
    Recorder(EventTarget* parent, std::string dataFolder)
        : EventTarget(parent, "GUIEventTarget"), m_dataFolder(std::move(dataFolder)) {}

    void execEvent(Event& event) override {
        EventTarget::execEvent(event);
        Seen entry;
        entry.event = event.getName();
        if (auto* alloc = dynamic_cast<AllocWUBEv*>(&event)) {
            entry.deduId = alloc->dedu->getField(db::DEDU::ID);
            entry.deduTypeId = alloc->dedu->getField(db::DEDU::TYPEID);
            for (int i = 0; i < alloc->dedu->columnCount(); ++i) {
                entry.deduValues += alloc->dedu->valueAt(static_cast<std::size_t>(i));
            }
            entry.typeId = alloc->wubType->getField(db::WUBTYPES::TYPEID);
            entry.seriesId = alloc->series->getField(db::SERIES::SERIESID);
            entry.flag = alloc->flag;
        } else if (auto* series = dynamic_cast<AddNewSeriesDataEv*>(&event)) {
            entry.seriesId = series->series->getField(db::SERIES::SERIESID);
            entry.flag = series->flag;
            entry.seriesFile = testsupport::readFile(m_dataFolder + "/SERIES");
        } else if (auto* open = dynamic_cast<OpenWubEv*>(&event)) {
            entry.deduId = open->wub != nullptr ? open->wub->getId() : "";
        } else if (auto* type = dynamic_cast<AddWUBTypeEv*>(&event)) {
            entry.typeId = type->wubType->getField(db::WUBTYPES::TYPEID);
            entry.seriesId = type->series->getField(db::SERIES::SERIESID);
        } else {
            return;
        }
        seen.push_back(std::move(entry));
    }

    std::vector<Seen> seen;

private:
    std::string m_dataFolder;
};

// A data folder with the schema and empty catalogue tables, and the root controller on it. The
// Wubker slot holds a stand-in unless the real installer is asked for, so that LocalDb's own
// tests see LocalDb alone.
class CatalogueData {
public:
    enum class Installer { StandIn, Real };

    explicit CatalogueData(Installer installer = Installer::StandIn) : root(nullptr, components(installer)) {
        testsupport::writeFile(dir.file("schema.ini"), schema);
        for (const char* table : {"DEDU", "SERIES", "NEW_SERIES", "WUBTYPES", "NEW_WUBTYPES", "POPDATA"}) {
            write(table, {});
        }
        root.setPaths(folder(), folder());
    }

    std::string folder() const { return dir.path().string(); }
    std::string file(const std::string& name) const { return dir.file(name); }
    void write(const std::string& table, const std::vector<Row>& rows) {
        const Row& header = table == "DEDU"                                  ? deduHeader
                            : table == "SERIES"                              ? seriesHeader
                            : table == "NEW_SERIES"                          ? newSeriesHeader
                            : table == "WUBTYPES" || table == "NEW_WUBTYPES" ? typesHeader
                                                                             : popHeader;
        testsupport::writeFile(dir.file(table), tableText(header, rows));
    }
    std::string read(const std::string& table) const { return testsupport::readFile(dir.file(table)); }
    // The records of a table, each as its values.
    std::vector<Row> records(const std::string& table) const {
        DbTable t(table, folder());
        std::vector<Row> rows;
        t.selectWhere("", "");
        while (t.fetchNext()) {
            Row row;
            for (int i = 0; i < t.columnCount(); ++i) {
                row.push_back(t.valueAt(static_cast<std::size_t>(i)));
            }
            rows.push_back(row);
        }
        return rows;
    }
    Recorder& recorder() { return static_cast<Recorder&>(*root.guiEventTarget()); }
    // A row of the table with the given values, every other column empty.
    DbTable row(const std::string& table,
                std::initializer_list<std::pair<const char*, std::string>> values) const {
        DbTable made(table, folder());
        made.clearValues();
        for (const auto& [column, value] : values) {
            made.setField(column, value);
        }
        return made;
    }

    testsupport::TempDir dir;
    ScopedProfileFolder profile;
    GlobalControl root;

private:
    GlobalControlComponents components(Installer installer) {
        GlobalControlComponents made;
        if (installer == Installer::StandIn) {
            made.wubker = [](GlobalControl& parent) {
                return std::make_unique<StandInTarget>(&parent, "Wubker");
            };
        }
        made.guiEventTarget = [this](GlobalControl& parent) {
            return std::make_unique<Recorder>(&parent, dir.path().string());
        };
        return made;
    }
};

} // namespace catalogue_test
