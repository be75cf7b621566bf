/*
 * Gives the album tests a private installation to run on: helpers rewrite table rows or settings
 * in a copy of the demo installation, and the fixture builds the root, its event target and the
 * main frame over that copy. Such changes belong in the prepare step, because the constructor
 * loads the catalogue right after copying. Tests then send events through the root, the target
 * handles them and notes their names, and the fixture pumps pending window events before results
 * are read. The destructor takes the windows down before the root they work on.
 */
#include "AlbumFixture.h"

#include "hub/album/WubCard.h"
#include "hub/views/CChildFrame.h"
#include "hub/views/CQuorvanaView.h"
#include "hub/views/ChildFrameHost.h"
#include "hub/views/DemoCopy.h"
#include "hub/views/TestDisplay.h"

#include "core/catalogue/Series.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/Wubker.h"
#include "core/events/Events.h"
#include "core/settings/IniFile.h"
#include "support/WxWait.h"

#include <wx/dialog.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace album_test {

namespace fs = std::filesystem;
using testsupport::waitUntilPumping;

namespace {

// Quotes only switch the quoted state and are dropped, so a comma between them stays in its field:
// "a,b",c gives the two fields a,b and c. An empty line still gives one empty field.
std::vector<std::string> splitRow(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    return fields;
}

} // namespace

namespace {

struct TableText {
    std::vector<std::string> lines;
    bool crlf {false};
};

// Opened in binary so that line ends arrive unchanged: a single CR LF marks the whole table as
// crlf, and the writers then use that ending for each line. Blank lines are dropped, and a file
// that cannot be read gives no lines.
TableText readTable(const fs::path& table) {
    std::ifstream in(table, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    TableText read;
    const std::string text = whole.str();
    read.crlf = text.find("\r\n") != std::string::npos;
    std::istringstream reader(text);
    for (std::string line; std::getline(reader, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            read.lines.push_back(line);
        }
    }
    return read;
}

} // namespace

void keepRows(const fs::path& table, const std::string& column, const std::vector<std::string>& values) {
    const TableText read = readTable(table);
    // The checks come before the table is opened for writing, since opening it with trunc empties
    // it. A failed ASSERT returns from here with the file untouched.
    ASSERT_FALSE(read.lines.empty()) << table;
    const std::vector<std::string> header = splitRow(read.lines.front());
    // A column that is not found gives header.size(), which the next check turns into a failure.
    const auto at =
        static_cast<std::size_t>(std::find(header.begin(), header.end(), column) - header.begin());
    ASSERT_LT(at, header.size()) << column;
    std::ofstream out(table, std::ios::binary | std::ios::trunc);
    const char* end = read.crlf ? "\r\n" : "\n";
    out << read.lines.front() << end;
    for (std::size_t i = 1; i < read.lines.size(); ++i) {
        const std::vector<std::string> fields = splitRow(read.lines[i]);
        // The field count is compared first, so fields[at] stays within the row. A row with
        // another number of fields than the header is dropped.
        if (fields.size() == header.size() &&
            std::find(values.begin(), values.end(), fields[at]) != values.end()) {
            out << read.lines[i] << end;
        }
    }
}

void setTableField(const fs::path& table, const std::string& keyColumn, const std::string& key,
                   const std::string& column, const std::string& value) {
    const TableText read = readTable(table);
    ASSERT_FALSE(read.lines.empty()) << table;
    const std::vector<std::string> header = splitRow(read.lines.front());
    const auto keyAt =
        static_cast<std::size_t>(std::find(header.begin(), header.end(), keyColumn) - header.begin());
    const auto valueAt =
        static_cast<std::size_t>(std::find(header.begin(), header.end(), column) - header.begin());
    ASSERT_LT(keyAt, header.size()) << keyColumn;
    ASSERT_LT(valueAt, header.size()) << column;
    std::ofstream out(table, std::ios::binary | std::ios::trunc);
    const char* end = read.crlf ? "\r\n" : "\n";
    out << read.lines.front() << end;
    for (std::size_t i = 1; i < read.lines.size(); ++i) {
        std::vector<std::string> fields = splitRow(read.lines[i]);
        // Rows that are not changed go back exactly as they were read, including rows whose field
        // count differs from the header's.
        if (fields.size() != header.size() || fields[keyAt] != key) {
            out << read.lines[i] << end;
            continue;
        }
        fields[valueAt] = value;
        for (std::size_t f = 0; f < fields.size(); ++f) {
            // splitRow dropped the quotes, so each field gets them again; without them a comma
            // inside a field would split it at the next read.
            out << (f == 0 ? "" : ",") << '"' << fields[f] << '"';
        }
        out << end;
    }
}

void setIniValue(const fs::path& file, const std::string& section, const std::string& key,
                 const std::string& value) {
    IniFile(file.string()).writeString(section, key, value);
}

// The name is noted after the target has handled the event, so an event raised during the handling
// stands in seen before the one that caused it.
void NotingGui::execEvent(Event& event) {
    GUIEventTarget::execEvent(event);
    seen.emplace_back(event.getName());
    if (const auto* command = dynamic_cast<const WubViewerEv*>(&event)) {
        viewerCommands.push_back(command->command);
    }
}

int NotingGui::count(const std::string& name) const {
    return static_cast<int>(std::count(seen.begin(), seen.end(), name));
}

AlbumTest::AlbumTest(const fs::path& demo, const Prepare& prepare) {
    skinFile = testsupport::copyDemoInstallation(demo, install.path(), profileFolder.profile(), prepare);

    GlobalControlComponents components;
    components.guiEventTarget = [this](GlobalControl& made) {
        // The skin file is asked for through a function, so the target gets the member's value at
        // the time of the call.
        auto target = std::make_unique<NotingGui>(&made, testsupport::testViewerContext(made, frame),
                                                  [this] { return skinFile; });
        gui = target.get();
        target->setPageWindows([](wxWindow*, wxWindowID, const wxPoint&, const wxSize&, const std::string&) {
            return std::make_unique<testsupport::FakePageWindow>();
        });
        // Answers 0 in place of running the dialog, so a test does not stop in a modal loop
        // waiting for a user.
        target->setModalRunner([](wxDialog&) { return 0; });
        target->setReadiness([] { return true; });
        target->setDisplay([] { return nullptr; });
        return target;
    };
    root = std::make_unique<GlobalControl>(nullptr, components);
    LoadDbEv load;
    root->execEvent(load);
    UpdateSeriesEv update;
    root->execEvent(update);

    // The album has to be registered before the frame is made, because the frame starts on a
    // module from this registry.
    Album::registerIn(modules);
    frame = new CMainFrame(ModuleContext::fromRoot(*root), nullptr, &modules);
    frame->Move(0, 0);
    frame->Show();
    waitUntilPumping([this] { return frame->IsShownOnScreen(); });
}

AlbumTest::~AlbumTest() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (dynamic_cast<wxDialog*>(window) != nullptr) {
            window->Destroy();
        }
    }
    frame->Destroy();
    // Destroy only queues a frame. Pumping until it has left wxPendingDelete lets its destructor
    // run while the root still exists.
    waitUntilPumping([this] { return !wxPendingDelete.Member(frame); });
    // The card is made in this installation's folder: the next test makes its own.
    if (WubCard::exists()) {
        WubCard::instance().Destroy();
        waitUntilPumping([] { return !WubCard::exists(); });
    }
    // Done here and not left to the members' own destruction, which would take modules, declared
    // later, before root. From here on gui points to nothing.
    root.reset();
}

