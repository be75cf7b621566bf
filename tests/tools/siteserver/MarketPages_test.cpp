// The exchange's market as the hub's exchange module walks it, against the real server and the
// demo site data: offers posted, swapped, settled and taken back, each leading through the market
// to the exact custody address the hub parses; refusals that change nothing; the page contracts the
// hub calls into; and a state that outlives a restart.

#include "SeededSite.h"

#include <gtest/gtest.h>

#include <algorithm>

using testsupport::attributeValues;
using testsupport::SeededSite;

namespace {

constexpr const char* alicePass = "Hush-42";
const std::string alice = std::string("u_id=alice&u_pass=") + alicePass;

// Mia trades (offers 1 and 2); Bob is a child like Alice (offer 3).
void market(siteserver::SiteState& state) {
    state.accounts.signUp("Mia", "m");
    siteserver::Market& market = state.market;
    market.traders = {"Mia"};
    market.addOffer("Mia", "T-1", "101");
    market.addOffer("Mia", "T-2", "303");
    market.addOffer("bob", "B-1", "102");
    state.accounts.find("bob")->holdings.collection["B-1"] = {"102", "posted"};
    state.accounts.find("alice")->holdings.collection["S00000001"] = {"104", "owned"};
    state.accounts.find("alice")->holdings.collection["S00000002"] = {"201", "owned"};
    market.messages = {{"Mia", "Hello swappers", "Swap kindly!"}, {"Sam", "Tip", "Double-click to add."}};
}

struct MarketSite : SeededSite {
    MarketSite() : SeededSite({{"alice", alicePass}, {"bob", "b"}}, market) {}

    // Where the market sends alice now; empty when it shows itself.
    std::string custody() { return redirect("/market.asp?" + alice); }

    // "…/downloadCustody.asp?download=<rest>&originalForumPage=<this server>/market.asp".
    std::string custodyAddress(const std::string& rest) const {
        return address() + "/downloadCustody.asp?download=" + rest + "&originalForumPage=" + address() +
               "/market.asp";
    }

    // What the hub does once it has acted on the report.
    void acknowledge(const std::string& user = "alice") {
        page("/market.asp?updateCustody=yes&u_id=" + user + "&nn=3&GameVer=1");
    }

