// The character tree built for a generated catalogue of 1,000 characters in 50 series (4 types of
// 5 characters each), against putting the same texts into a plain vector of strings. Needs a
// display (run it under xvfb-run).

#include "BenchRatio.h"

#include "hub/tree/CTreeViewDedu.h"

#include "core/catalogue/Series.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/catalogue/Wubker.h"
#include "core/events/CatalogueEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/tables/TableNames.h"
#include "hub/views/ViewCharacter.h"
#include "platform/TemporaryFolder.h"

#include <wx/app.h>
#include <wx/frame.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// 50 × 4 × 5 gives the 1,000 characters; the check in BM_TreeBuild derives its expected count from
// the same three constants.
constexpr int seriesCount = 50;
constexpr int typesPerSeries = 4;
constexpr int charactersPerType = 5;

// Makes one table row: {"S0", ""} becomes "S0","" and a CRLF. Quotes inside a value are not
// escaped, so values must not contain any.
std::string quoted(const std::vector<std::string>& values) {
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        line += (i ? ",\"" : "\"") + values[i] + "\"";
    }
    return line + "\r\n";
}

// The constructor does all the preparation in a fixed order: write the table files, load them
// through GlobalControl, create the window and view, then collect the texts. It creates windows,
// so wxWidgets must be started first.
struct TreeBench {
    TreeBench() {
        if (!folder.exists() || !profile.exists()) {
            std::abort();
        }
        ::setenv("DEDU_CONFIG_HOME", profile.path().c_str(), 1);
        const std::filesystem::path data = folder.path();
        // The temporary stream closes at the end of this statement, so the schema is complete on
        // disk. Each section lists its columns in the order of that table's header row.
        std::ofstream(data / "schema.ini")
            << "[DEDU]\nCol1=ID Text\nCol2=FILENAME Text\nCol3=TYPEID Text\nCol4=USERCUSTODY Text\n"
               "Col5=LOCATION Text\n\n[SERIES]\nCol1=SERIESID Text\nCol2=NAME Text\nCol3=ATTRFNAME Text\n"
               "Col4=BGIMAGEFNAME Text\nCol5=STARTNUMBER Text\n\n[WUBTYPES]\nCol1=TYPEID Text\n"
               "Col2=TYPENAME Text\nCol3=ATTRFNAME Text\nCol4=DIRNAME Text\nCol5=SERIESID Text\n"
               "Col6=COMPNAYID Text\nCol7=XPOS Text\nCol8=YPOS Text\nCol9=WPOS Text\nCol10=HPOS Text\n"
               "Col11=SHIELDENERGY Text\nCol12=TIMEENERGY Text\nCol13=WEAPONENERGY Text\n\n[POPDATA]\n"
               "Col1=SUBJECT Text\nCol2=POINTEDSITE Text\nCol3=FREQUENCY Text\nCol4=PTIME Text\n"
               "Col5=PDATE Text\nCol6=TALKTEXT Text\nCol7=PWHERE Text\n";
        // A header without rows: the table exists but is empty.
        std::ofstream(data / "POPDATA", std::ios::binary)
            << "SUBJECT,POINTEDSITE,FREQUENCY,PTIME,PDATE,TALKTEXT,PWHERE\r\n";
        // Binary mode keeps the written \r\n as it is on every platform.
        std::ofstream series(data / "SERIES", std::ios::binary);
        std::ofstream types(data / "WUBTYPES", std::ios::binary);
        std::ofstream characters(data / "DEDU", std::ios::binary);
        series << "SERIESID,NAME,ATTRFNAME,BGIMAGEFNAME,STARTNUMBER\r\n";
        types << "TYPEID,TYPENAME,ATTRFNAME,DIRNAME,SERIESID,COMPNAYID,XPOS,YPOS,WPOS,HPOS,SHIELDENERGY,"
                 "TIMEENERGY,WEAPONENERGY\r\n";
        characters << "ID,FILENAME,TYPEID,USERCUSTODY,LOCATION\r\n";
        // The ids nest, which makes them unique and links the tables: character S3T2C4 names type
        // S3T2 in its TYPEID, and that type's row names series S3 in its SERIESID.
        for (int s = 0; s < seriesCount; ++s) {
            const std::string seriesId = "S" + std::to_string(s);
            series << quoted({seriesId, "Series " + std::to_string(s), "", "", ""});
            for (int t = 0; t < typesPerSeries; ++t) {
                const std::string typeId = seriesId + "T" + std::to_string(t);
                // Thirteen values, matching the thirteen header columns; the last three fill
                // SHIELDENERGY, TIMEENERGY and WEAPONENERGY.
                types << quoted({typeId, "Creature " + typeId, "", "Folder" + typeId, seriesId, "", "", "",
                                 "", "", "5", "30", "120"});
                for (int c = 0; c < charactersPerType; ++c) {
                    const std::string id = typeId + "C" + std::to_string(c);
                    // The first character of each type gets location "s" and the other four "c":
                    // 200 against 800 in all.
                    characters << quoted({id, id + ".WUB", typeId, "", c == 0 ? "s" : "c"});
                }
            }
        }
        // The streams stay in scope until the constructor ends, so they are closed here to flush
        // the buffered rows before the load below reads the files.
        series.close();
        types.close();
        characters.close();
        // This changes the working directory of the whole process, not just of this object.
        std::filesystem::current_path(data);
        root = std::make_unique<GlobalControl>(nullptr, GlobalControlComponents {});
        root->setPaths(data.string(), data.string());
        LoadDbEv load;
        root->execEvent(load);
        frame = new wxFrame(nullptr, wxID_ANY, "tree", wxPoint(0, 0), wxSize(240, 400));
        view = new CTreeViewDedu(frame, wxRect(0, 0, 240, 400), root.get());
        frame->Show();
        // Collects a series name, then its type's name once per character, so "Creature S0T0"
        // appears five times. A full load gives 50 × (1 + 20) = 1,050 texts.
        for (int s = 0; s < seriesCount; ++s) {
            Series* each = root->wubker()->getSeries(s);
            texts.push_back(each->getName());
            for (int t = 0; t < root->wubker()->getTypeCount(s); ++t) {
                for (int c = 0; c < root->wubker()->getWubCount(s, t); ++c) {
                    texts.push_back(
                        typeOf(*root->wubker()->getWub(s, t, c))->getField(db::WUBTYPES::TYPENAME));
                }
            }
        }
    }

