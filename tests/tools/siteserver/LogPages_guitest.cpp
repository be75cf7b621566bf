// The game log pages on real WebKit, filled the way the hub fills them after the page has loaded:
// the player's status with a line break, many character rows in both argument forms and a text
// row; every page fits its skin's page area with the rows in their own box, shows the row
// pictures the site answers, tells of a download only when asked, and hands the store link to the
// hub through the hidden store button.

#include "ScriptedPage.h"
#include "SeededSite.h"

#include "platform/web/PageWindow.h"

#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <memory>

using namespace platform::web;
using testsupport::SeededSite;
using testsupport::waitUntilPumping;

namespace {

// One page window of the given size on the site.
class LogPage : public testsupport::ScriptedPage {
public:
    LogPage(int width, int height)
        : ScriptedPage(wxSize(width + 40, height + 40), wxSize(width, height), {"hiddenStoreButton"}) {
        frame().SetClientSize(width, height);
        frame().Show();
    }
};

TEST(LogPages, RowsFillInAndEveryPageFitsItsSkinsArea) {
    SeededSite site {{"alice", "pw"}};
    struct Case {
        const char* page;
        int width;
        int height;
        bool download;
    };
    const Case cases[] = {
        {"/gameLog600_800.HTM", 700, 450, false},   {"/gameLog.HTM?download=yes", 900, 560, true},
        {"/gameLog1152_864.HTM", 1000, 650, false}, {"/h_gameLog600_800.HTM?download=yes", 700, 450, true},
        {"/h_gameLog.HTM", 900, 560, false},        {"/h_gameLog1152_864.HTM", 1000, 650, false},
    };
    constexpr int characterRows = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        LogPage log(c.width, c.height);
        ASSERT_TRUE(log.open(site.address() + c.page));
        EXPECT_EQ(log.evaluate("document.getElementById('emptyNote').hidden"), "false");

        // As the hub sends them: the status, then the rows from the newest.
        log.page->runScript("setPlayerStatusRow( 'Great game, alice!\\nYou won 6 friends and lost 6.' )");
        for (int i = 0; i < characterRows; ++i) {
            log.page->runScript(i % 2 ? "setNewTableRow('Bumble','You lost...\\nBumble went home.',"
                                        "'Bumble/PicBumble.gif','#FFAAAA')"
                                      : "setNewTableRow('Mossy','You won!','Mossy/PicMossy.gif','#FFFFFF')");
        }
        log.page->runScript("setNewTableRow('ניצחת!','Clover','Clover/PicClover.gif')");
        log.page->runScript("setNewTableRow('Nobody','You won!','Nobody/PicNobody.gif','#FFFFFF')");
        log.page->runScript("setNewLogDisplayRow('Level 2 is open now!')");

        EXPECT_EQ(log.evaluate("document.getElementById('playerStatus').children.length"), "2");
        EXPECT_EQ(log.evaluate("document.querySelectorAll('#logRows .row').length"),
                  std::to_string(characterRows + 3));
        EXPECT_EQ(log.evaluate("document.querySelectorAll('#logRows .row.lost').length"),
                  std::to_string(characterRows / 2));
        EXPECT_EQ(log.evaluate("document.querySelectorAll('#logRows .row.won').length"),
                  std::to_string(characterRows / 2 + 1));
        EXPECT_EQ(log.evaluate("document.getElementById('emptyNote').hidden"), "true");
        // The three-argument form: status first.
        const std::string hebrewRow =
            "document.querySelectorAll('#logRows .row')[" + std::to_string(characterRows) + "]";
        EXPECT_EQ(log.evaluate(hebrewRow + ".querySelector('.name').textContent"), "Clover");
        EXPECT_EQ(log.evaluate(hebrewRow + ".querySelector('.what').textContent"), "ניצחת!");
        EXPECT_EQ(log.evaluate("document.querySelector('#logRows .row.lost .what').children.length"), "2");
        EXPECT_EQ(log.evaluate("document.getElementById('downloadNote').hidden"),
                  c.download ? "false" : "true");

        // The site's pictures load; a picture it lacks becomes a bubble.
        EXPECT_TRUE(waitUntilPumping([&log] {
            return log.evaluate("Array.prototype.every.call(document.querySelectorAll('#logRows img'), "
                                "function (i) { return i.complete && i.naturalWidth > 0; }) && "
                                "document.querySelectorAll('#logRows .bubble').length === 1") == "true";
        }));
        EXPECT_EQ(log.evaluate("document.querySelectorAll('#logRows img').length"),
                  std::to_string(characterRows + 1));

        // No scroll bars: the rows scroll inside their own box.
        const std::string fit = log.evaluate(
            "document.documentElement.scrollWidth + 'x' + document.documentElement.scrollHeight + "
            "' in ' + window.innerWidth + 'x' + window.innerHeight");
        int width = 0, height = 0, viewWidth = 0, viewHeight = 0;
        ASSERT_EQ(std::sscanf(fit.c_str(), "%dx%d in %dx%d", &width, &height, &viewWidth, &viewHeight), 4)
            << fit;
        EXPECT_EQ(viewWidth, c.width);
        EXPECT_EQ(viewHeight, c.height);
        EXPECT_LE(width, viewWidth) << fit;
        EXPECT_LE(height, viewHeight) << fit;
        EXPECT_EQ(
            log.evaluate("(function () { var r = document.getElementById('logRows').getBoundingClientRect();"
                         " return r.bottom <= window.innerHeight && r.height > 60; })()"),
            "true");

        // The store button hands the store's path to the hub.
        log.page->runScript("document.querySelector('.choices .button').click()");
        ASSERT_TRUE(waitUntilPumping([&log] { return !log.clicked.empty(); }));
        EXPECT_EQ(log.clicked, "hiddenStoreButton");
        EXPECT_EQ(log.clickInputs["storeLink"], "qv_site/store.htm");
    }
}

} // namespace
