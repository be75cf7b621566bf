// The arena lobby's and game log's pages of the built demo installation in WebKit, called as the
// hub calls them: what the functions are given shows on the page with the pictures the hub names,
// the visible arrows and store link click the hidden buttons, and each lobby page fits its skin's
// page area.

#include "tests/tools/DemoRows.h"

#include "tools/content/DemoSkin.h"

#include "core/settings/IniFile.h"
#include "core/tables/TableNames.h"
#include "platform/web/PageWindow.h"

#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace platform::web;
using testsupport::waitUntilPumping;

namespace {

// Drives real pages in one window that the tests share and checks what they render. A test loads a
// page with load(), calls its functions through runScript and reads values back through probe(),
// which uses a click of the hidden store button as its answer channel. Results that depend on
// loading pictures or on layout are polled with becomes() or waitUntilPumping, while plain text is
// read once, since a probe answers after the scripts before it. A page must therefore be loaded
// and contain that button before anything is probed.
const std::string demoDir = fs::path(DEDU_DEMO_DIR).lexically_normal().string();

// The window is static and outlives the tests; the load counter and the click list belong to the
// fixture object, which GoogleTest creates anew for each test, so they start at zero and empty.
class ArenaPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        frame = new wxFrame(nullptr, wxID_ANY, "arena pages", wxPoint(0, 0), wxSize(800, 600));
        page = createPageWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(480, 304), "page");
        frame->Show();
    }
    // The page goes before the frame that is its parent. wxWidgets puts off deleting a destroyed
    // top-level window until events are handled, hence the pumping at the end.
    static void TearDownTestSuite() {
        page.reset();
        frame->Destroy();
        testsupport::pumpEvents();
    }
    void SetUp() override {
        // A null page fails here with its reason, and a fatal failure in SetUp keeps the test's
        // body from running and using it.
        ASSERT_NE(page, nullptr) << pageWindowsUnavailable();
        // The handlers capture this fixture object, so every test installs its own set on the
        // shared page.
        events = std::make_shared<PageEvents>();
        events->documentComplete = [this](const std::string&) { ++loaded; };
        events->elementClicked = [this](const std::string& element, const HiddenInputs& inputs) {
            clicks.emplace_back(element, inputs);
        };
        page->setEvents(events);
        page->bindElements({"hiddenLevelUpButton", "hiddenLevelDownButton", "hiddenStoreButton"});
    }

    // Remembers the counter before navigating, so a page loaded earlier in the same test is not
    // taken for this one: after one load it waits for the count to reach 2. Returns false if the
    // wait gives up.
    bool load(const std::string& name, int width = 480, int height = 304) {
        page->window()->SetSize(width, height);
        const int before = loaded;
        page->navigate(demoDir + "/" + name, true);
        return waitUntilPumping([&] { return loaded > before; });
    }

    // The value of a script expression, carried out by a click of the page's hidden store button
    // with a hidden input the test adds; the click also shows that the statements before it ran.
    std::string probe(const std::string& expression) {
        const std::size_t before = clicks.size();
        // The expression is pasted in as it stands, so it must be a single JavaScript expression;
        // String() turns a comparison into "true" or "false". If it throws, the click never
        // happens and the caller gets "<no answer>". The input is created once per page and reused
        // by later probes.
        page->runScript("(function () { var input = document.getElementById('testProbe');"
                        " if (!input) { input = document.createElement('input'); input.type = 'hidden';"
                        " input.id = 'testProbe'; document.body.appendChild(input); }"
                        " input.value = String(" +
                        expression + "); document.getElementById('hiddenStoreButton').click(); })()");
        if (!waitUntilPumping([&] { return clicks.size() > before; })) {
            return "<no answer>";
        }
        // A copy, because the next line removes the entry it comes from.
        const HiddenInputs inputs = clicks.back().second;
        // Removes every click recorded since the probe began, so probing leaves a test's own count
        // as it was. A test has to wait for the clicks it expects before it probes, or they are
        // dropped too.
        clicks.resize(before);
        const auto it = inputs.find("testProbe");
        return it == inputs.end() ? "<no probe>" : it->second;
    }

    // Waits until the expression is true, asking again while the page loads its pictures.
    bool becomes(const std::string& expression) {
        // Only a real boolean passes: an expression worth 1 answers "1", not "true".
        return waitUntilPumping([&] { return probe(expression) == "true"; });
    }

    // innerText follows the layout, so a label and the value in the block below it read as
    // "Shield\n0", and text that is not rendered is left out.
    std::string text() { return probe("document.body.innerText"); }

    // The file names of the pictures the page shows, in document order.
    std::string shownPictures(const std::string& selector = "img") {
        // A picture that failed to load is also complete, but has a natural width of 0, so both
        // are asked. The last part of the address is decoded to compare with names on disk:
        // ".../LvlImages/lvlImg_3.jpg" gives "lvlImg_3.jpg". The selector stands in single quotes
        // and must contain none.
        return probe("Array.prototype.filter.call(document.querySelectorAll('" + selector +
                     "'), function (i) { return i.complete && i.naturalWidth > 0 &&"
                     " getComputedStyle(i).visibility !== 'hidden'; }).map(function (i) {"
                     " return decodeURIComponent(i.src.split('/').pop()); }).join(' ')");
    }

    static inline wxFrame* frame = nullptr;
    static inline std::unique_ptr<PageWindow> page;
    std::shared_ptr<PageEvents> events;
    int loaded {0};
    std::vector<std::pair<std::string, HiddenInputs>> clicks;
};

