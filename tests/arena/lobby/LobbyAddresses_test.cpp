// The lobby's addresses and page texts: what goes into a query, which store links and answers
// count, and the letters of the game log's Hebrew rows.

#include "arena/lobby/LobbyAddresses.h"
#include "arena/lobby/LobbyRows.h"

#include <gtest/gtest.h>

namespace {

namespace lp = lobby_pages;

// Of the characters tried, '&', '#', '%', '+' and the blank are coded, while '?', '=' and the
// Hebrew bytes pass unchanged. The percent sign has to be coded too, or it would be read as the
// start of an escape.
TEST(LobbyAddresses, PasswordsChangeOnlyWhereTheQueryWouldBreak) {
    const std::vector<std::pair<std::string, std::string>> cases {{"plain.pw-1", "plain.pw-1"},
                                                                  {"a&b", "a%26b"},
                                                                  {"a#b", "a%23b"},
                                                                  {"100%", "100%25"},
                                                                  {"a+b c", "a%2Bb%20c"},
                                                                  {"\xD7\x90?=", "\xD7\x90?="},
                                                                  {"", ""}};
    for (const auto& [password, coded] : cases) {
        EXPECT_EQ(lp::passwordInQuery(password), coded) << password;
    }
    // Only the password's '&' is coded; left bare it would end u_pass and start another parameter.
    EXPECT_EQ(lp::resultRequest("http://s", "kid", "a&b", "S-1"),
              "http://s//system.asp?u_id=kid&u_pass=a%26b&n_id=S-1");
}

// A link is a relative path. An empty one, one with "..", a full address and one with characters
// that begin or extend a query are refused.
TEST(LobbyAddresses, StoreLinksStayBelowTheSite) {
    for (const std::string good : {"qv_site/store.htm", "store.htm", "a/b-c_d.asp"}) {
        EXPECT_TRUE(lp::acceptableStoreLink(good)) << good;
    }
    for (const std::string bad : {"", "../store.htm", "a/../b", "store.htm?u=1", "http://x/y", "a b", "a\\b",
                                  "a#b", "a&password=b"}) {
        EXPECT_FALSE(lp::acceptableStoreLink(bad)) << bad;
    }
}

// An empty list and no list are different answers: "" when the parameter is there without a value,
// nullopt when it is not found. The page name is compared with its case, and a match at the very
// start of the text does not count, as the last case shows.
TEST(LobbyAddresses, TheServersListIsFoundAfterTheFirstCharacter) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases {
        {"http://s/loadGame.htm?serverWubList=A*a*1*x+", "A*a*1*x+"},
        {"http://s/loadGame.htm?serverWubList=", ""},
        {"http://s/loadgame.htm?serverWubList=A", std::nullopt},
        {"http://s/loadGame.htm?list=A", std::nullopt},
        {"loadGame.htmserverWubList=A", std::nullopt},
    };
    for (const auto& [url, list] : cases) {
        EXPECT_EQ(lp::serverListOf(url), list) << url;
    }
    EXPECT_EQ(lp::blanksFor20("a%20b%20%20c"), "a b  c");
}

// The game page is recognised in any of these spellings, with or without a screen size. skinSize
// takes the size at the end of the skin's folder name and gives "" when there is none.
TEST(LobbyAddresses, PagesAreRecognisedByTheirNames) {
    EXPECT_TRUE(lp::namesGamePage("file:///d/GAMEPAGE.htm"));
    EXPECT_TRUE(lp::namesGamePage("file:///d/gamePage600x800.html"));
    EXPECT_TRUE(lp::namesGamePage("file:///d/gamepage1152x864.html"));
    EXPECT_TRUE(lp::namesGameLog("http://s/h_gameLog600_800.HTM?download=yes"));
    EXPECT_FALSE(lp::namesGameLog("http://s/gamelog.htm"));
    EXPECT_TRUE(lp::asksForDownload("http://s/gameLog.HTM?download=yes"));
    EXPECT_EQ(lp::skinSize("/x/Skin/MirabelQV600_800/skin.ini"), "600_800");
    EXPECT_EQ(lp::skinSize("/x/Skin/MirabelQV1152_864/skin.ini"), "1152_864");
    EXPECT_EQ(lp::skinSize("/x/Skin/MirabelClassicQV/skin.ini"), "");
}

TEST(LobbyRows, HebrewAndLatinAreToldApart) {
    EXPECT_TRUE(lp::mixesHebrewAndLatin("\xD7\x90 A"));
    EXPECT_TRUE(lp::mixesHebrewAndLatin("\xD7\xAA~"));   // tav and U+007E
    EXPECT_FALSE(lp::mixesHebrewAndLatin("\xD7\x90 1")); // digits are below U+0041
    EXPECT_FALSE(lp::mixesHebrewAndLatin("Dedu"));
    // The literal is split because a hex escape takes in every hex digit that follows: joined
    // together, the A would become part of \xAB.
    EXPECT_FALSE(lp::mixesHebrewAndLatin("\xD7\xAB"
                                         "A")); // U+05EB is past the letters
    // The letter he, bytes D7 94, is removed only at the front; in second place it stays.
    EXPECT_EQ(lp::withoutLeadingHe("\xD7\x94\xD7\x90"), "\xD7\x90");
    EXPECT_EQ(lp::withoutLeadingHe("\xD7\x90\xD7\x94"), "\xD7\x90\xD7\x94");
    // Quotes and backslashes in an argument get a backslash, so they cannot end the quoted string
    // early.
    EXPECT_EQ(lp::statement("f", {"it's", "a\\b"}), "f('it\\'s','a\\\\b')");
    EXPECT_EQ(lp::spacedStatement("g", "x"), "g( 'x' )");
}

} // namespace
