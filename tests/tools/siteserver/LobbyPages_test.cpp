// The arena's online games as the hub's lobby plays them with the site, against the real server
// and the demo site data: the server list of opponents from the pool, capped by the smallest
// level; won opponents that come through the download loop, and lost characters that the service
// account reports, each taken only for a game the server started and only once; the game over that
// leads through the ping page to the log page, with "download=yes" once a win is in; the log pages
// and their pictures; the store from the lobby; and a request log without passwords.

#include "SeededSite.h"

#include "tools/siteserver/LobbyPages.h"
#include "tools/siteserver/SitePath.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

using siteserver::SiteState;
using testsupport::SeededSite;

namespace {

constexpr const char* password = "Hush-42";
constexpr const char* keeper = "arena-keeper";
constexpr const char* keeperPassword = "keeper-Secret-7";
const std::string listPrefix = "/loadGame.htm?serverWubList=";
const std::string ping = "/system.asp?u_id=alice&ping=1";

struct PoolType {
    const char* typeId;
    const char* dirName;
    const char* name;
};

// The pool: two types of the installation and one of the site's own library.
const std::map<std::string, PoolType> pool {
    {"P-1", {"101", "Bumble", "Bumble"}},
    {"P-2", {"202", "Coral", "Coral"}},
    {"P-3", {"901", "Mossy", "Mossy"}},
};

// alice, with characters the server knows (A4 is on the market), and bob; the lobby with the
// service account, the pool and minPositions.
std::function<void(SiteState&)> lobby(int minPositions) {
    return [minPositions](SiteState& state) {
        state.lobby.serviceAccount = {keeper, keeperPassword};
        state.lobby.minLevelPositions = minPositions;
        for (const auto& [id, type] : pool) {
            state.lobby.pool[id] = type.typeId;
        }
        auto& collection = state.accounts.find("alice")->holdings.collection;
        collection["A1"] = {"102", "owned"};
        collection["A2"] = {"103", "owned"};
        collection["A3"] = {"104", "owned"};
        collection["A4"] = {"105", "posted"};
    };
}

struct Entry {
    std::string typeId, dirName, id, name;
};

// The entries of a server list location: four fields joined by "*", each entry ended by "+".
std::vector<Entry> serverList(const std::string& location) {
    EXPECT_EQ(location.rfind(listPrefix, 0), 0u) << location;
    std::vector<Entry> entries;
    const std::string list = location.substr(std::min(location.size(), listPrefix.size()));
    const std::regex entry(R"(([^*+]+)\*([^*+]+)\*([^*+]+)\*([^*+]+)\+)");
    std::size_t consumed = 0;
    for (auto it = std::sregex_iterator(list.begin(), list.end(), entry); it != std::sregex_iterator();
         ++it) {
        EXPECT_EQ(static_cast<std::size_t>(it->position()), consumed) << list;
        consumed = it->position() + it->length();
        entries.push_back({(*it)[1], (*it)[2], (*it)[3], (*it)[4]});
    }
    EXPECT_EQ(consumed, list.size()) << list;
    return entries;
}

// Starts a game of alice with these player ids; the opponents' ids.
std::vector<std::string> startGame(SeededSite& site, const std::string& players) {
    std::vector<std::string> ids;
    for (const Entry& entry :
         serverList(site.redirect("//getServerDedu.asp?u_id=alice&playerWubIdList=" + players))) {
        ids.push_back(entry.id);
    }
    return ids;
}

// Where the system page's script leads; empty when it stays.
std::string systemPageTarget(const std::string& body) {
    std::smatch match;
    if (!std::regex_search(body, match, std::regex(R"(window\.location\.replace\('([^']*)'\))"))) {
        return {};
    }
    return match[1];
}

std::vector<std::string> arrivalIds(const SeededSite& site) {
    std::vector<std::string> ids;
    for (const auto& arrival : site.holdings("alice").arrivals) {
        ids.push_back(arrival.characterId);
    }
    return ids;
}

TEST(LobbyPages, TheServerListHoldsOpponentsOfThePoolUpToTheSmallestLevel) {
    struct Case {
        int minPositions;
        std::string list;
        std::vector<std::string> players;
        std::size_t opponents;
    };
    const Case cases[] = {
        {2, "A1+A2+A3+", {"A1", "A2", "A3"}, 2},
        // "+" ends an id; an id's own characters come percent-encoded.
        {2, "A1+L-alice-1-x%2By+", {"A1", "L-alice-1-x+y"}, 2},
        {2, "A1+", {"A1"}, 1},
        {2, "", {}, 0},
        // A pool smaller than the game gives what it has.
        {5, "A1+A2+A3+A4+A2+B5+", {"A1", "A2", "A3", "A4", "B5"}, 3},
        // A server that knows no level sends no opponents.
        {0, "A1+A2+", {"A1", "A2"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list + " / " + std::to_string(c.minPositions));
        SeededSite site({{"alice", password}}, lobby(c.minPositions));
        const std::string location =
            site.redirect("//getServerDedu.asp?u_id=alice&playerWubIdList=" + c.list);
        const std::vector<Entry> entries = serverList(location);
        ASSERT_EQ(entries.size(), c.opponents) << location;
        std::vector<std::string> ids;
        for (const Entry& entry : entries) {
            ASSERT_TRUE(pool.count(entry.id)) << entry.id;
            const PoolType& type = pool.at(entry.id);
            EXPECT_EQ(entry.typeId, type.typeId);
            EXPECT_EQ(entry.dirName, type.dirName);
            EXPECT_EQ(entry.name, type.name);
            ids.push_back(entry.id);
        }
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "an opponent twice";
        EXPECT_NE(site.page(location).find("Loading …"), std::string::npos);

        const SiteState state = site.state();
        if (c.players.empty()) {
            // Nothing to report from it: no game is kept.
            EXPECT_TRUE(state.lobby.games().empty());
            continue;
        }
        ASSERT_EQ(state.lobby.games().size(), 1u);
        EXPECT_EQ(state.lobby.games()[0].user, "alice");
        EXPECT_EQ(state.lobby.games()[0].players, c.players);
        EXPECT_EQ(state.lobby.games()[0].opponents, ids);
    }
}

TEST(LobbyPages, AServerListEntryKeepsItsSeparatorsOutOfTheFields) {
    struct Case {
        const char* name;
        const char* dirName;
        const char* id;
        std::string entry;
    };
    const Case cases[] = {
        {"Star Fish", "Star Fish", "X-1", "555*Star%20Fish*X-1*Star%20Fish+"},
        {"Sea*Star+1", "Sea", "X-2", "555*Sea*X-2*SeaStar1+"},
        {"100% Fun & Games?", "Fun#", "X-3", "555*Fun*X-3*100%20Fun%20%20Games+"},
        {"\xD7\x90"
         "Bee",
         "Bee", "X-4", "555*Bee*X-4*Bee+"},
        {"*+", "Nothing", "X-5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        siteserver::LibraryType type;
        type.row = {{"TYPEID", "555"}, {"TYPENAME", c.name}, {"DIRNAME", c.dirName}};
        EXPECT_EQ(siteserver::serverListEntry(type, c.id), c.entry);
    }
}

TEST(LobbyPages, AWonOpponentComesThroughTheDownloadLoopOnce) {
    SeededSite site({{"alice", password}, {"bob", "bob-pw"}}, lobby(2));
    const std::vector<std::string> opponents = startGame(site, "A1+A2+A3+");
    ASSERT_EQ(opponents.size(), 2u);
    std::string bystander;
    for (const auto& [id, type] : pool) {
        if (std::find(opponents.begin(), opponents.end(), id) == opponents.end()) {
            bystander = id;
        }
    }
    const std::string& first = opponents[0];
    const std::string& second = opponents[1];

    struct Report {
        std::string query;
        std::vector<std::string> arrivals;
    };
    const std::string right = std::string("&u_pass=") + password;
    const Report reports[] = {
        {"u_id=alice&u_pass=wrong&n_id=" + first, {}},
        // Not bob's game, nor a character of alice's game.
        {"u_id=bob&u_pass=bob-pw&n_id=" + first, {}},
        {"u_id=alice" + right + "&n_id=" + bystander, {}},
        {"u_id=alice" + right + "&n_id=A1", {}},
        {"u_id=alice" + right + "&n_id=" + first, {first}},
        {"u_id=alice" + right + "&n_id=" + first, {first}},
        {"u_id=ALICE&password=" + std::string(password) + "&n_id=" + second, {first, second}},
    };
    for (const Report& report : reports) {
        SCOPED_TRACE(report.query);
        // The answer stays on the system page: the hub sends the next result on its completion.
        site.page("//system.asp?" + report.query);
        EXPECT_EQ(arrivalIds(site), report.arrivals);
        const SiteState state = site.state();
        for (const auto& [id, type] : pool) {
            const bool won =
                std::find(report.arrivals.begin(), report.arrivals.end(), id) != report.arrivals.end();
            EXPECT_EQ(state.lobby.pool.count(id), won ? 0u : 1u) << id;
        }
    }

    // The download loop hands both out under their own ids, and alice owns them then.
    const std::string downloader = "/Downloader.html?download=";
    std::string location = site.redirect("//createWub.asp?u_id=alice");
    for (const std::string& id : opponents) {
        SCOPED_TRACE(id);
        ASSERT_EQ(location.rfind(downloader + id + "&file=", 0), 0u) << location;
        const auto package =
            site.server.get("//Factory//alice//" + location.substr(location.find("&file=") + 6));
        ASSERT_TRUE(package);
        EXPECT_EQ(package->status, 200);
        location = site.redirect("//updateDownload.asp?u_id=alice&n_id=" + id);
    }
    EXPECT_EQ(location, downloader + "no&file=");
    const auto collection = site.holdings("alice").collection;
    for (const std::string& id : opponents) {
        ASSERT_TRUE(collection.count(id)) << id;
        EXPECT_EQ(collection.at(id).typeId, pool.at(id).typeId);
        EXPECT_EQ(collection.at(id).status, "owned");
    }
}

TEST(LobbyPages, ALossCountsOnlyFromTheServiceAccountForAPlayerOfTheGame) {
    SeededSite site({{"alice", password}}, lobby(2));
    startGame(site, "A1+A2+A4+");
    const std::string service = std::string("u_id=") + keeper + "&u_pass=" + keeperPassword;

    struct Report {
        std::string query;
        // alice's characters afterwards, and the pool's size
        std::set<std::string> collection;
        std::size_t poolSize;
    };
    const std::set<std::string> all {"A1", "A2", "A3", "A4"};
    const Report reports[] = {
        {std::string("u_id=") + keeper + "&u_pass=wrong&n_id=A1", all, 3},
        {std::string("u_id=alice&u_pass=") + password + "&n_id=A1", all, 3},
        // A character that was not in the game.
        {service + "&n_id=A3", all, 3},
        {service + "&n_id=A1", {"A2", "A3", "A4"}, 4},
        {service + "&n_id=A1", {"A2", "A3", "A4"}, 4},
        // The service account's id in any case, its password under another key.
        {std::string("u_id=ARENA-KEEPER&pwd=") + keeperPassword + "&n_id=A2", {"A3", "A4"}, 5},
        // A character on the market stays there.
        {service + "&n_id=A4", {"A3", "A4"}, 5},
    };
    for (const Report& report : reports) {
        SCOPED_TRACE(report.query);
        site.page("//system.asp?" + report.query);
        std::set<std::string> collection;
        for (const auto& [id, character] : site.holdings("alice").collection) {
            collection.insert(id);
        }
        EXPECT_EQ(collection, report.collection);
        const SiteState state = site.state();
        EXPECT_EQ(state.lobby.pool.size(), report.poolSize);
    }
    const SiteState state = site.state();
    EXPECT_EQ(state.lobby.pool.at("A1"), "102");
    EXPECT_EQ(state.lobby.pool.at("A2"), "103");
    // Every player's result is in: only the opponents are left to report.
    ASSERT_EQ(state.lobby.games().size(), 1u);
    EXPECT_TRUE(state.lobby.games()[0].players.empty());

    ASSERT_EQ(site.server.stop(), 0);
    const std::string log = testsupport::readFile(site.server.logFile());
    EXPECT_NE(log.find("/system.asp?u_id=arena-keeper&u_pass=***&n_id=A1"), std::string::npos) << log;
    EXPECT_EQ(log.find(keeperPassword), std::string::npos) << log;
    EXPECT_EQ(log.find(password), std::string::npos) << log;
}

TEST(LobbyPages, TheGameOverLeadsThroughThePingPageToTheLogPage) {
    SeededSite site({{"alice", password}}, lobby(2));
    EXPECT_EQ(systemPageTarget(site.page(ping)), "") << "no game is over yet";
    struct Case {
        const char* gameOver;
        const char* logPage;
    };
    const Case cases[] = {
        {"//gameOver.asp?u_id=alice", "/gameLog.HTM"},
        {"//gameOver600_800.asp?u_id=alice", "/gameLog600_800.HTM"},
        {"/GAMEOVER1152_864.ASP?u_id=alice", "/gameLog1152_864.HTM"},
        {"//h_gameOver600_800.asp?u_id=alice", "/h_gameLog600_800.HTM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameOver);
        EXPECT_EQ(site.redirect(c.gameOver), ping);
        EXPECT_EQ(systemPageTarget(site.page(ping)), c.logPage);
        // The next game forgets it.
        startGame(site, "A1+");
        EXPECT_EQ(systemPageTarget(site.page(ping)), "");
    }

    // A win sent after the game over still asks the log page for the download.
    const std::vector<std::string> opponents = startGame(site, "A1+A2+");
    ASSERT_FALSE(opponents.empty());
    EXPECT_EQ(site.redirect("//gameOver600_800.asp?u_id=alice"), ping);
    EXPECT_EQ(systemPageTarget(site.page(ping)), "/gameLog600_800.HTM");
    const std::string win =
        std::string("//system.asp?u_id=alice&u_pass=") + password + "&n_id=" + opponents[0];
    EXPECT_EQ(systemPageTarget(site.page(win)), "/gameLog600_800.HTM?download=yes");
    EXPECT_EQ(systemPageTarget(site.page(ping)), "/gameLog600_800.HTM?download=yes");
    // Once downloaded, nothing is waiting.
    ASSERT_NE(site.redirect("//createWub.asp?u_id=alice"), "/Downloader.html?download=no&file=");
    EXPECT_EQ(site.redirect("//updateDownload.asp?u_id=alice&n_id=" + opponents[0]),
              "/Downloader.html?download=no&file=");
    EXPECT_EQ(systemPageTarget(site.page(ping)), "/gameLog600_800.HTM");
}

TEST(LobbyPages, TheLogPagesOfferWhatTheHubCallsAndTheStore) {
    SeededSite site({{"alice", password}}, lobby(2));
    struct Case {
        const char* target;
        bool hebrew;
    };
    const Case cases[] = {
        {"/gameLog.HTM", false},
        {"/gameLog600_800.HTM?download=yes", false},
        {"/gameLog1152_864.HTM", false},
        {"/h_gameLog.HTM", true},
        {"//h_gameLog600_800.HTM?download=yes", true},
        {"/h_gameLog1152_864.HTM", true},
        // The debug form: the site's address, "\" and the page.
        {"\\gameLog600_800.HTM", false},
        {"\\h_gameLog.HTM", true},
        {"/GAMELOG.HTM", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string body = site.page(c.target);
        EXPECT_NE(body.find("<script src=\"gameLog.js\"></script>"), std::string::npos);
        EXPECT_EQ(body.find("dir=\"rtl\"") != std::string::npos, c.hebrew);
        EXPECT_NE(body.find("<button id=\"hiddenStoreButton\" type=\"button\""), std::string::npos);
        EXPECT_NE(body.find("<input type=\"hidden\" id=\"storeLink\" value=\"qv_site/store.htm\">"),
                  std::string::npos);
    }
    const std::string script = site.page("/gameLog.js");
    for (const char* function :
         {"function setPlayerStatusRow(s)", "function setNewTableRow(first, second, picture, colour)",
          "function setNewLogDisplayRow(text)"}) {
        EXPECT_NE(script.find(function), std::string::npos) << function;
    }
    // The store button: the hub opens "storeLink" below the site with the account.
    EXPECT_NE(site.page(std::string("//qv_site/store.htm?u_id=alice&password=") + password)
                  .find("The Friend Store"),
              std::string::npos);
}

TEST(LobbyPages, LogRowPicturesComeFromTheTypeLibrary) {
    SeededSite site({{"alice", password}}, lobby(2));
    const std::string bumble = site.page("/typePics/picBumble.gif");
    const std::string mossy = site.page("/typePics/picMossy.gif");
    ASSERT_FALSE(bumble.empty());
    struct Case {
        const char* target;
        int status;
        const std::string* bytes;
    };
    const Case cases[] = {
        {"/Bumble/PicBumble.gif", 200, &bumble},
        {"//bumble\\PICBUMBLE.GIF", 200, &bumble},
        // The site's own types too.
        {"/Mossy/PicMossy.gif", 200, &mossy},
        {"/Bumble/PicClover.gif", 404, nullptr},
        {"/Nobody/PicNobody.gif", 404, nullptr},
        {"/Bumble/Bumble.TYP", 404, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const auto answer = site.server.get(c.target);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        if (c.bytes != nullptr) {
            EXPECT_EQ(answer->body, *c.bytes);
            EXPECT_EQ(answer->get_header_value("Content-Type"), "application/octet-stream");
        }
    }
}

} // namespace
