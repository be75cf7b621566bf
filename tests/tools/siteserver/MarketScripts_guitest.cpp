// The exchange's page scripts on real WebKit, driven the way the hub drives them: picks handed to
// setReplyWub in both argument forms, double-clicks run as addWubToList(), the deal choice read
// from "radioRes" when "hiddenButton" is clicked, and the password a market page keeps for the
// page the hub opens with the user id alone.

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

// Runs after alice has been signed up and before the server reads the state. The order matters to
// the tests: Mia's offer comes first and is the one answered as offer 1, while alice's comes last
// and carries the only reply, so offers().back().replies.back() finds it.
void market(siteserver::SiteState& state) {
    state.accounts.signUp("Mia", "m");
    state.market.traders = {"Mia"};
    state.market.addOffer("Mia", "T-1", "101");
    auto& own = state.market.addOffer("alice", "L-alice-1-A", "102");
    state.market.addReply(own, "Mia", {"S9"}, {"303"});
}

// Each test gets its own server and page window. Members are destroyed in reverse order, so the
// window closes while the server still runs, and the three references must stay below scripted,
// which they point into.
class MarketScripts : public ::testing::Test {
protected:
    MarketScripts() { scripted.frame().Show(); }

    // A failed ASSERT leaves only this helper; the calling test goes on with whatever page is
    // showing.
    void open(const std::string& target) { ASSERT_TRUE(scripted.open(site.address() + target)) << target; }
    std::string evaluate(const std::string& expression) { return scripted.evaluate(expression); }
    // The href property gives the resolved absolute address, so expected values begin with
    // site.address(). The id is placed between single quotes and must not contain one.
    std::string href(const std::string& id) { return evaluate("document.getElementById('" + id + "').href"); }

    SeededSite site {{{"alice", "pw"}}, market};
    // Only elements named here report their clicks, so the deal test depends on "hiddenButton"
    // being in this list.
    testsupport::ScriptedPage scripted {wxSize(500, 330), wxSize(460, 290), {"hiddenButton"}};
    std::unique_ptr<PageWindow>& page = scripted.page;
    std::string& clicked = scripted.clicked;
    HiddenInputs& clickInputs = scripted.clickInputs;
};

TEST_F(MarketScripts, ANewOfferPostsThePickedCharacterInEitherArgumentForm) {
    open("/post.asp?InReplyTo=0&u_id=alice&n_id=S1&u_pass=pw");
    const std::string done = site.address() + "/postDone.asp?offer=";
    // Before any pick the link offers the n_id of the address, with picture and type empty.
    EXPECT_EQ(href("postLink"), done + "S1&pic=&typeId=&u_id=alice&u_pass=pw");
    // The short form passes id and picture path, so typeId stays empty. The space in the id
    // becomes %20, and only the file name of the path reaches the link.
    page->runScript("setReplyWub('L-alice-1-AB C','/home/u/demo/Bumble/picBumble.gif')");
    EXPECT_EQ(href("postLink"), done + "L-alice-1-AB%20C&pic=picBumble.gif&typeId=&u_id=alice&u_pass=pw");
    EXPECT_EQ(evaluate("document.getElementById('pickPicture').src"),
              site.address() + "/typePics/picBumble.gif");
    EXPECT_EQ(evaluate("document.getElementById('pickName').textContent"), "Bumble");
    // The long form is id, type, name, picture. It replaces the earlier pick completely, and
    // addWubToList() on this page leaves a single character in the link.
    page->runScript("setReplyWub('L-alice-1-9','303','Luna','/home/u/demo/Luna/picLuna.gif')");
    page->runScript("addWubToList()");
    EXPECT_EQ(href("postLink"), done + "L-alice-1-9&pic=picLuna.gif&typeId=303&u_id=alice&u_pass=pw");

    // Following the link posts the offer; the market then leads to the report.
    page->navigate(href("postLink"), false);
    // Waits for the address, not for a completed document, because other pages load on the way to
    // the report.
    ASSERT_TRUE(
        waitUntilPumping([this] { return page->currentUrl().find("downloadCustody") != std::string::npos; }));
    EXPECT_EQ(page->currentUrl(), site.address() +
                                      "/downloadCustody.asp?download=0&deduTodelete=&deduToreturn="
                                      "&postWub=L-alice-1-9+&originalForumPage=" +
                                      site.address() + "/market.asp");
    // A new offer is appended, so back() is the one just posted, read from the server's state
    // file.
    EXPECT_EQ(site.state().market.offers().back().typeId, "303");
}