    // alice posts id and the market leads her to the report; the trader's reply id comes back.
    long long post(const std::string& id) {
        EXPECT_EQ(redirect("/postDone.asp?offer=" + id + "&pic=&typeId=&" + alice),
                  address() + "/market.asp?" + alice);
        acknowledge();
        const siteserver::SiteState now = state();
        const auto& offers = now.market.offers();
        return offers.back().replies.empty() ? 0 : offers.back().replies.back().id;
    }
};

TEST(MarketPages, APostedOfferLeadsToTheExactCustodyAddressUntilTheHubReportsBack) {
    MarketSite site;
    const std::string market = site.address() + "/market.asp?" + alice;
    EXPECT_EQ(site.redirect("/postDone.asp?offer=L-alice-1-ABC&pic=picBumble.gif&typeId=&" + alice), market);
    EXPECT_EQ(site.custody(),
              "http://127.0.0.1:" + std::to_string(site.server.port()) +
                  "/downloadCustody.asp?download=0&deduTodelete=&deduToreturn=&postWub=L-alice-1-ABC+"
                  "&originalForumPage=http://127.0.0.1:" +
                  std::to_string(site.server.port()) + "/market.asp");
    // The landing page answers; the report stays until the hub reports back.
    EXPECT_NE(site.page("/downloadCustody.asp?download=0&deduTodelete=&deduToreturn=&postWub=L-alice-1-ABC+"
                        "&originalForumPage=x")
                  .find("Updating your collection"),
              std::string::npos);
    EXPECT_FALSE(site.custody().empty());
    // Another child's market never leads to alice's report.
    EXPECT_EQ(site.redirect("/market.asp?u_id=bob&u_pass=b"), "");
    site.acknowledge();
    EXPECT_EQ(site.custody(), "");

    const siteserver::SiteState state = site.state();
    const siteserver::MarketOffer& offer = state.market.offers().back();
    EXPECT_EQ(offer.ownerId, "alice");
    EXPECT_EQ(offer.characterId, "L-alice-1-ABC");
    EXPECT_EQ(offer.typeId, "101") << "from the picture's name";
    EXPECT_EQ(state.accounts.find("alice")->holdings.collection.at("L-alice-1-ABC").status, "posted");
    // The trader answered at once with a new character of another type.
    ASSERT_EQ(offer.replies.size(), 1u);
    EXPECT_EQ(offer.replies[0].replierId, "Mia");
    ASSERT_EQ(offer.replies[0].typeIds.size(), 1u);
    EXPECT_NE(offer.replies[0].typeIds[0], "101");
    EXPECT_EQ(offer.replies[0].characterIds[0].rfind("S", 0), 0u);
    // …which alice's market offers her to decide on.
    const std::string page = site.page("/market.asp?" + alice);
    EXPECT_NE(page.find("chooseDeal('" + std::to_string(offer.replies[0].id) + "', '1')"), std::string::npos);
    EXPECT_NE(page.find("withdraw.asp?offer=" + std::to_string(offer.id) + "&amp;" + "u_id=alice"),
              std::string::npos);
}

TEST(MarketPages, AnOfferedCharacterTakesItsTypeFromTheQueryTheCollectionOrItsPicture) {
    MarketSite site;
    struct Case {
        std::string id;
        std::string query;
        std::string typeId;
    };
    const Case cases[] = {
        // The CD's typeId wins over the picture.
        {"L-alice-1-7", "pic=picBumble.gif&typeId=303", "303"},
        // The server's own record of the character.
        {"S00000001", "pic=picBumble.gif&typeId=", "104"},
        // The picture's name, any case.
        {"L-alice-1-8", "pic=PICCOMET.GIF", "301"},
        {"L-alice-1-9", "pic=picNobody.gif", ""},
        {"L-alice-1-10", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_FALSE(site.redirect("/postDone.asp?offer=" + c.id + "&" + c.query + "&" + alice).empty());
        EXPECT_EQ(site.state().market.offers().back().typeId, c.typeId);
    }
}

TEST(MarketPages, ASwapForATradersOfferIsMadeAtOnceAndItsCharacterIsDownloaded) {
    MarketSite site;
    EXPECT_EQ(site.redirect("/replyDone.asp?offer=2&ids=S00000001+L-alice-1-X+&types=104+101+&" + alice),
              site.address() + "/market.asp?" + alice);
    EXPECT_EQ(site.custody(),
              site.custodyAddress("1&deduTodelete=S00000001+L-alice-1-X+&deduToreturn=&postWub="));
    const siteserver::SiteState state = site.state();
    EXPECT_EQ(state.market.offers().size(), 2u) << "the offer left the market";
    const auto& holdings = state.accounts.find("alice")->holdings;
    EXPECT_EQ(holdings.orders, std::vector<std::string> {"303"});
    EXPECT_EQ(holdings.collection.count("S00000001"), 0u);
    EXPECT_EQ(holdings.collection.count("S00000002"), 1u);
    // The download loop builds the offered character.
    EXPECT_EQ(site.redirect("/createWub.asp?u_id=alice").rfind("/Downloader.html?download=S", 0), 0u);
    EXPECT_EQ(site.holdings("alice").pending.at(0).typeId, "303");

    // A swap for another child's offer waits for that child.
    site.acknowledge();
    ASSERT_FALSE(site.redirect("/replyDone.asp?offer=3&ids=S00000002+&types=+&" + alice).empty());
    EXPECT_EQ(site.custody(), "");
    const siteserver::SiteState after = site.state();
    const siteserver::MarketOffer* bobs = &after.market.offers().at(1);
    ASSERT_EQ(bobs->ownerId, "bob");
    ASSERT_EQ(bobs->replies.size(), 1u);
    EXPECT_EQ(bobs->replies[0].replierId, "alice");
    EXPECT_EQ(bobs->replies[0].characterIds, std::vector<std::string> {"S00000002"});
    EXPECT_EQ(bobs->replies[0].typeIds, std::vector<std::string> {"201"}) << "from alice's collection";
}

TEST(MarketPages, DealsAreSettledByEveryFormOfTheDealDoneRequest) {
    MarketSite site;
    struct Case {
        std::string page;
        std::string accept;
        bool swapped;
    };
    const Case cases[] = {
        {"exchangeWub.asp", "1", true},   {"exchangeWubCD.asp", "1", true},
        {"h_exchangeWub.asp", "1", true}, {"H_EXCHANGEWUBCD.ASP", "1", true},
        {"exchangeWub.asp", "0", false},  {"exchangeWubCD.asp", "no", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page + " accept=" + c.accept);
        const std::string id = "L-alice-1-" + std::to_string(++n);
        const long long reply = site.post(id);
        ASSERT_NE(reply, 0);
        const std::string replyType = site.state().market.offers().back().replies.back().typeIds.at(0);
        const std::size_t offers = site.state().market.offers().size();
        const std::string location =
            site.redirect("//" + c.page + "?status=market&deal=" + std::to_string(reply) +
                          "&accept=" + c.accept + "&" + alice);
        EXPECT_NE(location.find("market.asp?" + alice), std::string::npos) << location;
        const siteserver::SiteState state = site.state();
        const auto& holdings = state.accounts.find("alice")->holdings;
        if (c.swapped) {
            EXPECT_EQ(site.custody(),
                      site.custodyAddress("1&deduTodelete=" + id + "+&deduToreturn=&postWub="));
            EXPECT_EQ(holdings.orders.back(), replyType);
            EXPECT_EQ(holdings.collection.count(id), 0u);
            EXPECT_EQ(state.market.offers().size(), offers - 1);
        } else {
            EXPECT_EQ(site.custody(), "");
            EXPECT_TRUE(state.market.offers().back().replies.empty());
            EXPECT_EQ(holdings.collection.at(id).status, "posted");
        }
        site.acknowledge();
        site.redirect("/createWub.asp?u_id=alice");
    }
}

TEST(MarketPages, TakingAnOfferBackReturnsItsCharacter) {
    MarketSite site;
    site.post("S00000001");
    const long long offer = site.state().market.offers().back().id;
    EXPECT_FALSE(site.redirect("/withdraw.asp?offer=" + std::to_string(offer) + "&" + alice).empty());
    EXPECT_EQ(site.custody(), site.custodyAddress("0&deduTodelete=&deduToreturn=S00000001+&postWub="));
    EXPECT_EQ(site.holdings("alice").collection.at("S00000001").status, "owned");
    EXPECT_EQ(site.state().market.offers().back().id, 3) << "back to the seeded offers";
}

TEST(MarketPages, RefusedRequestsChangeNothing) {
    MarketSite site;
    site.post("L-alice-1-A");
    const long long aliceOffer = site.state().market.offers().back().id;
    const long long aliceReply = site.state().market.offers().back().replies.back().id;
    const std::string offer = std::to_string(aliceOffer);
    const std::string reply = std::to_string(aliceReply);
    struct Case {
        std::string target;
        std::string text;
    };
    const Case cases[] = {
        {"/postDone.asp?offer=L-alice-1-B&u_id=alice&u_pass=wrong", "Please sign in first"},
        {"/postDone.asp?offer=L-alice-1-B&u_id=alice", "Please sign in first"},
        {"/postDone.asp?offer=L-alice-1-A&" + alice, "cannot be swapped"},
        {"/postDone.asp?offer=B-1&" + alice, "cannot be swapped"},
        {"/postDone.asp?offer=&" + alice, "cannot be swapped"},
        {"/replyDone.asp?offer=99&ids=S00000001+&" + alice, "This swap is over"},
        {"/replyDone.asp?offer=x&ids=S00000001+&" + alice, "This swap is over"},
        {"/replyDone.asp?offer=" + offer + "&ids=S00000001+&" + alice, "Oops!"},
        {"/replyDone.asp?offer=1&ids=&" + alice, "cannot be swapped"},
        {"/replyDone.asp?offer=1&ids=B-1+&" + alice, "cannot be swapped"},
        {"/replyDone.asp?offer=1&ids=S00000001+S00000001+&" + alice, "cannot be swapped"},
        {"/replyDone.asp?offer=1&ids=S00000001+&u_id=bob&u_pass=" + std::string(alicePass),
         "Please sign in first"},
        {"/exchangeWub.asp?status=market&deal=" + reply + "&accept=1&u_id=bob&u_pass=b", "Oops!"},
        {"/exchangeWub.asp?status=market&deal=999&accept=1&" + alice, "This swap is over"},
        {"/exchangeWub.asp?status=market&accept=1&" + alice, "This swap is over"},
        {"/withdraw.asp?offer=" + offer + "&u_id=bob&u_pass=b", "Oops!"},
        {"/withdraw.asp?offer=1&" + alice, "Oops!"},
        {"/withdraw.asp?offer=99&" + alice, "This swap is over"},
    };
    const std::string before = site.state().toJson().dump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string body = site.page(c.target);
        EXPECT_NE(body.find(c.text), std::string::npos);
        EXPECT_EQ(site.state().toJson().dump(), before);
    }
    EXPECT_EQ(site.custody(), "");
}

TEST(MarketPages, TheMarketAndItsReportOutliveARestart) {
    MarketSite site;
    ASSERT_FALSE(site.redirect("/replyDone.asp?offer=1&ids=S00000001+&types=+&" + alice).empty());
    const std::string before = site.state().toJson().dump();
    site.server.stop();
    testsupport::SiteServerProcess again(site.work.path());
    const auto answer = again.get("/market.asp?" + alice);
    ASSERT_TRUE(answer);
    const std::string address = "http://127.0.0.1:" + std::to_string(again.port());
    EXPECT_EQ(answer->get_header_value("Location"),
              address +
                  "/downloadCustody.asp?download=1&deduTodelete=S00000001+&deduToreturn=&postWub="
                  "&originalForumPage=" +
                  address + "/market.asp");
    again.stop();
    EXPECT_EQ(siteserver::SiteState::load(site.server.stateFile()).toJson().dump(), before);
    // A file of a server before the exchange reads as an empty market with nothing to report.
    const auto old = siteserver::Json::parse(R"({"accounts":[{"id":"a","password":"p","orders":[]}]})");
    const siteserver::SiteState state = siteserver::SiteState::fromJson(*old);
    EXPECT_TRUE(state.market.offers().empty());
    EXPECT_TRUE(state.accounts.find("a")->holdings.custody.empty());
}

TEST(MarketPages, PagesOfferWhatTheHubCallsAndLinksItFollows) {
    MarketSite site;
    struct Case {
        std::string target;
        std::vector<std::string> texts;
    };
    const std::string postingFunctions = "function setReplyWub(postId, typeOrPicture, typeName, picture)";
    const Case cases[] = {
        {"/market.asp?" + alice,
         {"<input type=\"hidden\" id=\"radioRes\"", "<button id=\"hiddenButton\"",
          "href=\"storeNavigate.htm\"", "href=\"messageCD.asp?u_id=alice&amp;msg=1\"",
          "href=\"messageCD.asp?u_id=alice&amp;msg=2\"",
          "href=\"post.asp?InReplyTo=3&amp;u_id=alice&amp;u_pass=Hush-42\"", "src=\"typePics/picBumble.gif\"",
          "Double-click a Dedu in your tree"}},
        // Without an account: the hub inserts the id after "u_id=" when it has signed the child up.
        {"/market.asp", {"href=\"messageCD.asp?u_id=&amp;msg=1\"", "data-account"}},
        {"/post.asp?InReplyTo=0&u_id=alice&n_id=S00000001&u_pass=Hush-42",
         {postingFunctions, "function addWubToList()", "id=\"postLink\"", "src=\"typePics/picPebble.gif\""}},
        {"/h_postCD.asp?InReplyTo=0&u_id=alice&n_id=L-alice-1-Z&typeId=301&nn=2&GameVer=1&u_pass=Hush-42",
         {postingFunctions, "function addWubToList()", "'h_postDone.asp'", "dir=\"rtl\"",
          "typePics/picComet.gif"}},
        {"/post.asp?InReplyTo=1&" + alice,
         {postingFunctions, "function addWubToList()", "href=\"javascript:addWubToList()\"",
          "'replyDone.asp'", "id=\"sendLink\""}},
        {"/post.asp?InReplyTo=77&" + alice,
         {"function setReplyWub()", "function addWubToList()", "This swap is over"}},
        {"/messageCD.asp?u_id=alice&msg=2", {"Tip", "Double-click to add.", "Sam"}},
        {"/message.asp?u_id=&msg=3", {"No such letter"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string body = site.page(c.target);
        for (const std::string& text : c.texts) {
            EXPECT_NE(body.find(text), std::string::npos) << text;
        }
    }
    // Every picture the market shows is served.
    for (const std::string& src : attributeValues(site.page("/market.asp?" + alice), "src")) {
        const auto picture = site.server.get("/" + src);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->status, 200) << src;
    }
    // The market shows alice's offers apart from the others', and never her own as one to swap for.
    site.post("S00000002");
    const std::string body = site.page("/market.asp?" + alice);
    const long long own = site.state().market.offers().back().id;
    EXPECT_EQ(body.find("InReplyTo=" + std::to_string(own)), std::string::npos);
    EXPECT_NE(body.find("withdraw.asp?offer=" + std::to_string(own)), std::string::npos);
}

} // namespace