Album& AlbumTest::album() {
    auto* module = dynamic_cast<Album*>(frame->activeModule());
    EXPECT_NE(module, nullptr);
    return *module;
}

Wubker& AlbumTest::catalogue() {
    return *root->wubker();
}

Series& AlbumTest::series(int i) {
    return *catalogue().getSeries(i);
}

ChildFrameHost* AlbumTest::host() {
    return gui->viewers().host();
}

// Frames whose view is not a CQuorvanaView are passed over, and without a host the list is empty.
std::vector<Wub*> AlbumTest::openCharacters() {
    std::vector<Wub*> open;
    if (ChildFrameHost* frames = host()) {
        for (CChildFrame* each : frames->frames()) {
            if (auto* view = dynamic_cast<CQuorvanaView*>(each->view())) {
                open.push_back(view->document().character());
            }
        }
    }
    return open;
}

// The event is handled before execEvent returns; the pump then lets window events queued by it
// run, so a test can check the result at once.
void AlbumTest::press(const std::string& button) {
    ButtonPressedEv pressed(button);
    root->execEvent(pressed);
    testsupport::pumpEvents();
}

void AlbumTest::show(Series& shown) {
    OpenSeriesDEDuEv open(&shown);
    root->execEvent(open);
    testsupport::pumpEvents();
}

void AlbumTest::tickAndPump() {
    root->tick();
    testsupport::pumpEvents();
}

fs::path AlbumTest::albumSettings() const {
    return install.path() / skinFolder / "Album" / "Album.ini";
}

} // namespace album_test
