// Accounts: what sign-up takes, how a request proves its account under any of the four password
// keys, and the round trip through the state file.

#include "tools/siteserver/AccountStore.h"
#include "tools/siteserver/SiteState.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace siteserver {
namespace {

// The rows share one store and depend on their order: ALICE is taken only because alice signed up
// before, which also shows that ids ignore case. The last two rows sit on either side of the
// length limit.
TEST(AccountStore, SignUpTakesOnlyNamesThatNeedNoEncoding) {
    struct Case {
        std::string id;
        std::string password;
        AccountStore::SignUp result;
    };
    const Case cases[] = {
        {"alice", "pw.1_-X", AccountStore::SignUp::Created},
        {"ALICE", "other", AccountStore::SignUp::Taken},
        {"a.b_c-9", "x", AccountStore::SignUp::Created},
        {"", "x", AccountStore::SignUp::Invalid},
        {"bob", "", AccountStore::SignUp::Invalid},
        {"bo b", "x", AccountStore::SignUp::Invalid},
        {"bob&password=x", "x", AccountStore::SignUp::Invalid},
        {"b\xC3\xA4r", "x", AccountStore::SignUp::Invalid},
        {"bob", "p%41", AccountStore::SignUp::Invalid},
        {std::string(AccountStore::maxNameLength, 'a'), "x", AccountStore::SignUp::Created},
        {std::string(AccountStore::maxNameLength + 1, 'b'), "x", AccountStore::SignUp::Invalid},
    };
    AccountStore accounts;
    for (const Case& c : cases) {
        EXPECT_EQ(accounts.signUp(c.id, c.password), c.result) << c.id << " / " << c.password;
    }
    // The lookup uses a third spelling of the id. The assertion stops the test before a null
    // result is dereferenced.
    ASSERT_NE(accounts.find("Alice"), nullptr);
    EXPECT_EQ(accounts.find("Alice")->password, "pw.1_-X") << "a taken id keeps its first password";
}

TEST(AccountStore, AnyPasswordKeyAuthenticates) {
    AccountStore accounts;
    accounts.signUp("alice", "secret");
    struct Case {
        const char* query;
        bool accepted;
    };
    // Key names and ids ignore case, but the password does not. A wrong password under one key
    // does not spoil a right one under another, and a query appended to itself with a second
    // question mark still passes. The key "pass" is not one of the four. A second u_id naming
    // someone else fails the request, although the password fits the first.
    const Case cases[] = {
        {"u_id=alice&password=secret", true},
        {"u_id=alice&pwd=secret", true},
        {"u_id=alice&ssma=secret", true},
        {"U_ID=ALICE&U_PASS=secret", true},
        {"u_id=alice&password=wrong&ssma=secret", true},
        {"u_id=alice&password=secret?u_id=alice&password=secret&starterPack=yes", true},
        {"u_id=alice&password=SECRET", false},
        {"u_id=alice&pass=secret", false},
        {"u_id=alice", false},
        {"u_id=bob&password=secret", false},
        {"password=secret", false},
        {"u_id=alice&password=secret&u_id=bob", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(accounts.authenticate(QueryParams::parse(c.query)) != nullptr, c.accepted) << c.query;
    }
}

TEST(SiteState, SurvivesTheStateFile) {
    testsupport::TempDir folder;
    // The test never makes the "state" folder, so save has to create it.
    const auto file = folder.path() / "state" / "state.json";
    SiteState state;
    state.accounts.signUp("alice", "secret");
    state.accounts.signUp("Bob.2", "x-y");
    // One id is drawn before saving, so the file must carry the advanced counter; a fresh state
    // would hand out S00000001 again.
    EXPECT_EQ(state.newServerId(), "S00000001");
    state.save(file);

    SiteState back = SiteState::load(file);
    ASSERT_NE(back.accounts.find("bob.2"), nullptr);
    // Found in lower case, the account still shows the spelling used at sign-up.
    EXPECT_EQ(back.accounts.find("bob.2")->id, "Bob.2");
    EXPECT_NE(back.accounts.authenticate(QueryParams::parse("u_id=alice&pwd=secret")), nullptr);
    EXPECT_EQ(back.newServerId(), "S00000002") << "ids are never given twice";
    // The loaded state has drawn its second id by now. The original draws one too before it is
    // written out, or the two texts would differ in the counter.
    EXPECT_EQ(back.toJson(), [&] {
        state.newServerId();
        return state.toJson();
    }());
}

// Only alice gets the marks, so bob shows that unset values come back unset and do not spread
// between accounts.
TEST(SiteState, TheFactoryMarksSurviveAndOlderFilesReadWithoutThem) {
    testsupport::TempDir folder;
    const auto file = folder.path() / "state.json";
    SiteState state;
    state.accounts.signUp("alice", "secret");
    state.accounts.signUp("bob", "x");
    state.accounts.find("alice")->holdings.lastDailyDate = "2027-03-14";
    state.accounts.find("alice")->holdings.starterPackGranted = true;
    state.save(file);
    const SiteState back = SiteState::load(file);
    EXPECT_EQ(back.accounts.find("alice")->holdings.lastDailyDate, "2027-03-14");
    EXPECT_TRUE(back.accounts.find("alice")->holdings.starterPackGranted);
    EXPECT_EQ(back.accounts.find("bob")->holdings.lastDailyDate, "");
    EXPECT_FALSE(back.accounts.find("bob")->holdings.starterPackGranted);

    // A file of a server before the factory pages: no day taken, no pack had, orders kept.
    testsupport::writeFile(file,
                           "{\"version\":1,\"nextServerId\":7,\"accounts\":[{\"id\":\"carol\","
                           "\"password\":\"pw\",\"orders\":[\"901\"],\"pending\":[],\"collection\":{}}]}");
    SiteState older = SiteState::load(file);
    const SiteUser* carol = older.accounts.find("carol");
    ASSERT_NE(carol, nullptr);
    EXPECT_EQ(carol->holdings.orders, std::vector<std::string> {"901"});
    EXPECT_EQ(carol->holdings.lastDailyDate, "");
    EXPECT_FALSE(carol->holdings.starterPackGranted);
    // The stored number is the next id to give, not the last one given: 7 yields S00000007.
    EXPECT_EQ(older.newServerId(), "S00000007");
}

// Only absence counts as a fresh start. A file that is there but cannot be used throws, so the
// caller never receives an empty state in its place.
TEST(SiteState, AMissingFileIsAFreshStateAndADamagedOneIsRefused) {
    testsupport::TempDir folder;
    EXPECT_EQ(SiteState::load(folder.path() / "none.json").accounts.find("alice"), nullptr);
    const auto damaged = folder.path() / "state.json";
    testsupport::writeFile(damaged, "{\"accounts\":[{\"id\":\"alice\"");
    EXPECT_THROW(SiteState::load(damaged), std::runtime_error);
    // This is well-formed JSON with an array at the top instead of an object, so parsing without
    // error is not enough to be accepted.
    testsupport::writeFile(damaged, "[]");
    EXPECT_THROW(SiteState::load(damaged), std::runtime_error);
}

} // namespace
} // namespace siteserver
