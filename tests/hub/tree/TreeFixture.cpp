/*
 * Puts a catalogue on disk, loads it into a root and shows the character tree on top of it, while
 * a noting event target records what is sent. The constructor writes the schema and empty tables,
 * then makes the root. A test fills tables with writeTable, calls load to bring them in and
 * makeView to show them; arrive adds a character later through events. The notes are read back
 * from the target that the root was given, so they last only as long as the root does.
 */
#include "hub/tree/TreeFixture.h"

#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"
#include "tools/content/GifWriter.h"

namespace tree_test {

namespace fs = std::filesystem;

// The base class handles the event first, so noting it does not replace the normal handling. The
// entries keep plain pointers to what the event carried and own nothing.
void EventNotes::execEvent(Event& event) {
    EventTarget::execEvent(event);
    Sent entry {event.getName()};
    if (auto* picked = dynamic_cast<PickedWubEv*>(&event)) {
        entry.object = picked->wub;
        entry.item = picked->item;
    } else if (auto* activate = dynamic_cast<ActivateWubEv*>(&event)) {
        entry.object = activate->wub;
    } else if (auto* open = dynamic_cast<OpenSeriesDEDuEv*>(&event)) {
        entry.object = open->series;
    } else {
        // Other events are left out of the list, so tests can compare it as a whole.
        return;
    }
    sent.push_back(entry);
}

// The empty strings hold the places of columns the tests do not use: the row has 13 fields, with
// the energies in the last three. Moving one would shift values under the wrong header.
Row typeRow(const std::string& id, const std::string& name, const std::string& folder,
            const std::string& series, const std::string& shield, const std::string& time,
            const std::string& weapon) {
    return {id, name, "", folder, series, "", "", "", "", "", shield, time, weapon};
}

void writeIcon(const fs::path& path, unsigned char red, unsigned char green, unsigned char blue) {
    fs::create_directories(path.parent_path());
    GifWriter::Palette palette {};
    palette[0] = {255, 0, 255};
    palette[1] = {red, green, blue};
    // Every pixel starts as index 1, the icon's colour; only the corner is then set to index 0,
    // the magenta.
    std::vector<std::uint8_t> indices(24 * 24, 1);
    indices[0] = 0;
    ASSERT_TRUE(GifWriter::write(path.string(), 24, 24, palette, indices));
}

TreeTest::TreeTest() {
    testsupport::writeFile(working.path() / "schema.ini", catalogue_test::schema);
    // Each table exists from the start, if only as a header, so a test writes just the ones it
    // needs before load().
    for (const char* table : {"DEDU", "SERIES", "NEW_SERIES", "WUBTYPES", "NEW_WUBTYPES", "POPDATA"}) {
        writeTable(table, {});
    }
    GlobalControlComponents components;
    components.guiEventTarget = [this](GlobalControl& made) {
        auto target = std::make_unique<EventNotes>(&made);
        // Ownership leaves with the returned pointer; notes only looks on and must not be used
        // after the root is reset.
        notes = target.get();
        return target;
    };
    root = std::make_unique<GlobalControl>(nullptr, components);
    root->setPaths(folder() + "/", folder() + "/");
}

TreeTest::~TreeTest() {
    if (frame != nullptr) {
        // The frame goes first, and completely, because its view was given a pointer to the root.
        frame->Destroy();
        testsupport::waitUntilPumping([this] { return !wxPendingDelete.Member(frame); });
    }
    root.reset();
}

void TreeTest::writeTable(const std::string& table, const std::vector<Row>& rows) {
    using namespace catalogue_test;
    // A name that matches none of these gets the POPDATA header.
    const Row& header = table == "DEDU"                                  ? deduHeader
                        : table == "SERIES"                              ? seriesHeader
                        : table == "NEW_SERIES"                          ? newSeriesHeader
                        : table == "WUBTYPES" || table == "NEW_WUBTYPES" ? typesHeader
                                                                         : popHeader;
    testsupport::writeFile(working.path() / table, tableText(header, rows));
}

void TreeTest::load() {
    LoadDbEv load;
    root->execEvent(load);
}

CTreeViewDedu& TreeTest::makeView(const wxSize& size) {
    frame = new wxFrame(nullptr, wxID_ANY, "tree", wxPoint(0, 0), size);
    // The frame is the view's parent and deletes it, so neither pointer is freed by hand.
    view = new CTreeViewDedu(frame, wxRect(wxPoint(0, 0), frame->GetClientSize()), root.get());
    frame->Show();
    testsupport::waitUntilPumping([this] { return view->IsShownOnScreen(); });
    return *view;
}

Wub& TreeTest::arrive(const std::string& id, const std::string& typeId, const std::string& seriesId,
                      const std::string& typeFolder) {
    DbTable dedu(db::DEDU::TABLE, "");
    DbTable type(db::WUBTYPES::TABLE, "");
    DbTable series(db::SERIES::TABLE, "");
    // The rows start from cleared values, so only the fields set below carry data.
    for (DbTable* table : {&dedu, &type, &series}) {
        table->clearValues();
    }
    dedu.setField(db::DEDU::ID, id);
    dedu.setField(db::DEDU::FILENAME, id + ".WUB");
    dedu.setField(db::DEDU::TYPEID, typeId);
    type.setField(db::WUBTYPES::TYPEID, typeId);
    type.setField(db::WUBTYPES::TYPENAME, "Name" + typeId);
    type.setField(db::WUBTYPES::DIRNAME, typeFolder);
    type.setField(db::WUBTYPES::SERIESID, seriesId);
    series.setField(db::SERIES::SERIESID, seriesId);
    series.setField(db::SERIES::NAME, "Series " + seriesId);
    // A series is announced only once, and before the character that belongs to it. A second
    // arrival in the same series skips this step.
    if (wubker().findSeriesById(seriesId) == nullptr) {
        AddNewSeriesDataEv announce(series, 0);
        root->execEvent(announce);
    }
    AllocWUBEv alloc(dedu, type, series, 1);
    root->execEvent(alloc);
    Wub* made = wubker().findWubById(id);
    EXPECT_NE(made, nullptr) << id;
    return *made;
}

std::vector<std::string> TreeTest::sentNames() const {
    std::vector<std::string> names;
    for (const Sent& entry : notes->sent) {
        names.push_back(entry.event);
    }
    return names;
}

} // namespace tree_test
