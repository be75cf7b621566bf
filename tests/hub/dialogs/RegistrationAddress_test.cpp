// The sign-up's addresses: the site's form page by installation and language, and the account
// read from the end of the site's last address.
#include "hub/dialogs/RegistrationAddress.h"

#include <gtest/gtest.h>

namespace {

using registration::accountFromFinalAddress;

TEST(RegistrationAddress, TheFormPageFollowsTheInstallationAndTheLanguage) {
    const std::string site = "http://127.0.0.1:8080";
    EXPECT_EQ(registration::secondPage(site, false, "English"), site + "/CDpassport.html");
    EXPECT_EQ(registration::secondPage(site, false, "HEBREW"), site + "/CDpassport.html");
    EXPECT_EQ(registration::secondPage(site, true, "English"), site + "/CDpassportFromCD.asp");
    EXPECT_EQ(registration::secondPage(site, true, "HEBREW"), site + "/CoDPassportFromCD-Heb.html");
    EXPECT_EQ(registration::secondPage(site, true, "Hebrew"), site + "/CoDPassportFromCD-Heb.html");
}

TEST(RegistrationAddress, TheAccountIsReadFromTheEndOfTheFinalAddress) {
    struct Case {
        const char* url;
        const char* userId;
        const char* password;
    };
    const Case cases[] = {
        // The site's own final address.
        {"http://site/signupDone.asp?status=1&user=alice&pass=s3cret&OK", "alice", "s3cret"},
        // Read from the end: earlier parameters and their names do not matter.
        {"http://site/done?a=1&b=2&id=bob&pw=x.y_z-9&OK", "bob", "x.y_z-9"},
        // The last "=" of a part counts.
        {"http://site/done?u=a=carol&p=b=pw&OK", "carol", "pw"},
        // No "=" after the last "&": an empty password; the same for the user id.
        {"http://site/done?user=dave&nopassword&OK", "dave", ""},
        {"http://site/done?x=1&noid&pass=pw&OK", "", "pw"},
        // Values stay as the address spells them (only a CD installation decodes them).
        {"http://site/done?user=J%C3%B6rg&pass=a%2Bb&OK", "J%C3%B6rg", "a%2Bb"},
        // Without any "&" there is nothing to read.
        {"http://site/doneOK", "", ""},
        {"OK", "", ""},
    };
    for (const Case& c : cases) {
        const auto account = accountFromFinalAddress(c.url);
        ASSERT_TRUE(account.has_value()) << c.url;
        EXPECT_EQ(account->userId, c.userId) << c.url;
        EXPECT_EQ(account->password, c.password) << c.url;
    }
}

TEST(RegistrationAddress, OnlyAnAddressEndingWithOkIsFinal) {
    for (const char* url :
         {"http://site/signupDone.asp?user=a&pass=b&OK#top", "http://site/signup.asp?user=a&pass=b",
          "http://site/OK/page", "http://site/done?user=a&pass=b&ok", ""}) {
        EXPECT_FALSE(accountFromFinalAddress(url).has_value()) << url;
    }
}

} // namespace