// The folders of the collection's types, in table order.
std::vector<std::string> typeFolders() {
    std::vector<std::string> folders;
    for (const auto& type : demotest::rowsOf(demoDir, db::WUBTYPES::TABLE)) {
        folders.push_back(type.at(db::WUBTYPES::DIRNAME));
    }
    return folders;
}

TEST_F(ArenaPagesTest, EachLobbyPageLooksCompleteAndFitsItsSkinsPageArea) {
    for (const DemoSkin::Layout& layout : DemoSkin::layouts) {
        SCOPED_TRACE(layout.gamePage);
        const IniFile ini(demoDir + "/Skin/" + layout.folder + "/WubNovaWar/WubNovaWar.ini");
        int left = 0, top = 0, width = 0, height = 0;
        // The spaces in the format match any white space or none, so "10,20,300,200" and "10, 20,
        // 300, 200" both parse. A missing key reads as empty text and fails the count of 4.
        ASSERT_EQ(std::sscanf(ini.readString("CLIENTINFO", "Main_CORD", "").c_str(), "%d , %d , %d , %d",
                              &left, &top, &width, &height),
                  4);
        ASSERT_TRUE(load(layout.gamePage, width, height));
        // Waits until the page itself sees the area's width, so that the measuring below is done
        // at that size.
        ASSERT_TRUE(becomes("innerWidth === " + std::to_string(width)));
        // It fits without scrolling, and is zoomed to fill most of the area's height.
        EXPECT_TRUE(becomes("document.documentElement.scrollWidth <= innerWidth &&"
                            " document.documentElement.scrollHeight <= innerHeight &&"
                            " document.documentElement.getBoundingClientRect().height >= 0.8 * innerHeight"))
            << probe("document.documentElement.scrollWidth + ' x ' + document.documentElement.scrollHeight + "
                     "' ' +"
                     " document.documentElement.getBoundingClientRect().height");

        // Before the hub says anything: the help line, empty slots, sums of 0, level 1's picture.
        const std::string shown = text();
        for (const char* part : {"Pick a Dedu in the tree", "Add", "up to five", "Start!", "Shield\n0",
                                 "Time\n0", "Weapon power\n0.00", "Store"}) {
            EXPECT_NE(shown.find(part), std::string::npos) << part << " in\n" << shown;
        }
        // Lets the pictures settle, because the next check reads them only once. The length is
        // asked as well, since every() is true for an empty list. Missing files count as complete
        // here, but shownPictures leaves them out.
        EXPECT_TRUE(becomes("document.images.length > 0 && Array.prototype.every.call(document.images,"
                            " function (i) { return i.complete; })"));
        EXPECT_EQ(shownPictures(), "disabled_back_button.jpg lvlImg_1.jpg disabled_forward_button.jpg");
    }
}