    // Both folders are declared before root, so members being destroyed in reverse order removes
    // them after it.
    platform::fs::TemporaryFolder folder {(std::filesystem::temp_directory_path() / "dedu-bench-").string()};
    platform::fs::TemporaryFolder profile {(std::filesystem::temp_directory_path() / "dedu-bench-").string()};
    // Owned here; the view receives only the raw pointer.
    std::unique_ptr<GlobalControl> root;
    wxFrame* frame {nullptr};
    CTreeViewDedu* view {nullptr};
    std::vector<std::string> texts;
};

// Built on the first call and shared by both benchmarks. They call it before their loops, so the
// set-up is not timed.
TreeBench& treeBench() {
    static TreeBench instance;
    return instance;
}

void BM_TreeBuild(benchmark::State& state) {
    TreeBench& bench = treeBench();
    // A partly loaded catalogue would time a smaller tree, so any count other than 1,050 skips the
    // benchmark and reports the count found.
    if (bench.texts.size() != seriesCount * (1 + typesPerSeries * charactersPerType)) {
        state.SkipWithError(("the catalogue did not load: " + std::to_string(bench.texts.size())).c_str());
        return;
    }
    for (auto _ : state) {
        // Emptying the tree is inside the timed loop, so the result covers removing the old items
        // as well as adding the new ones.
        bench.view->tree().deleteAllItems();
        bench.view->buildTree();
        benchmark::DoNotOptimize(bench.view->firstWubItem());
    }
}
BENCHMARK(BM_TreeBuild)->Unit(benchmark::kMicrosecond);

void BM_VectorOfStrings(benchmark::State& state) {
    const std::vector<std::string>& texts = treeBench().texts;
    for (auto _ : state) {
        // A new vector each pass, without reserve: its regrowth and the freeing of its strings
        // count towards the time.
        std::vector<std::string> items;
        for (const std::string& text : texts) {
            items.push_back(text);
        }
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_VectorOfStrings)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    ::setenv("GDK_BACKEND", "x11", 1);
    // wxWidgets gets an argument list of its own holding just a program name, which leaves the
    // benchmark options in argv to runWithRatio.
    int wxArgc = 1;
    char name[] = "bench_tree";
    char* wxArgv[] = {name, nullptr};
    // The application object must be set before wxEntryStart, as no wxIMPLEMENT_APP here supplies
    // one.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
        return 1;
    }
    wxInitAllImageHandlers();
    const int result = bench::runWithRatio(argc, argv, "BM_TreeBuild", "BM_VectorOfStrings", "tree/vector");
    // Destroys the GlobalControl while main is still running instead of during static destruction.
    // If a filter ran neither benchmark, this call is the one that builds the fixture.
    treeBench().root.reset();
    return result;
}
