// The request log never holds a password: every password key is masked wherever the query parser
// would find it.

#include "tools/siteserver/RequestLog.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace siteserver {
namespace {

TEST(RequestLog, MasksEveryPasswordKey) {
    struct Case {
        const char* target;
        const char* logged;
    };
    // Keys are compared after decoding and in any case, but logged as they came: "pass%77ord" is
    // masked, while "p+w+d" decodes to "p w d" and is not. A value runs to the next "&" or "?", so
    // "a=b" goes as a whole. A key without "=" stays, and so does text before the first "?".
    const Case cases[] = {
        {"/createWub.asp?u_id=alice&password=s1", "/createWub.asp?u_id=alice&password=***"},
        {"/m.asp?pwd=s1&ssma=s2&u_pass=s3&nn=2", "/m.asp?pwd=***&ssma=***&u_pass=***&nn=2"},
        {"/f.asp?u_id=a&PASSWORD=s1?u_id=a&Password=s2&starterPack=yes",
         "/f.asp?u_id=a&PASSWORD=***?u_id=a&Password=***&starterPack=yes"},
        {"/x?pass%77ord=s1&p+w+d=s2", "/x?pass%77ord=***&p+w+d=s2"},
        {"/signup.asp?user=bob&pass=s1", "/signup.asp?user=bob&pass=***"},
        {"/x?password=&passage=ok&password", "/x?password=***&passage=ok&password"},
        {"/x?password=a=b&&", "/x?password=***&&"},
        {"/password=s1", "/password=s1"},
        {"/x", "/x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(maskPasswords(c.target), c.logged) << c.target;
    }
}

TEST(RequestLog, WritesOneMaskedLinePerRequest) {
    testsupport::TempDir folder;
    const auto file = folder.path() / "requests.log";
    {
        // The log is closed at the end of this block, so the test does not rely on lines reaching
        // the file while it is open.
        RequestLog log(file);
        log.write("GET", "/createWub.asp?u_id=alice&u_pass=hidden1", 302);
        log.write("GET", "/nothing.gif", 404);
    }
    const std::string text = testsupport::readFile(file);
    EXPECT_EQ(text.find("hidden1"), std::string::npos) << text;
    // The status comes first here although write() takes it last; the newline shows that nothing
    // follows the mask.
    EXPECT_NE(text.find(" 302 GET /createWub.asp?u_id=alice&u_pass=***\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" 404 GET /nothing.gif\n"), std::string::npos) << text;
}

} // namespace
} // namespace siteserver