TEST_F(ArenaPagesTest, TheLobbyShowsThePickedDeduInTheirSlotsAndTheSums) {
    const auto folders = typeFolders();
    ASSERT_GE(folders.size(), 2u);
    const auto picture = [&](const std::string& folder) {
        return demoDir + "/" + folder + "/pic" + folder + ".gif";
    };
    ASSERT_TRUE(load("gamePage600x800.html"));

    // A pick shows in the current slot until the next pick replaces it or the Dedu is added.
    page->runScript("setNewWubImage('" + picture(folders[0]) + "')");
    page->runScript("setNewWubImage('" + picture(folders[1]) + "')");
    // Counts slots that were given a picture, loaded or not: two would mean that the second pick
    // took a slot of its own.
    EXPECT_TRUE(becomes("document.querySelectorAll('.slot img[src]').length === 1"));
    ASSERT_TRUE(waitUntilPumping([&] { return shownPictures(".slot img") == "pic" + folders[1] + ".gif"; }))
        << shownPictures(".slot img");
    // Moves on to the next slot, so the second type's picture stays first and the following pick
    // comes after it.
    page->runScript("changeImageNumber()");
    page->runScript("setNewWubImage('" + picture(folders[0]) + "')");
    const std::string both = "pic" + folders[1] + ".gif pic" + folders[0] + ".gif";
    EXPECT_TRUE(waitUntilPumping([&] { return shownPictures(".slot img") == both; }))
        << shownPictures(".slot img");

    page->runScript("setWubShieldValue('120')");
    page->runScript("setWubTimeValue('75')");
    page->runScript("setWubWeaponValue('1.50')");
    const std::string shown = text();
    for (const char* part : {"Shield\n120", "Time\n75", "Weapon power\n1.50"}) {
        EXPECT_NE(shown.find(part), std::string::npos) << part << " in\n" << shown;
    }
}

