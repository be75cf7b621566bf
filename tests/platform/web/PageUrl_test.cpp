/*
 * Checks how pageUrlFor turns an address into the URL to open. Local paths may have backslashes
 * and the wrong letter case; the file found on disk gives the real spelling, its path is
 * percent-encoded and the query stays as written. Addresses that already have a scheme come back
 * unchanged. The parameterized cases run under a temporary folder, and a separate test covers
 * relative paths.
 */
#include "platform/web/PageWindow.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using platform::web::pageUrlFor;

namespace {

struct UrlCase {
    const char* address;
    const char* onDisk;       // created under the folder; "" when none
    const char* expectedTail; // the URL after "file://" + folder, or the whole URL for web URLs
};

class PageUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(PageUrlTest, FindsTheFileAndKeepsTheQuery) {
    const auto& param = GetParam();
    const testsupport::TempDir folder;
    // The file has to exist before pageUrlFor is called, since its spelling on disk decides the
    // result.
    if (*param.onDisk != '\0') {
        std::filesystem::create_directories((folder.path() / param.onDisk).parent_path());
        testsupport::writeFile(folder.path() / param.onDisk, "<html></html>");
    }
    const std::string base = folder.path().string();
    // A colon marks an address as a complete URL, which also covers HTTPS in capitals. Other
    // addresses are placed under the folder, so a local case must not contain a colon.
    const std::string address = std::string(param.address).starts_with("http") ||
                                        std::string(param.address).find(':') != std::string::npos
                                    ? param.address
                                    : base + "/" + param.address;
    const std::string expected =
        address == param.address ? param.expectedTail : "file://" + base + param.expectedTail;
    EXPECT_EQ(pageUrlFor(address), expected);
}

// In odd\100%#1.htm the percent sign becomes %25 and the hash %23, while the space in ?a=b c stays
// raw because it is in the query. The missing file keeps its capital P: only its backslash is
// turned.
INSTANTIATE_TEST_SUITE_P(
    Addresses, PageUrlTest,
    ::testing::Values(UrlCase {"Data\\QV_Site\\Page.HTM?x=1", "data/qv_site/page.htm",
                               "/data/qv_site/page.htm?x=1"},
                      UrlCase {"Data\\QV_Site\\Page.HTM", "data/qv_site/page.htm", "/data/qv_site/page.htm"},
                      UrlCase {"My Pages\\start page.htm?a=b c", "my pages/Start Page.htm",
                               "/my%20pages/Start%20Page.htm?a=b c"},
                      UrlCase {"Seiten\\\xC3\xBC"
                               "ber.htm",
                               "seiten/\xC3\xBC"
                               "ber.htm",
                               "/seiten/%C3%BCber.htm"},
                      UrlCase {"odd\\100%#1.htm", "odd/100%#1.htm", "/odd/100%25%231.htm"},
                      UrlCase {"missing\\Page.htm?q", "", "/missing/Page.htm?q"},
                      UrlCase {"http://127.0.0.1:8080/Site/Page.htm?x=\\y", "",
                               "http://127.0.0.1:8080/Site/Page.htm?x=\\y"},
                      UrlCase {"HTTPS://example.test/", "", "HTTPS://example.test/"},
                      UrlCase {"about:blank", "", "about:blank"},
                      UrlCase {"data:text/html,<p>hi</p>", "", "data:text/html,<p>hi</p>"},
                      UrlCase {"file:///tmp/a%20b.htm", "", "file:///tmp/a%20b.htm"}));

TEST(PageUrl, AnEmptyAddressIsAnEmptyPage) {
    // A module without a start page opens nothing rather than the working folder.
    EXPECT_EQ(pageUrlFor(""), "about:blank");
}

TEST(PageUrl, RelativePathsStartAtTheWorkingFolder) {
    const testsupport::TempDir folder;
    std::filesystem::create_directories(folder.path() / "data/qv_site");
    testsupport::writeFile(folder.path() / "data/qv_site/page.htm", "<html></html>");
    const auto previous = std::filesystem::current_path();
    // The working folder belongs to the whole process, so it is put back before the result is
    // checked.
    std::filesystem::current_path(folder.path());
    const std::string url = pageUrlFor("Data\\QV_Site\\Page.HTM?x=1");
    std::filesystem::current_path(previous);
    // The system reports the working folder with symbolic links resolved, hence the canonical form
    // here.
    EXPECT_EQ(url,
              "file://" + std::filesystem::canonical(folder.path()).string() + "/data/qv_site/page.htm?x=1");
}

} // namespace
