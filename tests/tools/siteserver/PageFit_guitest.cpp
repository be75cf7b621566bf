// The site's and the factory's pages as the hub shows them, on real WebKit in a page area of the
// demo skin's size (the Site and Factory client rectangles at 800 × 600, less the border): every
// page fits without scrolling, in English and in Hebrew, with the hall of fame full and the
// factory's messages sent to mainApp; the exchange's pages with a market fuller than they show;
// and the pages the arena's lobby passes through (its own page area is larger).

#include "SiteServerFixture.h"

#include "tools/siteserver/SiteState.h"

#include "platform/web/PageWindow.h"

#include "support/TempDir.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <memory>

using namespace platform::web;
using testsupport::waitUntilPumping;

namespace {

// The page area the hub gives the site and the factory in its 800 × 600 skin.
constexpr int pageWidth = 460;
constexpr int pageHeight = 290;
constexpr const char* today = "2027-03-14";
const std::string fitPrefix = "fit:";

// A state with a full hall of fame, and alice past her starter pack and today's character, so that
// the "already" pages show.
const std::filesystem::path& seeded(const testsupport::TempDir& work) {
    siteserver::SiteState state;
    for (const char* id : {"alice", "bartholomew-the-great", "cleo", "dimitri.k", "esmeralda_99", "finn"}) {
        state.accounts.signUp(id, "pw");
        auto& holdings = state.accounts.find(id)->holdings;
        for (int i = 0; i < 12; ++i) {
            holdings.collection["S0000" + std::to_string(100 + i) + id] = {"101", "owned"};
        }
    }
    auto& alice = state.accounts.find("alice")->holdings;
    alice.starterPackGranted = true;
    alice.lastDailyDate = today;
    // More offers than the market shows, alice's with long proposals, and letters.
    auto& market = state.market;
    market.traders = {"bartholomew-the-great"};
    const char* types[] = {"101", "202", "303", "904", "WBTQWL", "305", "203"};
    for (int i = 0; i < 7; ++i) {
        market.addOffer(i % 2 ? "bartholomew-the-great" : "esmeralda_99", "T-" + std::to_string(i), types[i]);
    }
    for (int i = 0; i < 3; ++i) {
        auto& offer = market.addOffer("alice", "L-alice-1-" + std::to_string(i), types[i]);
        market.addReply(offer, "bartholomew-the-great", {"S1", "S2", "S3", "S4", "S5"},
                        {"101", "102", "103", "104", "105"});
        market.addReply(offer, "dimitri.k", {"S6"}, {"301"});
    }
    market.messages = {{"bartholomew-the-great", "Welcome to the Swap Market, everybody!", "Swap kindly."},
                       {"esmeralda_99", "How a swap works", "Pick, double-click, send."},
                       {"finn", "Be a good swapper", "Never tell anyone your password."}};
    state.save(work.path() / "state.json");
    testsupport::writeFile(work.path() / "today.txt", std::string(today) + "\n");
    return work.path();
}

TEST(PageFit, EverySitePageFitsTheHubsPageArea) {
    testsupport::TempDir work;
    testsupport::SiteServerProcess server(seeded(work), std::nullopt,
                                          {"--clock", (work.path() / "today.txt").string()});
    const std::string site = "http://127.0.0.1:" + std::to_string(server.port());

    auto* frame =
        new wxFrame(nullptr, wxID_ANY, "pages", wxPoint(0, 0), wxSize(pageWidth + 40, pageHeight + 40));
    std::unique_ptr<PageWindow> page =
        createPageWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(pageWidth, pageHeight), "page");
    // A frame's only child fills its client area: that area is the page's.
    frame->SetClientSize(pageWidth, pageHeight);
    frame->Show();
    std::vector<std::string> loaded, messages;
    auto events = std::make_shared<PageEvents>();
    events->documentComplete = [&loaded](const std::string& url) { loaded.push_back(url); };
    events->mainAppCall = [&messages](const std::string&, const std::string& argument) {
        messages.push_back(argument);
    };
    page->setEvents(events);
    page->exposeMainApp(true);