TEST_F(MarketScripts, AReplyCollectsEachPickOnceAndSendsTheList) {
    open("/post.asp?InReplyTo=1&u_id=alice&u_pass=pw");
    EXPECT_EQ(evaluate("document.getElementById('sendLink').className"), "button pink hidden");
    // Adding without a pick must leave the list empty, or the reply would carry a blank id.
    page->runScript("addWubToList()");
    EXPECT_EQ(evaluate("swap.length"), "0") << "nothing picked yet";
    page->runScript("setReplyWub('S2','104','Pebble','/home/u/demo/Pebble/picPebble.gif')");
    page->runScript("addWubToList()");
    // The same pick added again is dropped: S2 appears once in ids below.
    page->runScript("addWubToList()");
    // A pick without a type still takes its place in types, keeping both lists in step: "104+" and
    // then "+" give "104++" beside "S2+L-alice-1-X+".
    page->runScript("setReplyWub('L-alice-1-X','/home/u/demo/Comet/picComet.gif')");
    page->runScript("document.querySelector('a[href=\"javascript:addWubToList()\"]').click()");
    EXPECT_EQ(evaluate("document.getElementById('sendLink').className"), "button pink");
    EXPECT_EQ(href("sendLink"),
              site.address() + "/replyDone.asp?offer=1&ids=S2+L-alice-1-X+&types=104++&u_id=alice&u_pass=pw");
    EXPECT_EQ(evaluate("document.getElementById('swapList').getElementsByTagName('img').length"), "2");
}

TEST_F(MarketScripts, TheDealChoiceReachesTheHubThroughTheHiddenButton) {
    open("/market.asp?u_id=alice&u_pass=pw");
    // The radio group's name contains the reply's id, so the id is read from the server's state
    // and not assumed.
    const long long reply = site.state().market.offers().back().replies.back().id;
    const std::string radio =
        "document.querySelectorAll('input[name=\"deal" + std::to_string(reply) + "\"]')";
    // The second button declines and the first accepts: for a reply with id 7 they send
    // "deal=7&accept=0" and "deal=7&accept=1".
    page->runScript(radio + "[1].click()");
    ASSERT_TRUE(waitUntilPumping([this] { return !clicked.empty(); }));
    EXPECT_EQ(clicked, "hiddenButton");
    EXPECT_EQ(clickInputs["radioRes"], "deal=" + std::to_string(reply) + "&accept=0");
    // Without this the next wait would end at once on the first click, and the old inputs would be
    // compared.
    clicked.clear();
    page->runScript(radio + "[0].click()");
    ASSERT_TRUE(waitUntilPumping([this] { return !clicked.empty(); }));
    EXPECT_EQ(clickInputs["radioRes"], "deal=" + std::to_string(reply) + "&accept=1");
}

TEST_F(MarketScripts, TheMarketKeepsThePasswordForThePageTheHubOpensWithoutIt) {
    open("/market.asp?u_id=alice&u_pass=pw");
    // This address has no u_pass, yet the reply link below still carries alice's, kept from the
    // page opened just before.
    open("/market.asp?updateCustody=yes&u_id=alice&nn=3&GameVer=1");
    const std::string swap = evaluate("document.querySelector('a[href*=\"InReplyTo=1\"]').href");
    EXPECT_EQ(swap, site.address() + "/post.asp?InReplyTo=1&u_id=alice&u_pass=pw");
    // open() puts the site's address in front, so it is cut off here.
    open(swap.substr(site.address().size()));
    page->runScript("setReplyWub('S2','/home/u/demo/Pebble/picPebble.gif')");
    page->runScript("addWubToList()");
    EXPECT_EQ(href("sendLink"),
              site.address() + "/replyDone.asp?offer=1&ids=S2+&types=+&u_id=alice&u_pass=pw");
    // Another child's page takes nothing of alice's.
    open("/market.asp?u_id=bob");
    // The same window has just shown alice's pages, but bob's link ends at his id, with no u_pass
    // at all.
    EXPECT_EQ(evaluate("document.querySelector('a[href*=\"InReplyTo=1\"]').href"),
              site.address() + "/post.asp?InReplyTo=1&u_id=bob");
}

} // namespace
