#include "platform/net/RequestUrl.h"

#include <gtest/gtest.h>

using platform::net::requestUrl;

namespace {

struct UrlCase {
    const char* given;
    const char* requested;
};

} // namespace

TEST(RequestUrl, PathSeparatorsAndUnsafeBytesBecomeWhatHttpCarries) {
    const UrlCase cases[] = {
        // The picture name brings a Windows separator; doubled slashes are the server's business.
        {"http://h:8080//GamePics//Kiwi\\GamePic.gif", "http://h:8080//GamePics//Kiwi/GamePic.gif"},
        {"http://h/Factory//U//a b.wbp", "http://h/Factory//U//a%20b.wbp"},
        {"http://h/d\xC3\xA4t/\xD7\x90.gif", "http://h/d%C3%A4t/%D7%90.gif"},
        // A '\' right after the host already belongs to the path.
        {"http://h\\x\\y.txt", "http://h/x/y.txt"},
        // The query keeps its '\' but not its spaces or non-ASCII bytes.
        {"http://h/a\\b.asp?u=x\\y z&n=\xC3\xA4", "http://h/a/b.asp?u=x\\y%20z&n=%C3%A4"},
        // Escapes already made stay single; the fragment is never sent.
        {"http://h/a%20b%C3%A4?x=%26", "http://h/a%20b%C3%A4?x=%26"},
        {"http://h/a b#c d", "http://h/a%20b"},
        {"http://h/tab\there", "http://h/tab%09here"},
        {"http://h", "http://h"},
        {"http://h?q=a b", "http://h?q=a%20b"},
    };
    for (const UrlCase& c : cases) {
        EXPECT_EQ(requestUrl(c.given), c.requested) << c.given;
    }
}