    struct Case {
        const char* target;
        // The factory's pages hand a message to mainApp when they load.
        bool message;
    };
    const Case cases[] = {
        {"/index.asp?u_id=bartholomew-the-great&password=pw", false},
        {"/games.asp", false},
        {"/news.asp", false},
        {"/hof.asp", false},
        {"/ugforum.asp", false},
        {"/qv_site/store.htm?u_id=alice", false},
        {"/qv_site/store.htm?page=3", false},
        {"/ThankYou.htm", false},
        {"/buy.asp?type=101&u_id=alice", false},
        {"/buy.asp?type=NONE&u_id=alice&password=pw", false},
        {"/factory.asp?u_id=bartholomew-the-great&password=pw?u_id=bartholomew-the-great&starterPack=yes",
         true},
        {"/h_factory.asp?u_id=bartholomew-the-great&password=pw?u_id=bartholomew-the-great&starterPack=yes",
         true},
        {"/ORDERSTARTER.ASP?u_id=alice&password=pw", false},
        {"/h_orderStarter.asp?u_id=alice&password=pw", false},
        {"/GETDAILYWUB.ASP?u_id=alice&password=pw", false},
        {"/h_getDailyWub.asp?u_id=alice&password=pw", false},
        {"/getDailyWub.asp?u_id=alice&password=wrong", false},
        {"/factoryDone.asp?SUCCEED=YES", true},
        {"/h_factoryDone.asp?SUCCEED=YES", true},
        {"/market.asp?u_id=alice&u_pass=pw", false},
        {"/h_market.asp?u_id=alice&u_pass=pw", false},
        {"/market.asp?u_id=finn&u_pass=pw", false},
        {"/market.asp", false},
        {"/post.asp?InReplyTo=0&u_id=alice&n_id=L-alice-1-77&u_pass=pw", false},
        {"/h_postCD.asp?InReplyTo=0&u_id=alice&n_id=L-alice-1-77&typeId=WBTQWL&nn=3&GameVer=1&u_pass=pw",
         false},
        {"/post.asp?InReplyTo=2&u_id=alice&u_pass=pw", false},
        {"/h_post.asp?InReplyTo=2&u_id=alice&u_pass=pw", false},
        {"/post.asp?InReplyTo=999&u_id=alice&u_pass=pw", false},
        {"/messageCD.asp?u_id=alice&msg=1", false},
        {"/h_messageCD.asp?u_id=alice&msg=9", false},
        {"/withdraw.asp?offer=1&u_id=alice&u_pass=pw", false},
        {"/postDone.asp?offer=T-1&u_id=nobody", false},
        {"/downloadCustody.asp?download=1&deduTodelete=&deduToreturn=&postWub=&originalForumPage=x", false},
        {"/h_downloadCustody.asp?download=1&deduTodelete=&deduToreturn=&postWub=&originalForumPage=x", false},
        {"/loadGame.htm?serverWubList=101*Bumble*P-1*Bumble+", false},
        {"/system.asp?u_id=alice&ping=1", false},
        {"/h_system.asp?u_id=alice&ping=1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        loaded.clear();
        messages.clear();
        page->navigate(site + c.target, false);
        ASSERT_TRUE(waitUntilPumping([&loaded] { return !loaded.empty(); }));
        page->runScript(
            "mainApp.SetMessage('" + fitPrefix +
            "' + document.documentElement.scrollWidth + 'x' + document.documentElement.scrollHeight"
            " + ' in ' + window.innerWidth + 'x' + window.innerHeight)");
        ASSERT_TRUE(waitUntilPumping([&messages] {
            for (const std::string& message : messages) {
                if (message.rfind(fitPrefix, 0) == 0) {
                    return true;
                }
            }
            return false;
        }));
        std::string fit;
        bool pageMessage = false;
        for (const std::string& message : messages) {
            if (message.rfind(fitPrefix, 0) == 0) {
                fit = message.substr(fitPrefix.size());
            } else {
                pageMessage = true;
            }
        }
        int width = 0, height = 0, viewWidth = 0, viewHeight = 0;
        ASSERT_EQ(std::sscanf(fit.c_str(), "%dx%d in %dx%d", &width, &height, &viewWidth, &viewHeight), 4)
            << fit;
        EXPECT_EQ(viewWidth, pageWidth);
        EXPECT_EQ(viewHeight, pageHeight);
        EXPECT_LE(width, viewWidth) << fit;
        EXPECT_LE(height, viewHeight) << fit;
        EXPECT_EQ(pageMessage, c.message);
    }
    page.reset();
    frame->Destroy();
    testsupport::pumpEvents();
}

} // namespace
