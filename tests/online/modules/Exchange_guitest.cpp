// The exchange module over a fake page window: the start page, picks and double-clicks from the
// tree on the market's pages, the deal the page reports, the store and message links, and the
// custody report with what it does to the collection, in order.

#include "ModuleFixture.h"

#include "online/modules/exchange/Exchange.h"
#include "online/modules/exchange/ExchangeWnd.h"

#include "core/catalogue/Wub.h"
#include "core/catalogue/Wubker.h"
#include "core/events/CatalogueEvents.h"
#include "core/events/HubEvents.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "core/settings/UrlCoder.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using module_test::ModuleFixture;
using platform::web::NavigationDecision;

namespace {

const std::string home = module_test::site;
const std::vector<std::string> catalogueEvents = {"DownloadDeduEv", "RemoveWubfromTreeEv", "SetWubLocationEv",
                                                  "ChangeWUBIdEv"};

// An exchange module opened on the demo's local start page; it records its button switches.
struct OpenExchange {
    explicit OpenExchange(ModuleFixture& f, const std::string& page = "LocalSite\\Exchange.htm")
        : fixture(f), module(f.context(), f.pages()) {
        module.attachTo(*f.frame, [this](const std::string& name, bool show) {
            shown[name] = show;
            switches.push_back(name + (show ? "+" : "-"));
        });
        module.createClient("Main", IniFile(f.settingsFile("[MAIN_PAGE]\nPage=" + page + "\n")), false);
        f.root->setActiveModule(&module);
    }
    ~OpenExchange() { fixture.root->setActiveModule(nullptr); }

    Wub& wub(const std::string& id) const {
        Wub* found = fixture.root->wubker()->findWubById(id);
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }
    // The tree's double-click: the activation, then the pick that comes with it.
    void doubleClick(Wub& wub) const {
        ActivateWubEv activate(&wub);
        fixture.root->execEvent(activate);
        pick(wub);
    }
    void pick(Wub& wub) const {
        PickedWubEv picked(&wub);
        fixture.root->execEvent(picked);
    }
    std::size_t requestCount() const { return fixture.page().requests().size(); }
    std::vector<std::string> seenOf(const std::vector<std::string>& kinds) const {
        std::vector<std::string> out;
        for (const std::string& seen : fixture.recorder().seen) {
            const std::string kind = seen.substr(0, seen.find(':'));
            if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) {
                out.push_back(seen);
            }
        }
        return out;
    }

    ModuleFixture& fixture;
    Exchange module;
    std::map<std::string, bool> shown;
    std::vector<std::string> switches;
};

int nn(const ModuleFixture& f) {
    return std::max(0, f.root->wubker()->allocatedCount() - 1);
}

} // namespace

