// The site as the hub's site module walks it, against the real server and the demo site data: the
// start page and the account pages answer with links the hub rewrites ("/PUT_PARAMS-<page>") and
// pictures that exist, never a password; only account pages carry an account marker in their
// names; the store queues an order and leads to "ThankYou.htm", from where the download loop
// builds it.

#include "SeededSite.h"

#include "tools/siteserver/SitePath.h"

#include <gtest/gtest.h>

#include <set>

using testsupport::attributeValues;
using testsupport::SeededSite;

namespace {

constexpr const char* password = "Hush-42";
const std::string account = std::string("u_id=alice&password=") + password + "&ssma=" + password;
const std::string linkPrefix = "/PUT_PARAMS-";

bool namesAccountMarker(const std::string& url) {
    const std::string lower = siteserver::lowerAscii(url);
    for (const char* marker : {"store", "news", "hof", "ugforum"}) {
        if (lower.find(marker) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The request the hub makes of a "PUT_PARAMS-" link: the page with the account appended.
std::string rewritten(const std::string& href) {
    const std::string page = href.substr(linkPrefix.size());
    return "/" + page + (page.find('?') == std::string::npos ? "?" : "&") + account;
}

TEST(SitePages, EveryPageLinksThroughTheHubToPagesAndPicturesThatExist) {
    SeededSite site {{"alice", password}};
    struct Case {
        const char* target;
        const char* heading;
        bool accountPage;
    };
    // As the hub asks for them: the start page with the account, account pages as the sign-up
    // appends it, the store as the exchange and the factory ask without a password.
    const Case cases[] = {
        {"/index.asp?u_id=alice&password=Hush-42&ssma=Hush-42", "Welcome to Dedu Land!", false},
        {"/games.asp?u_id=alice&password=Hush-42&ssma=Hush-42", "Games", false},
        {"/news.asp?u_id=alice&ssma=Hush-42&pwd=Hush-42", "Dedu News", true},
        {"/hof.asp?u_id=alice&ssma=Hush-42&pwd=Hush-42", "Hall of Fame", true},
        {"/ugforum.asp?u_id=alice&ssma=Hush-42&pwd=Hush-42", "Friends' Corner", true},
        {"/qv_site/store.htm?u_id=alice&password=Hush-42", "The Friend Store", true},
        {"//QV_Site/store.htm?u_id=alice", "The Friend Store", true},
        {"/ThankYou.htm", "Thank you!", false},
    };
    std::set<std::string> followed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const auto answer = site.server.get(c.target);
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200);
        EXPECT_EQ(answer->get_header_value("Content-Type"), "text/html; charset=utf-8");
        const std::string& body = answer->body;
        EXPECT_NE(body.find("<h1>" + std::string(c.heading) + "</h1>"), std::string::npos);
        EXPECT_EQ(body.find(password), std::string::npos) << "a password in the page";
        EXPECT_EQ(body.find("frame"), std::string::npos) << "frames are not reported to the hub";
        const std::string path(c.target, std::string(c.target).find('?') == std::string::npos
                                             ? std::string(c.target).size()
                                             : std::string(c.target).find('?'));
        EXPECT_EQ(namesAccountMarker(path), c.accountPage);

        for (const std::string& href : attributeValues(body, "href")) {
            if (href == "/pages.css") {
                continue;
            }
            ASSERT_EQ(href.rfind(linkPrefix, 0), 0u) << href << ": the hub must put the account in";
            if (followed.insert(href).second) {
                const auto target = site.server.get(rewritten(href));
                ASSERT_TRUE(target) << href;
                // buy.asp orders and leads on; every other link is a page.
                EXPECT_EQ(target->status, href.find("buy.asp") != std::string::npos ? 302 : 200) << href;
            }
        }
        for (const std::string& src : attributeValues(body, "src")) {
            const auto picture = site.server.get(src);
            ASSERT_TRUE(picture) << src;
            EXPECT_EQ(picture->status, 200) << src;
        }
    }
    // Everything the start page offers is among the links followed.
    for (const char* page : {"qv_site/store.htm", "news.asp", "hof.asp", "ugforum.asp", "games.asp"}) {
        EXPECT_TRUE(followed.count(linkPrefix + page)) << page;
    }
}

TEST(SitePages, HallOfFameRanksTheLargestCollectionsFirst) {
    SeededSite site {{"alice", password}, {"bob", "b"}, {"cleo", "c"}};
    // Delivered characters make a collection; the store and the download loop bring them.
    const auto deliverAll = [&site](const std::string& id, const std::string& pw, int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(site.redirect("/buy.asp?type=101&u_id=" + id + "&password=" + pw), "/ThankYou.htm");
        }
        std::string location = site.redirect("/createWub.asp?u_id=" + id);
        while (location.find("download=no") == std::string::npos) {
            const std::string downloadId =
                location.substr(location.find('=') + 1, location.find("&file=") - location.find('=') - 1);
            location = site.redirect("/updateDownload.asp?u_id=" + id + "&n_id=" + downloadId);
            ASSERT_FALSE(location.empty());
        }
    };
    EXPECT_NE(site.page("/hof.asp?u_id=alice").find("Nobody is here yet"), std::string::npos);
    deliverAll("alice", password, 1);
    deliverAll("bob", "b", 3);
    const std::string body = site.page("/hof.asp?u_id=alice&ssma=Hush-42&pwd=Hush-42");
    const std::size_t bob = body.find("1. bob</b>: 3 friends");
    const std::size_t alice = body.find("2. alice</b>: 1 friend<");
    EXPECT_NE(bob, std::string::npos) << body;
    EXPECT_NE(alice, std::string::npos) << body;
    EXPECT_EQ(body.find("cleo"), std::string::npos) << "no collection, no place";
}

TEST(SitePages, TheStoreQueuesAnOrderAndLeadsToThankYou) {
    SeededSite site {{"alice", password}, {"bob", "b"}};
    struct Case {
        std::string target;
        // The Location of the answer; empty for a page.
        std::string location;
        std::vector<std::string> orders;
    };
    const Case cases[] = {
        {"/buy.asp?type=901&" + account, "/ThankYou.htm", {"901"}},
        // The hub's sign-up form of the same link, and keys in any case.
        {"/BUY.ASP?TYPE=101&u_id=ALICE&pwd=Hush-42", "/ThankYou.htm", {"901", "101"}},
        {"/buy.asp?type=901&u_id=alice&password=wrong", "", {"901", "101"}},
        {"/buy.asp?type=901&u_id=alice", "", {"901", "101"}},
        {"/buy.asp?type=NOPE&" + account, "", {"901", "101"}},
        {"/buy.asp?" + account, "", {"901", "101"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const auto answer = site.server.get(c.target);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.location.empty() ? 200 : 302);
        EXPECT_EQ(answer->get_header_value("Location"), c.location);
        EXPECT_EQ(site.holdings("alice").orders, c.orders);
    }
    EXPECT_TRUE(site.holdings("bob").orders.empty());
    // Without a fitting account the page leads to the sign-up through an account page's link.
    const std::string signIn = site.page("/buy.asp?type=901&u_id=nobody&password=x");
    EXPECT_NE(signIn.find("href=\"/PUT_PARAMS-qv_site/store.htm\""), std::string::npos);

    // The download loop builds what the store ordered.
    const std::string location = site.redirect("/createWub.asp?u_id=alice");
    EXPECT_EQ(location.rfind("/Downloader.html?download=S", 0), 0u) << location;
    EXPECT_TRUE(site.holdings("alice").orders.empty());
    EXPECT_EQ(site.holdings("alice").pending.size(), 2u);
}

TEST(SitePages, TheStoreShowsEveryTypeOnceAcrossItsPages) {
    SeededSite site {{"alice", password}};
    std::vector<std::string> offered;
    std::string target = "/qv_site/store.htm?u_id=alice";
    for (int page = 1; !target.empty() && page < 20; ++page) {
        const std::string body = site.page(target);
        target.clear();
        for (const std::string& href : attributeValues(body, "href")) {
            const std::string buy = linkPrefix + "buy.asp?type=";
            if (href.rfind(buy, 0) == 0) {
                offered.push_back(href.substr(buy.size()));
            }
            if (href.find("store.htm?page=" + std::to_string(page + 1)) != std::string::npos) {
                target = rewritten(href);
            }
        }
    }
    // The demo library: the installation's types and the site's own.
    const std::set<std::string> distinct(offered.begin(), offered.end());
    EXPECT_EQ(distinct.size(), offered.size()) << "a type on two pages";
    for (const char* typeId : {"101", "305", "901", "904"}) {
        EXPECT_TRUE(distinct.count(typeId)) << typeId;
    }
    // A page past the end shows the last page rather than nothing.
    EXPECT_NE(site.page("/qv_site/store.htm?page=999").find("buy.asp?type="), std::string::npos);
}

} // namespace