TEST_F(ArenaPagesTest, TheLevelBrowserShowsTheLevelAndItsArrowsClickTheHiddenButtonsWhenEnabled) {
    ASSERT_TRUE(load("gamePage600x800.html"));
    const std::string data = demoDir + "/WUBNovaWar/";
    page->runScript("setLevelStartImage('" + data + "LvlImages/lvlImg_3.jpg')");
    page->runScript("setLevelNumberDisplayRow('3')");
    page->runScript("setLevelLogDisplayRow('Rainbow Gates,Rescue Run')");
    page->runScript("disableBtn('lvlUp')");
    // swapBtnImg is told only the picture's path, not the arrow. The check below expects each
    // picture in its own arrow's place, in the order back, level, forward.
    page->runScript("swapBtnImg('" + data + "GamePage/disabled_forward_button.jpg')");
    page->runScript("enableBtn('lvlDown')");
    page->runScript("swapBtnImg('" + data + "GamePage/enabled_back_button.jpg')");
    EXPECT_TRUE(waitUntilPumping([&] {
        return shownPictures() == "enabled_back_button.jpg lvlImg_3.jpg disabled_forward_button.jpg";
    })) << shownPictures();
    const std::string shown = text();
    EXPECT_NE(shown.find("Level 3"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Rainbow Gates,Rescue Run"), std::string::npos) << shown;

    // The disabled arrow is clicked first, so a click it passed on would be recorded ahead of the
    // back arrow's.
    page->runScript("document.getElementById('lvlUp').click()");
    page->runScript("document.getElementById('lvlDown').click()");
    ASSERT_TRUE(waitUntilPumping([&] { return !clicks.empty(); }));
    probe("0"); // every click before it has arrived
    ASSERT_EQ(clicks.size(), 1u) << "the greyed forward arrow does nothing";
    EXPECT_EQ(clicks[0].first, "hiddenLevelDownButton");

    page->runScript("enableBtn('lvlUp')");
    page->runScript("document.getElementById('lvlUp').click()");
    page->runScript("document.getElementById('storeButton').click()");
    // Three are the back click from before, then the forward arrow's and the store link's, in that
    // order.
    ASSERT_TRUE(waitUntilPumping([&] { return clicks.size() == 3; }));
    EXPECT_EQ(clicks[1].first, "hiddenLevelUpButton");
    EXPECT_EQ(clicks[2].first, "hiddenStoreButton");
    // Looks up this one input rather than comparing them all, since the probe's own input may be
    // among them.
    EXPECT_EQ(clicks[2].second.at("storeLink"), "qv_site/store.htm");
}

// The rows of the log, one text per row, cells joined by "|".
std::string rowsExpression() {
    // A cell that holds just a picture has empty text, so a player's row starts with "|", as in
    // "|Pip|You won!".
    return "Array.prototype.map.call(document.querySelectorAll('tbody tr'), function (r) {"
           " return Array.prototype.map.call(r.cells, function (c) { return c.textContent; }).join('|'); })"
           ".join('\\n')";
}

// How many lines the text of the element takes on the page: the different tops of its pieces.
std::string linesOf(const std::string& element) {
    // The element is a JavaScript expression, not an id. A range gives a rectangle for each piece
    // of text on each line; rounding the tops puts pieces of one line together: 100.2, 100.4 and
    // 118 make 2 lines. Pieces without width are skipped.
    return "(function () { var range = document.createRange(); range.selectNodeContents(" + element +
           "); var tops = {}; Array.prototype.forEach.call(range.getClientRects(), function (r) {"
           " if (r.width > 0) { tops[Math.round(r.top)] = true; } }); return Object.keys(tops).length; })()";
}

TEST_F(ArenaPagesTest, TheGameLogReadsInTheOrderOfTheGameWithLostRowsInPink) {
    const auto folders = typeFolders();
    ASSERT_GE(folders.size(), 2u);
    ASSERT_TRUE(load("gameLog600_800.HTM"));
    page->runScript("setPlayerStatusRow( 'You reach level 2. Good job!' )");
    // The hub hands the rows over last first.
    page->runScript("setNewLogDisplayRow('No worries,\\nyou keep all your Dedu')");
    // Each new row has to go on top for the log to read forwards: the message, Kiwi and Pip are
    // handed over, and Pip, Kiwi and the message are shown. The picture's path is relative to the
    // page's folder.
    page->runScript("setNewTableRow('Kiwi','You lost, try again!','" + folders[1] + "/pic" + folders[1] +
                    ".gif','#FFAAAA')");
    page->runScript("setNewTableRow('Pip','You won!','" + folders[0] + "/pic" + folders[0] +
                    ".gif','#FFFFFF')");

    EXPECT_NE(text().find("You reach level 2. Good job!"), std::string::npos) << text();
    EXPECT_EQ(probe(rowsExpression()),
              "|Pip|You won!\n|Kiwi|You lost, try again!\nNo worries,\nyou keep all your Dedu");
    // Two players' rows of three cells come first, so index 6 is the message's single cell.
    EXPECT_EQ(probe(linesOf("document.querySelectorAll('tbody td')[6]")), "2") << "the line break shows";
    EXPECT_EQ(probe("getComputedStyle(document.querySelectorAll('tbody tr')[1]).backgroundColor"),
              "rgb(255, 170, 170)");
    EXPECT_EQ(probe("getComputedStyle(document.querySelectorAll('tbody tr')[0]).backgroundColor"),
              "rgb(255, 255, 255)");
    const std::string pictures = "pic" + folders[0] + ".gif pic" + folders[1] + ".gif";
    EXPECT_TRUE(waitUntilPumping([&] { return shownPictures("tbody img") == pictures; }))
        << shownPictures("tbody img");
}

TEST_F(ArenaPagesTest, TheHebrewGameLogRunsRightToLeftAndTakesTheMixedRowsStatusFirst) {
    ASSERT_TRUE(load("h_gameLog600_800.HTM"));
    EXPECT_EQ(probe("getComputedStyle(document.body).direction"), "rtl");
    // The Hebrew text is UTF-8. It is passed first and the name second, the reverse of the English
    // page's order, yet the name is expected in the cell before it. Cells are read in document
    // order, so the right-to-left direction does not turn the expected text round.
    page->runScript("setNewTableRow('\xD7\xA0\xD7\x99\xD7\xA6\xD7\x97\xD7\xAA!','Kiwi','Kiwi/picKiwi.gif')");
    EXPECT_EQ(probe(rowsExpression()), "|Kiwi|\xD7\xA0\xD7\x99\xD7\xA6\xD7\x97\xD7\xAA!");
    EXPECT_NE(text().find("\xD7\x9C\xD7\x97\xD7\xA0\xD7\x95\xD7\xAA"), std::string::npos) << "the store link";
}

} // namespace
