// The URL helpers that every page window and the logs share: markers, masked accounts, script
// arguments and the site's origin.

#include "core/web/AccountMask.h"
#include "core/web/ScriptQuote.h"
#include "core/web/SiteOrigin.h"
#include "core/web/UrlMarkers.h"

#include <gtest/gtest.h>

namespace {

TEST(ContainsAfterFirst, AMarkerCountsOnlyAfterTheFirstCharacter) {
    struct Case {
        const char* url;
        const char* marker;
        bool found;
    };
    const Case cases[] = {
        {"HTTP://SITE/CUSTODY.ASP?X=1", "CUSTODY", true},
        {"CUSTODY.ASP", "CUSTODY", false}, // at the very start
        {"XCUSTODY", "CUSTODY", true},
        {"C", "C", false},
        {"", "C", false},
        {"HTTP://SITE/custody.asp", "CUSTODY", false}, // compared as given
    };
    for (const auto& c : cases) {
        EXPECT_EQ(containsAfterFirst(c.url, c.marker), c.found) << c.url << " / " << c.marker;
    }
    EXPECT_TRUE(containsAfterFirst(upperCaseUrl("http://site/custody.asp"), "CUSTODY"));
    EXPECT_EQ(upperCaseUrl("a\xD7\x94z?q=b"), "A\xD7\x94Z?Q=B"); // UTF-8 bytes untouched
}

TEST(MaskAccountInUrl, EveryPasswordKeyIsMaskedWhereverItStands) {
    struct Case {
        const char* url;
        const char* masked;
    };
    const Case cases[] = {
        {"http://h/a.asp?u_id=kid&password=secret&x=1", "http://h/a.asp?u_id=kid&password=****&x=1"},
        {"?PWD=a&Ssma=b&U_PASS=c", "?PWD=****&Ssma=****&U_PASS=****"},
        {"?password=a&password=b", "?password=****&password=****"},
        // A second "?" starts keys too, as the server's query parser reads it.
        {"?u_id=a&password=b?u_id=a&password=b&starterPack=yes",
         "?u_id=a&password=****?u_id=a&password=****&starterPack=yes"},
        {"?password=a?PWD=b", "?password=****?PWD=****"},
        {"?pwd=a#top", "?pwd=****#top"},
        {"?pwd=", "?pwd=****"},
        // The sign-up's last address names the password "pass".
        {"/signupDone.asp?status=1&user=kid&pass=secret&OK",
         "/signupDone.asp?status=1&user=kid&pass=****&OK"},
        // Keys that only look alike, and text outside a query, stay.
        {"?password2=a&mypwd=b&xpassword=c&passes=d", "?password2=a&mypwd=b&xpassword=c&passes=d"},
        {"password=a", "password=a"},
        {"no query", "no query"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(maskAccountInUrl(c.url), c.masked) << c.url;
    }
}

TEST(JsQuote, NoValueCanLeaveItsString) {
    struct Case {
        const char* text;
        Apostrophes apostrophes;
        const char* quoted;
    };
    const Case cases[] = {
        {"Kiwi", Apostrophes::keep, "'Kiwi'"},
        {"", Apostrophes::keep, "''"},
        {"O'Neil", Apostrophes::keep, "'O\\'Neil'"},
        {"O'Neil", Apostrophes::remove, "'ONeil'"},
        // Removing first: an escaped apostrophe cannot come back through a backslash.
        {"a\\'b", Apostrophes::remove, "'a\\\\b'"},
        {"a\\'b", Apostrophes::keep, "'a\\\\\\'b'"},
        {"line\r\nnext", Apostrophes::keep, "'line\\r\\nnext'"},
        {"a\xE2\x80\xA8z\xE2\x80\xA9", Apostrophes::keep, "'a\\u2028z\\u2029'"},
        // Other UTF-8 text, Hebrew and the near neighbours of the separators, passes unchanged.
        {"\xD7\x94\xD7\x90 \xE2\x80\xA7\xE2\x80\xAA", Apostrophes::keep,
         "'\xD7\x94\xD7\x90 \xE2\x80\xA7\xE2\x80\xAA'"},
        {"x');alert(1);('", Apostrophes::keep, "'x\\');alert(1);(\\''"},
        {"x');alert(1);('", Apostrophes::remove, "'x);alert(1);('"},
        {"tail\xE2\x80", Apostrophes::keep, "'tail\xE2\x80'"}, // a cut-off sequence stays as it is
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jsQuote(c.text, c.apostrophes), c.quoted) << c.text;
    }
}

TEST(IsSiteOrigin, SchemeHostAndPortOfTheSite) {
    const std::string home = "http://127.0.0.1:8080/";
    struct Case {
        const char* url;
        bool site;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/factory.asp?x=1", true},
        {"HTTP://127.0.0.1:8080", true},
        {"http://127.0.0.1:8080#top", true},
        {"http://127.0.0.1:08080/a", true},
        {"http://127.0.0.1:8081/a", false},
        {"http://127.0.0.1/a", false},
        {"https://127.0.0.1:8080/a", false},
        {"http://127.0.0.2:8080/a", false},
        {"http://evil.example/?http://127.0.0.1:8080/", false},
        {"http://127.0.0.1:8080@evil.example/a", false}, // the site as an account name
        {"http://user@127.0.0.1:8080/a", true},
        {"http://127.0.0.1:8080.evil.example/", false},
        {"about:blank", false},
        {"127.0.0.1:8080/a", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isSiteOrigin(c.url, home, "/opt/demo"), c.site) << c.url;
    }

    // Default ports and letter case of the host.
    EXPECT_TRUE(isSiteOrigin("http://Site.Example:80/a", "http://site.example/", "/opt/demo"));
    EXPECT_TRUE(isSiteOrigin("https://site.example/a", "https://SITE.example:443", "/opt/demo"));
    EXPECT_FALSE(isSiteOrigin("http://site.example:443/a", "https://site.example/", "/opt/demo"));
    EXPECT_TRUE(isSiteOrigin("http://[::1]:9/a", "http://[::1]:9/", "/opt/demo"));
    EXPECT_FALSE(isSiteOrigin("http://[::1]:9/a", "http://[::2]:9/", "/opt/demo"));
    // No site configured: no web page is the site's.
    EXPECT_FALSE(isSiteOrigin("http://127.0.0.1:8080/a", "", "/opt/demo"));
}

TEST(IsSiteOrigin, FilePagesOnlyInsideTheInstallation) {
    struct Case {
        const char* url;
        bool inside;
    };
    const Case cases[] = {
        {"file:///opt/demo/qv_site/main.htm", true},
        {"file:///opt/demo/qv_site/main.htm?u_id=a#x", true},
        {"file://localhost/opt/demo/a.htm", true},
        {"FILE:///opt/demo/a%20b.htm", true},
        {"file:/opt/demo/a.htm", true},
        {"file:///opt/demo/%D7%94.htm", true},
        {"file:///opt/demo2/a.htm", false}, // beside, not inside
        {"file:///opt/demo/../secret/a.htm", false},
        {"file:///opt/demo/%2E%2E/secret/a.htm", false}, // decoded before the test
        {"file:///opt/demo/a/..%2F..%2Fetc/passwd", false},
        {"file:///opt/demo/a%00.htm", false},
        {"file:///opt/demo/a%zz.htm", false},
        {"file:///opt/demo/a%2", false},
        {"file://other.host/opt/demo/a.htm", false},
        {"file:///etc/passwd", false},
        {"file://opt/demo/a.htm", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isSiteOrigin(c.url, "http://127.0.0.1:8080/", "/opt/demo"), c.inside) << c.url;
        EXPECT_EQ(isSiteOrigin(c.url, "http://127.0.0.1:8080/", "/opt/demo/"), c.inside) << c.url;
    }
    // Without an installation folder, or with a relative one, no file page counts.
    EXPECT_FALSE(isSiteOrigin("file:///opt/demo/a.htm", "", ""));
    EXPECT_FALSE(isSiteOrigin("file:///opt/demo/a.htm", "", "opt/demo"));
    // A file page is never the web site's, whatever homeSiteUrl says.
    EXPECT_FALSE(isSiteOrigin("file:///opt/demo/a.htm", "file:///opt/demo/", "/elsewhere"));
}

} // namespace
