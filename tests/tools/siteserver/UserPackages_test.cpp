// The package folder's user component: the id as spelt, or the Hebrew interface's form "1" + the
// URL-coded id with each "%" as a space.

#include "tools/siteserver/UserPackages.h"

#include <gtest/gtest.h>

namespace siteserver {
namespace {

TEST(UserPackages, MapsBothFolderFormsToTheAccount) {
    AccountStore accounts;
    accounts.signUp("alice", "x");
    accounts.signUp("1a", "x");
    // Sign-up takes ASCII only; a Hebrew id comes from an older state file.
    Json state;
    state["accounts"] =
        Json::Array {Json(Json::Object {{"id", Json("\xD7\x90\xD7\x91 z")}, {"password", Json("x")}}),
                     Json(Json::Object {{"id", Json("alice")}, {"password", Json("x")}})};
    const AccountStore withHebrew = AccountStore::fromJson(state["accounts"]);

    struct Case {
        const AccountStore* store;
        const char* component;
        const char* user;
    };
    const Case cases[] = {
        {&accounts, "alice", "alice"},
        {&accounts, "ALICE", "alice"},
        {&accounts, "1alice", "alice"},
        {&accounts, "1a", "1a"},
        {&accounts, "bob", ""},
        {&accounts, "1", ""},
        {&accounts, "", ""},
        {&withHebrew, "1 D7 90 D7 91+z", "\xD7\x90\xD7\x91 z"},
        {&withHebrew, "1 d7 90 d7 91+z", "\xD7\x90\xD7\x91 z"},
        {&withHebrew, "1 D7 90", ""},
        {&withHebrew, "1 ZZ", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(factoryFolderUser(c.component, *c.store), c.user) << c.component;
    }
}

} // namespace
} // namespace siteserver
