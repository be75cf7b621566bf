// The factory as the hub's factory module walks it, against the real server and the demo site
// data: the start page with its doubled "?…?" query, its script contract and its links in the
// upper case the hub gives them; the starter pack once per account; one character a day by the
// server's clock; orders that land on "SUCCEED=YES" through a redirect; and the Hebrew "h_" pages.

#include "SeededSite.h"

#include "tools/siteserver/SitePath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

using testsupport::attributeValues;
using testsupport::SeededSite;

namespace {

constexpr const char* password = "Hush-42";
const std::string linkPrefix = "/PUT_PARAMS-";
// What the hub appends to a rewritten factory link.
const std::string factoryAccount =
    std::string("u_id=alice&password=") + password + "&starterPack=no&resltn=640";
const std::string landing = "/factoryDone.asp?SUCCEED=YES";
const std::string hebrewLanding = "/h_factoryDone.asp?SUCCEED=YES";

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// The request the hub makes of a factory link: the page and its own query upper-cased, then the
// account.
std::string rewritten(const std::string& href) {
    const std::string page = upper(href.substr(linkPrefix.size()));
    return "/" + page + (page.find('?') == std::string::npos ? "?" : "&") + factoryAccount;
}

std::string startPage(const std::string& starterPack, const std::string& firstUser = "alice") {
    return "/factory.asp?u_id=" + firstUser + "&password=" + password + "?u_id=alice&password=" + password +
           "&starterPack=" + starterPack + "&nn=0&GameVer=1";
}

TEST(FactoryPages, TheStartPageTakesTheDoubledQueryAndKeepsTheScriptContract) {
    SeededSite site {{"alice", password}};
    struct Case {
        std::string target;
        bool starterLink;
    };
    const Case cases[] = {
        {startPage("yes"), true},
        {startPage("YES"), true},
        {startPage("no"), false},
        // "u_id" twice: the last one names the account.
        {startPage("yes", "zed"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string body = site.page(c.target);
        EXPECT_NE(body.find("Hello, alice!"), std::string::npos);
        EXPECT_EQ(body.find("zed"), std::string::npos);
        EXPECT_EQ(body.find(password), std::string::npos) << "a password in the page";
        EXPECT_NE(body.find("function injectUserDetails(uid, pwd)"), std::string::npos);
        EXPECT_NE(body.find("<button id=\"hiddenStoreButton\""), std::string::npos);
        EXPECT_NE(body.find("document.getElementById('hiddenStoreButton').click()"), std::string::npos);
        EXPECT_NE(body.find("window.mainApp.SetMessage('Welcome to the factory!')"), std::string::npos);
        const std::vector<std::string> hrefs = attributeValues(body, "href");
        EXPECT_EQ(std::count(hrefs.begin(), hrefs.end(), linkPrefix + "orderStarter.asp"),
                  c.starterLink ? 1 : 0);
        EXPECT_EQ(std::count(hrefs.begin(), hrefs.end(), linkPrefix + "getDailyWub.asp"), 1);
    }

    // The store button: the hub reads "storeLink" and opens that path below the site.
    const std::string body = site.page(startPage("yes"));
    const std::string input = "<input type=\"hidden\" id=\"storeLink\" value=\"";
    const std::size_t at = body.find(input);
    ASSERT_NE(at, std::string::npos);
    const std::string storeLink =
        body.substr(at + input.size(), body.find('"', at + input.size()) - at - input.size());
    ASSERT_FALSE(storeLink.empty());
    EXPECT_NE(storeLink.front(), '/') << "a path below the site";
    EXPECT_NE(site.page("//" + storeLink + "?u_id=alice&password=" + password).find("The Friend Store"),
              std::string::npos);

    // Once the pack has been had, the start page stops offering it.
    ASSERT_EQ(site.redirect(rewritten(linkPrefix + "orderStarter.asp")), landing);
    const std::vector<std::string> after = attributeValues(site.page(startPage("yes")), "href");
    EXPECT_EQ(std::count(after.begin(), after.end(), linkPrefix + "orderStarter.asp"), 0);
}

TEST(FactoryPages, EveryFactoryLinkAnswersInTheUpperCaseTheHubSends) {
    SeededSite site {{"alice", password}};
    std::vector<std::string> pending {startPage("yes")};
    std::set<std::string> seen;
    // Walk every page the factory's links reach, as the hub rewrites them.
    while (!pending.empty()) {
        const std::string target = pending.back();
        pending.pop_back();
        SCOPED_TRACE(target);
        auto answer = site.server.get(target);
        ASSERT_TRUE(answer);
        if (answer->status == 302) {
            const std::string location = answer->get_header_value("Location");
            EXPECT_EQ(upper(location).find("SUCCEED=YES"), location.find('?') + 1) << location;
            answer = site.server.get(location);
            ASSERT_TRUE(answer);
        }
        ASSERT_EQ(answer->status, 200);
        EXPECT_EQ(answer->body.find(password), std::string::npos);
        for (const std::string& href : attributeValues(answer->body, "href")) {
            if (href == "/pages.css") {
                continue;
            }
            ASSERT_EQ(href.rfind(linkPrefix, 0), 0u) << href;
            if (seen.insert(href).second) {
                pending.push_back(rewritten(href));
            }
        }
        for (const std::string& src : attributeValues(answer->body, "src")) {
            const auto picture = site.server.get(src);
            ASSERT_TRUE(picture) << src;
            EXPECT_EQ(picture->status, 200) << src;
        }
    }
    for (const char* page : {"orderStarter.asp", "getDailyWub.asp", "factory.asp"}) {
        EXPECT_TRUE(seen.count(linkPrefix + page)) << page;
    }
}

TEST(FactoryPages, TheStarterPackComesOncePerAccount) {
    SeededSite site {{"alice", password}, {"bob", "b"}};
    struct Case {
        std::string target;
        std::string location;
        std::size_t orders;
    };
    const Case cases[] = {
        {"/ORDERSTARTER.ASP?u_id=alice&password=wrong&starterPack=yes&resltn=640", "", 0},
        {"/ORDERSTARTER.ASP?u_id=alice&starterPack=yes&resltn=640", "", 0},
        {"/ORDERSTARTER.ASP?u_id=alice&password=Hush-42&starterPack=yes&resltn=640", landing, 10},
        {"/orderStarter.asp?u_id=alice&password=Hush-42", "", 10},
        {"/ORDERSTARTER.ASP?u_id=ALICE&password=Hush-42&starterPack=yes&resltn=1024", "", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(site.redirect(c.target), c.location);
        EXPECT_EQ(site.holdings("alice").orders.size(), c.orders);
    }
    const auto orders = site.holdings("alice").orders;
    EXPECT_EQ(orders.front(), "WBTQWL") << "the factory's first friend";
    EXPECT_EQ(std::count(orders.begin(), orders.end(), "random"), 9);
    EXPECT_TRUE(site.holdings("alice").starterPackGranted);
    EXPECT_FALSE(site.holdings("bob").starterPackGranted);
    EXPECT_NE(site.page("/orderStarter.asp?u_id=alice&password=Hush-42").find("You have your starter pack"),
              std::string::npos);

    // The landing page answers, and the download loop builds the pack.
    const std::string done = site.page(landing);
    EXPECT_NE(done.find("Your characters are on their way!"), std::string::npos);
    EXPECT_NE(done.find("window.mainApp.SetMessage("), std::string::npos);
    EXPECT_EQ(site.redirect("/createWub.asp?u_id=alice").rfind("/Downloader.html?download=S", 0), 0u);
    EXPECT_EQ(site.holdings("alice").pending.size(), 10u);
    EXPECT_EQ(site.holdings("alice").pending.front().typeId, "WBTQWL");

    // The flag outlives a restart of the server.
    site.server.stop();
    testsupport::SiteServerProcess again(site.work.path());
    EXPECT_EQ(again.get("/orderStarter.asp?u_id=alice&password=Hush-42")->status, 200);
    EXPECT_EQ(again.get("/orderStarter.asp?u_id=bob&password=b")->get_header_value("Location"), landing);
}

TEST(FactoryPages, OneDailyCharacterPerCalendarDay) {
    SeededSite site {{"alice", password}, {"bob", "b"}};
    const std::string alice = "/GETDAILYWUB.ASP?u_id=alice&password=Hush-42&starterPack=no&resltn=640";
    struct Case {
        const char* today;
        std::string target;
        // The Location; empty for the "come back tomorrow" page.
        std::string location;
        std::size_t aliceOrders;
    };
    const Case cases[] = {
        {"2027-03-14", alice, landing, 1},
        {"2027-03-14", alice, "", 1},
        {"2027-03-14", "/getDailyWub.asp?u_id=alice&pwd=Hush-42", "", 1},
        // Each account has its own day.
        {"2027-03-14", "/getDailyWub.asp?u_id=bob&password=b", landing, 1},
        // Past midnight.
        {"2027-03-15", alice, landing, 2},
        {"2027-03-15", alice, "", 2},
        // The same day and month a year on is another day.
        {"2028-03-15", alice, landing, 3},
        // A wrong password takes nothing.
        {"2028-03-15", "/getDailyWub.asp?u_id=alice&password=wrong", "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.today) + " " + c.target);
        site.setToday(c.today);
        const auto answer = site.server.get(c.target);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->get_header_value("Location"), c.location);
        if (c.location.empty()) {
            EXPECT_EQ(answer->status, 200);
            EXPECT_EQ(upper(answer->body).find("SUCCEED=YES"), std::string::npos);
        }
        EXPECT_EQ(site.holdings("alice").orders.size(), c.aliceOrders);
    }
    EXPECT_EQ(site.holdings("alice").lastDailyDate, "2028-03-15");
    EXPECT_NE(site.page(alice).find("See you tomorrow!"), std::string::npos);
}

TEST(FactoryPages, HebrewPagesAnswerInHebrewAndLandOnTheirOwnPage) {
    SeededSite site {{"alice", password}};
    struct Case {
        std::string target;
        std::string location;
        // A Hebrew text of the page answered (after the redirect, if any).
        std::string text;
    };
    const Case cases[] = {
        {"/h_getDailyWub.asp?u_id=alice&password=Hush-42&starterPack=no&resltn=640", hebrewLanding,
         "הדמויות שלך בדרך!"},
        {"/H_GETDAILYWUB.ASP?u_id=alice&password=Hush-42&starterPack=no&resltn=640", "", "נתראה מחר!"},
        {"/h_getDailyWub.asp?u_id=alice&password=nope", "", "צריך להירשם קודם"},
        {"/H_ORDERSTARTER.ASP?u_id=alice&password=Hush-42", hebrewLanding, "הדמויות שלך בדרך!"},
        {"/h_factory.asp?u_id=alice&password=Hush-42?u_id=alice&starterPack=no", "", "מפעל החברים"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(site.redirect(c.target), c.location);
        const std::string body = site.page(c.location.empty() ? c.target : c.location);
        EXPECT_NE(body.find("<html lang=\"he\" dir=\"rtl\">"), std::string::npos);
        EXPECT_NE(body.find(c.text), std::string::npos);
        EXPECT_NE(body.find("function injectUserDetails(uid, pwd)"), std::string::npos);
    }
    // The English page of the same day stays English.
    EXPECT_NE(site.page("/getDailyWub.asp?u_id=alice&password=Hush-42").find("<html lang=\"en\">"),
              std::string::npos);
}

} // namespace
