// The demo seed that scripts/run passes: a fresh server has the account "demo" with characters
// waiting, so the download dialog's first page leads to a package the user's folder serves; a
// later run with the same seed keeps what the user did. Its market has traders whose offers show and
// who answer a new offer at once, and letters. Its arena sends as many opponents as the smallest
// level of the demo installation has places, of types the installation has, and knows the service
// account where the scripts read it.

#include "SiteServerFixture.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include "tools/siteserver/SiteState.h"

#include "core/tables/DbTable.h"

#include <fstream>
#include <map>
#include <regex>

using testsupport::SiteServerProcess;
using testsupport::TempDir;

namespace {

// The Location of a 302 answer to target; empty (with a failure) otherwise.
std::string redirect(SiteServerProcess& server, const std::string& target) {
    const auto answer = server.get(target);
    if (!answer || answer->status != 302) {
        ADD_FAILURE() << target << " did not redirect";
        return {};
    }
    return answer->get_header_value("Location");
}

TEST(DemoSeed, AFreshServerHasTheDemoAccountsCharactersWaiting) {
    const TempDir work;
    const std::vector<std::string> seed {"--seed", DEDU_DEMO_SEED};
    const std::regex downloader(R"(/Downloader\.html\?download=(S[0-9]{8})&file=([A-Za-z0-9_.-]+))");
    std::string second;
    {
        SiteServerProcess server(work.path(), std::nullopt, seed);
        const std::string first = redirect(server, "//createWub.asp?u_id=demo");
        std::smatch match;
        ASSERT_TRUE(std::regex_match(first, match, downloader)) << first;
        const auto package = server.get("/Factory/demo/" + match[2].str());
        ASSERT_TRUE(package);
        EXPECT_EQ(package->status, 200);
        EXPECT_EQ(package->get_header_value("Content-Type"), "application/octet-stream");
        EXPECT_FALSE(package->body.empty());
        // Two orders: the acknowledgement leads to the second package.
        second = redirect(server, "//updateDownload.asp?u_id=demo&n_id=" + match[1].str());
        ASSERT_TRUE(std::regex_match(second, match, downloader)) << second;
        EXPECT_NE(second, first);
        ASSERT_EQ(server.stop(), 0);
    }
    // The state file exists now: the seed is not applied again, the first package stays delivered.
    SiteServerProcess server(work.path(), std::nullopt, seed);
    EXPECT_EQ(redirect(server, "/createWub.asp?u_id=demo"), second);
}

TEST(DemoSeed, TheMarketHasTradersWhoAnswerANewOfferAtOnce) {
    const TempDir work;
    SiteServerProcess server(work.path(), std::nullopt, {"--seed", DEDU_DEMO_SEED});
    const auto market = server.get("/market.asp?u_id=demo&u_pass=garden-gang-9");
    ASSERT_TRUE(market);
    ASSERT_EQ(market->status, 200);
    for (int letter = 1; letter <= 3; ++letter) {
        SCOPED_TRACE(letter);
        EXPECT_NE(market->body.find("messageCD.asp?u_id=demo&amp;msg=" + std::to_string(letter)),
                  std::string::npos);
        const auto page = server.get("/messageCD.asp?u_id=demo&msg=" + std::to_string(letter));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->body.find("No such letter"), std::string::npos);
    }
    EXPECT_NE(market->body.find("post.asp?InReplyTo="), std::string::npos);
    // Every offer shown names a type of the site's library (an unknown one shows a bubble).
    EXPECT_EQ(market->body.find("class=\"bubble pic\""), std::string::npos);
    ASSERT_EQ(
        redirect(server, "/postDone.asp?offer=L-demo-1-1&pic=picBumble.gif&u_id=demo&u_pass=garden-gang-9")
            .find("/market.asp?u_id=demo"),
        std::string("http://127.0.0.1:").size() + std::to_string(server.port()).size());
    ASSERT_EQ(server.stop(), 0);

    const siteserver::SiteState state = siteserver::SiteState::load(server.stateFile());
    const auto& offers = state.market.offers();
    ASSERT_FALSE(offers.empty());
    ASSERT_EQ(offers.back().replies.size(), 1u);
    EXPECT_TRUE(state.market.isTrader(offers.back().replies[0].replierId));
    // Every trader has an account.
    for (const std::string& trader : state.market.traders) {
        EXPECT_NE(state.accounts.find(trader), nullptr) << trader;
    }
}

TEST(DemoSeed, TheArenaSendsOpponentsTheDemoLevelsHavePlacesFor) {
    const siteserver::SiteState seed = siteserver::SiteState::load(DEDU_DEMO_SEED);
    std::map<std::string, int> places;
    DbTable positions("LEVELWUBPOSITIONS", DEDU_DEMO_DIR);
    positions.selectWhere("", "");
    while (positions.fetchNext()) {
        ++places[positions.getField("LevelID")];
    }
    ASSERT_FALSE(places.empty());
    int fewest = places.begin()->second;
    for (const auto& [level, count] : places) {
        fewest = std::min(fewest, count);
    }
    EXPECT_EQ(seed.lobby.minLevelPositions, fewest);

    // Enough opponents for a game, each of a type the installation can show in the arena.
    EXPECT_GE(seed.lobby.pool.size(), static_cast<std::size_t>(fewest));
    for (const auto& [id, typeId] : seed.lobby.pool) {
        DbTable types("WUBTYPES", DEDU_DEMO_DIR);
        types.selectWhere("TYPEID", typeId);
        EXPECT_TRUE(types.fetchNext()) << id << " of type " << typeId;
    }

    // The scripts read the demo account's password from the first "password" line, and the service
    // account's from the lines after "serviceAccount".
    std::ifstream file(DEDU_DEMO_SEED);
    std::vector<std::string> accountPasswords;
    std::map<std::string, std::string> service;
    bool inService = false;
    std::string line;
    const std::regex value(R"re(.*"(user|password)": *"([^"]*)".*)re");
    while (std::getline(file, line)) {
        inService = inService || line.find("\"serviceAccount\"") != std::string::npos;
        std::smatch match;
        if (!std::regex_match(line, match, value)) {
            continue;
        }
        if (inService) {
            service[match[1]] = match[2];
        } else if (match[1] == "password") {
            accountPasswords.push_back(match[2]);
        }
    }
    ASSERT_FALSE(accountPasswords.empty());
    EXPECT_EQ(accountPasswords.front(), seed.accounts.find("demo")->password);
    EXPECT_EQ(service["user"], "arena-keeper");
    EXPECT_EQ(service["user"], seed.lobby.serviceAccount.user);
    EXPECT_EQ(service["password"], seed.lobby.serviceAccount.password);
    EXPECT_FALSE(seed.lobby.serviceAccount.password.empty());

    // A game of the demo account gets them.
    const TempDir work;
    SiteServerProcess server(work.path(), std::nullopt, {"--seed", DEDU_DEMO_SEED});
    const std::string list = redirect(
        server, "//getServerDedu.asp?u_id=demo&playerWubIdList=Bumble-1+Clover-1+Puddle-1+Comet-1+Zap-1+");
    EXPECT_EQ(std::count(list.begin(), list.end(), '+'), fewest) << list;
}

} // namespace