TEST(ExchangeModule, TheStartPageCarriesTheAccountAndTheCollectionSize) {
    const struct {
        std::string language;
        std::string user;
        std::string password;
    } cases[] = {{"English", "kid_1", "pw"}, {"HEBREW", "דנה", "סוד 1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ModuleFixture f(3, {{"User_id", c.user}, {"Password", c.password}, {"Language", c.language}});
        OpenExchange open(f);
        const UrlCoder coder(c.language);
        ASSERT_EQ(f.page().requests().size(), 1u);
        const auto& start = f.page().requests().front();
        EXPECT_EQ(start.address, f.installPath() + "\\LocalSite\\Exchange.htm?u_id=" + coder.encode(c.user) +
                                     "&u_pass=" + coder.encode(c.password) + "&nn=" + std::to_string(nn(f)) +
                                     "&GameVer=1");
        EXPECT_TRUE(start.noHistory);
        EXPECT_FALSE(open.shown.at(Exchange::dealDoneButton));
        EXPECT_FALSE(open.shown.at(Exchange::offerButton));
        EXPECT_EQ(std::count(f.recorder().seen.begin(), f.recorder().seen.end(), "SelectTreeItemEv:0"), 1);
        // A layout change only moves the page.
        open.module.createClient(
            "Main", IniFile(f.settingsFile("[MAIN_PAGE]\nPage=LocalSite\\Exchange.htm\n")), true);
        EXPECT_EQ(f.page().requests().size(), 1u);
    }
}

TEST(ExchangeModule, TheCustodyReportChangesTheCollectionInOrder) {
    // A twelve-character user id: the market's prefix holds its first ten.
    ModuleFixture f(3, {{"User_id", "abcdefghijkl"}, {"Password", "pw"}});
    OpenExchange open(f);
    const std::string posted = "L-abcdefghij-Bumble-1";
    f.page().playNavigation(home +
                            "/downloadCustody.asp?download=2&deduTodelete=Clover-1+&deduToreturn=B+C+"
                            "&postWub=" +
                            posted + "+&originalForumPage=" + home + "/market.asp");
    EXPECT_EQ(
        open.seenOf(catalogueEvents),
        (std::vector<std::string> {"DownloadDeduEv:1", "RemoveWubfromTreeEv:Clover-1", "SetWubLocationEv:c:B",
                                   "SetWubLocationEv:c:C", "ChangeWUBIdEv:Bumble-1:" + posted,
                                   "SetWubLocationEv:s:" + posted}));
    DbTable dedu(db::DEDU::TABLE, f.installPath());
    EXPECT_FALSE(dedu.selectWhere(db::DEDU::ID, "Bumble-1") && dedu.fetchNext());
    ASSERT_TRUE(dedu.selectWhere(db::DEDU::ID, posted) && dedu.fetchNext());
    EXPECT_EQ(dedu.getField(db::DEDU::LOCATION), "s");

    // Back to the market, once the page's notification is over.
    const std::size_t before = open.requestCount();
    f.runPosted();
    ASSERT_EQ(open.requestCount(), before + 1);
    EXPECT_EQ(f.page().requests().back().address,
              home + "/market.asp?updateCustody=yes&u_id=abcdefghijkl&nn=" + std::to_string(nn(f)) +
                  "&GameVer=1");
}

TEST(ExchangeModule, OnlyTheSitesCustodyReportIsHeard) {
    const struct {
        std::string url;
        std::vector<std::string> events;
        bool backToForum;
    } cases[] = {
        // Another site can never take the user's characters.
        {"http://elsewhere.example/"
         "downloadCustody.asp?download=1&deduTodelete=Bumble-1+&deduToreturn=&postWub="
         "&originalForumPage=http://elsewhere.example/f.asp",
         {},
         false},
        {"http://127.0.0.1:8124/downloadCustody.asp?download=0&deduTodelete=Bumble-1+&deduToreturn=&postWub="
         "&originalForumPage=" +
             home + "/market.asp",
         {},
         false},
        // A count of 0 downloads nothing; "%20" separates ids like "+"; a missing forum page
        // ends the report where it is.
        {home + "/downloadCustody.asp?download=0&deduTodelete=&deduToreturn=B%20C%20&postWub=",
         {"SetWubLocationEv:c:B", "SetWubLocationEv:c:C"},
         false},
        // A list ends at the next key even when one is missing; a posted id without this user's
        // prefix is not renamed but still marked.
        {home +
             "/downloadCustody.asp?download=1&deduTodelete=A+&postWub=L-someoneels-Bumble-1+"
             "&originalForumPage=" +
             home + "/market.asp",
         {"DownloadDeduEv:1", "RemoveWubfromTreeEv:A", "SetWubLocationEv:s:L-someoneels-Bumble-1"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        ModuleFixture f(3, {{"User_id", "alice"}, {"Password", "pw"}});
        OpenExchange open(f);
        const std::size_t before = open.requestCount();
        f.page().playNavigation(c.url);
        f.runPosted();
        EXPECT_EQ(open.seenOf(catalogueEvents), c.events);
        EXPECT_EQ(open.requestCount(), before + (c.backToForum ? 1 : 0));
        DbTable dedu(db::DEDU::TABLE, f.installPath());
        EXPECT_TRUE(dedu.selectWhere(db::DEDU::ID, "Bumble-1") && dedu.fetchNext());
    }
}

TEST(ExchangeModule, PicksAndDoubleClicksOnTheMarket) {
    ModuleFixture f(3, {{"User_id", "alice"}, {"Password", "p w"}});
    OpenExchange open(f);
    Wub& collected = open.wub("Bumble-1");
    Wub& offered = open.wub("Clover-1");
    offered.setLocation("s");

    // Before the market has loaded, picks do nothing.
    open.pick(collected);
    EXPECT_FALSE(open.shown.at(Exchange::offerButton));
    f.page().playNavigation(home + "/market.asp?u_id=alice");

    // A character on the market: a double-click does nothing, a pick only hides the offer button.
    const std::size_t before = open.requestCount();
    open.switches.clear();
    open.doubleClick(offered);
    EXPECT_EQ(open.requestCount(), before);
    EXPECT_EQ(open.switches, (std::vector<std::string> {"BUTTON_OFFER-"}));

    // A character of the collection: a pick offers the offer button ...
    open.pick(collected);
    EXPECT_TRUE(open.shown.at(Exchange::offerButton));
    // ... and a double-click posts it; the pick that comes with it only hides the button.
    open.switches.clear();
    open.doubleClick(collected);
    ASSERT_EQ(open.requestCount(), before + 1);
    EXPECT_EQ(f.page().requests().back().address,
              home + "//post.asp?InReplyTo=0&u_id=alice&n_id=Bumble-1&u_pass=p w");
    EXPECT_TRUE(f.page().requests().back().noHistory);
    EXPECT_EQ(std::count(open.switches.begin(), open.switches.end(), "BUTTON_OFFER+"), 0);
    EXPECT_TRUE(f.page().scripts().empty());
    // The posting page is on its way: picks wait for it. The first pick heard after the
    // double-click only hides the button; the one after it is a pick again.
    f.page().playNavigation(home + "/market.asp?u_id=alice");
    open.pick(collected);
    EXPECT_FALSE(open.shown.at(Exchange::offerButton));
    open.pick(collected);
    EXPECT_TRUE(open.shown.at(Exchange::offerButton));

    // The offer button posts the character picked last.
    ButtonPressedEv offer(Exchange::offerButton);
    f.root->execEvent(offer);
    EXPECT_EQ(f.page().requests().back().address,
              home + "//post.asp?InReplyTo=0&u_id=alice&n_id=Bumble-1&u_pass=p w");
    // A character that goes on the market hides it.
    SetWubLocationEv toMarket("S", "Bumble-1");
    open.module.execEvent(toMarket);
    EXPECT_FALSE(open.shown.at(Exchange::offerButton));
}

TEST(ExchangeModule, PostingPagesTakeThePicks) {
    const struct {
        bool cd;
        std::string page;
        bool answer;
    } cases[] = {{false, "/post.asp?InReplyTo=0&u_id=alice", false},
                 {true, "/postCD.asp?InReplyTo=0&u_id=alice", false},
                 {false, "/post.asp?InReplyTo=7&u_id=alice", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        ModuleFixture f(3, {{"User_id", "alice"}, {"Password", "pw"}});
        f.root->setCdInstallation(c.cd);
        OpenExchange open(f);
        Wub& collected = open.wub("Bumble-1");
        open.pick(collected);
        open.switches.clear();
        f.page().playNavigation(home + c.page);
        // An answer hides the offer button as it arrives.
        EXPECT_EQ(open.switches,
                  c.answer ? std::vector<std::string> {"BUTTON_OFFER-"} : std::vector<std::string> {});

        open.pick(collected);
        ASSERT_EQ(f.page().scripts().size(), 1u);
        const std::string picture = f.installPath() + "/Bumble/picBumble.gif";
        EXPECT_EQ(f.page().scripts().back(), c.cd ? "setReplyWub('Bumble-1','101','Bumble','" + picture + "')"
                                                  : "setReplyWub('Bumble-1','" + picture + "')");
        EXPECT_FALSE(open.shown.at(Exchange::offerButton));

        // A double-click adds the character to the answer; its pick calls nothing more.
        open.doubleClick(collected);
        ASSERT_EQ(f.page().scripts().size(), 2u);
        EXPECT_EQ(f.page().scripts()[1], "addWubToList()");
    }
}

TEST(ExchangeModule, MessagePagesAndRefusedSignUpsTakeNothing) {
    ModuleFixture f(3, {{"Password", "pw"}});
    OpenExchange open(f);
    Wub& collected = open.wub("Bumble-1");

    // Without an account a double-click asks for one; refused, nothing is posted or added.
    for (const char* page : {"/market.asp?u_id=", "/post.asp?InReplyTo=3&u_id="}) {
        SCOPED_TRACE(page);
        f.page().playNavigation(home + page);
        const std::size_t before = open.requestCount();
        const int signUps = f.recorder().signUps;
        open.doubleClick(collected);
        EXPECT_EQ(f.recorder().signUps, signUps + 1);
        EXPECT_EQ(open.requestCount(), before);
        EXPECT_TRUE(f.page().scripts().empty() || f.page().scripts().back() != "addWubToList()");
    }

    // A message page without an account: the sign-up first, then the page with the new id.
    f.recorder().signUpUser = "neo";
    f.recorder().signUpPassword = "pw";
    EXPECT_EQ(f.page().playNavigation(home + "/messageCD.asp?u_id=&msg=2"), NavigationDecision::cancel);
    f.runPosted();
    EXPECT_EQ(f.page().requests().back().address, home + "/messageCD.asp?u_id=neo&msg=2");

    f.page().playNavigation(home + "/messageCD.asp?u_id=neo&msg=2");
    const std::size_t before = open.requestCount();
    const std::size_t scripts = f.page().scripts().size();
    open.doubleClick(collected);
    EXPECT_EQ(open.requestCount(), before);
    EXPECT_EQ(f.page().scripts().size(), scripts);
}

TEST(ExchangeModule, TheChosenDealIsSentWithTheDealButton) {
    for (const bool cd : {false, true}) {
        SCOPED_TRACE(cd);
        ModuleFixture f(3, {{"User_id", "alice"}, {"Password", "pw"}});
        f.root->setCdInstallation(cd);
        OpenExchange open(f);
        f.page().playNavigation(home + "/market.asp?u_id=alice");
        ASSERT_TRUE(f.page().mainAppExposed());
        ASSERT_TRUE(f.page().playClick("hiddenButton", {{"radioRes", "deal=7&accept=1"}}));
        EXPECT_EQ(open.module.dealState(), "deal=7&accept=1");
        EXPECT_TRUE(open.shown.at(Exchange::dealDoneButton));

        ButtonPressedEv done(Exchange::dealDoneButton);
        f.root->execEvent(done);
        EXPECT_EQ(f.page().requests().back().address,
                  home + "//" + (cd ? "exchangeWubCD.asp" : "exchangeWub.asp") +
                      "?status=market&deal=7&accept=1&u_id=alice&u_pass=pw");
        EXPECT_FALSE(open.shown.at(Exchange::dealDoneButton));
    }
}

TEST(ExchangeModule, TheStoreLinkOpensTheStoreInTheSiteModule) {
    ModuleFixture f(3, {{"User_id", "alice"}, {"Password", "pw"}});
    OpenExchange open(f);
    EXPECT_EQ(f.page().playNavigation(home + "/storeNavigate.htm"), NavigationDecision::cancel);
    // The switch waits for the root's next tick: it takes this page down.
    const auto& seen = f.recorder().seen;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "ButtonPressedEv:BUTTON_SITE"), 0);
    f.root->tick();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[seen.size() - 2], "ButtonPressedEv:BUTTON_SITE");
    EXPECT_EQ(seen.back(), "NavigateToSiteEv:" + home + "//qv_site//store.htm?u_id=alice");
}

TEST(ExchangeModule, TracesNeverHoldThePassword) {
    const testsupport::TempDir work;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(work.path());
    {
        ModuleFixture f(3, {{"User_id", "alice"}, {"Password", "s3cretPw"}});
        openLogs(true);
        OpenExchange open(f);
        f.page().playNavigation(home + "/market.asp?u_id=alice&u_pass=s3cretPw");
        closeLogs();
    }
    std::ifstream trace(work.file("myTraceFile.txt"));
    const std::string text((std::istreambuf_iterator<char>(trace)), {});
    std::filesystem::current_path(previous);
    EXPECT_NE(text.find("ExchangeWnd::OnBeforeNavigate2. Url: "), std::string::npos);
    EXPECT_EQ(text.find("s3cretPw"), std::string::npos);
}
