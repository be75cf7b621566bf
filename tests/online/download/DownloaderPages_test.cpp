// The download dialog's addresses: the package marker, the package's address and target, the
// first page and the delivery report in both languages, and the progress percentage.

#include "online/download/DownloaderPages.h"

#include <gtest/gtest.h>

namespace dp = downloader_pages;

namespace {

// The user id holds a space on purpose: it shows which addresses carry the id as it is and which
// carry it coded.
DownloaderSite site(const std::string& language = "English") {
    return {"http://site:8080", "dana k", "C:\\Pages", "/opt/dedu", language};
}

} // namespace

TEST(DownloaderPages, TheMarkerGivesIdAndFileOrNothing) {
    const struct {
        std::string url;
        bool found;
        std::string id;
        std::string file;
    } cases[] = {
        {"http://site/Downloader.html?download=17&file=a b.wbp", true, "17", "a b.wbp"},
        {"http://site/Downloader.html?download=no&file=", true, "no", ""},
        {"http://site/Downloader.html?download=4&file=x.wbp&more=1", true, "4", "x.wbp&more=1"},
        // Only at the very first character: not a marker.
        {"Downloader.html?download=17&file=a.wbp", false, "", ""},
        {"http://site/createWub.asp?u_id=dana", false, "", ""},
    };
    // The file name is everything after "file=", even a further "&more=1", and the id need not be
    // a number.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto marker = dp::parseMarker(c.url);
        // A wrong has_value stops the test here, so the fields below are read only from a marker
        // that was expected.
        ASSERT_EQ(marker.has_value(), c.found);
        if (marker) {
            EXPECT_EQ(marker->downloadId, c.id);
            EXPECT_EQ(marker->fileName, c.file);
        }
    }
    // The id "no" is what makes a marker the end sign; its file name is empty.
    EXPECT_TRUE(dp::parseMarker("http://site/Downloader.html?download=no&file=")->isEnd());
}

TEST(DownloaderPages, OnlyPlainFileNamesMayBeFetched) {
    for (const char* name : {"a b.wbp", "pkg-17.wbp", "x.y.wbp"}) {
        EXPECT_TRUE(dp::isPlainFileName(name)) << name;
    }
    // A percent sign is enough for refusal, so coded forms such as "%2E%2E%2Fx", which decodes to
    // "../x", are caught without decoding. The empty name is refused as well.
    for (const char* name : {"", "../x.wbp", "..", "a/b.wbp", "a\\b.wbp", "%2E%2E%2Fx", "a%2fb.wbp"}) {
        EXPECT_FALSE(dp::isPlainFileName(name)) << name;
    }
}

TEST(DownloaderPages, AddressesInEnglishAndHebrew) {
    const DownloaderSite english = site();
    // The base address and the page are joined with a double slash, and the English addresses
    // carry the user id with its plain space.
    EXPECT_EQ(dp::firstPage(english, true), "http://site:8080//createWub.asp?u_id=dana k");
    EXPECT_EQ(dp::packageUrl(english, "a b.wbp"), "http://site:8080//Factory//dana k//a b.wbp");
    EXPECT_EQ(dp::updateDownloadUrl(english, "17"),
              "http://site:8080//updateDownload.asp?u_id=dana k&n_id=17");
    // The target is joined with a backslash even when the folder is written with forward slashes,
    // so the expected text mixes both.
    EXPECT_EQ(dp::packageTarget(english.installPath), "/opt/dedu\\entemp.wbp");

    const DownloaderSite hebrew = site("hebrew");
    // The first page takes the "h_" prefix but still carries the plain id; only the package folder
    // and the report use the coded one.
    EXPECT_EQ(dp::firstPage(hebrew, true), "http://site:8080//h_createWub.asp?u_id=dana k");
    // The user's folder is "1" and the coded id with each "%" a space; the report carries it coded.
    EXPECT_EQ(dp::packageUrl(hebrew, "p.wbp"), "http://site:8080//Factory//1dana+k//p.wbp");
    EXPECT_EQ(dp::updateDownloadUrl(hebrew, "3"),
              "http://site:8080//h_updateDownload.asp?u_id=dana+k&n_id=3");
    DownloaderSite coded = hebrew;
    coded.userId = "a.b";
    // The dot is coded as "%2E", its percent sign becomes a space, and the leading "1" is added:
    // "a.b" turns into "1a 2Eb".
    EXPECT_EQ(dp::packageUrl(coded, "p.wbp"), "http://site:8080//Factory//1a 2Eb//p.wbp");
}

TEST(DownloaderPages, TheLocalPageLiesInTheLocalSiteFolder) {
    DownloaderSite local = site();
    EXPECT_EQ(dp::firstPage(local, false), "C:\\Pages\\OthersDownload.html");
    local.localSitePath = "C:\\Pages\\";
    // A folder that already ends in a backslash gets no second one, and an empty folder leaves the
    // bare file name without a separator.
    EXPECT_EQ(dp::firstPage(local, false), "C:\\Pages\\OthersDownload.html");
    local.localSitePath.clear();
    EXPECT_EQ(dp::firstPage(local, false), "OthersDownload.html");
}

TEST(DownloaderPages, ProgressIsAWholePercentOfTheKnownSize) {
    EXPECT_EQ(dp::percentOf(50, 200), 25);
    // 100 / 3 is 33.3 and is cut to 33.
    EXPECT_EQ(dp::percentOf(1, 3), 33);
    // An unknown size of 0 gives 0 percent and must not lead to a division by zero.
    EXPECT_EQ(dp::percentOf(7, 0), 0);
    EXPECT_EQ(dp::percentOf(200, 200), 100);
}
