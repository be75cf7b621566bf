// The whole site road against the stand-in server and a real page window: the dialog's first page
// builds the user's orders, each package travels into the catalogue, the delivery reports lead to
// the next, and the end marker closes the dialog.

#include "DownloaderFixture.h"
#include "SeededSite.h"

#include "tools/siteserver/SiteServerFixture.h"

#include "core/events/OnlineEvents.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(SiteDownloadLoop, TwoWaitingPackagesArriveAndTheDialogCloses) {
    const testsupport::TempDir work;
    download_test::seedSiteState(work.path(), "alice", "pw", {"902", "102"});
    testsupport::SiteServerProcess server(work.path());
    const std::string site = "http://127.0.0.1:" + std::to_string(server.port());
    download_test::DownloaderFixture f({{"homeSiteUrl", site}, {"User_id", "alice"}},
                                       HtmlCtrl::webKitPages());
    const std::size_t before = f.characterIds().size();

    DownloadDeduEv download(true);
    f.send(download);
    ASSERT_TRUE(f.downloader().dialogOpen());
    ASSERT_TRUE(f.runUntil([&] { return !f.downloader().dialogOpen(); }, 90s))
        << "installed " << f.installer().installed.size();

    EXPECT_TRUE(f.installer().errors.empty()) << f.installer().errors.front();
    EXPECT_EQ(f.installer().installed.size(), 2u);
    const std::vector<std::string> ids = f.characterIds();
    ASSERT_EQ(ids.size(), before + 2);
    // The catalogue's rows of the two, in the order they came.
    DbTable dedu(db::DEDU::TABLE, f.install.path().string());
    std::vector<std::string> types;
    for (std::size_t i = before; i < ids.size(); ++i) {
        dedu.selectWhere(db::DEDU::ID, ids[i]);
        ASSERT_TRUE(dedu.fetchNext()) << ids[i];
        types.push_back(dedu.getField(db::DEDU::TYPEID));
    }
    EXPECT_EQ(types, (std::vector<std::string> {"902", "102"}));
    EXPECT_TRUE(fs::is_regular_file(f.install.path() / "Thistle" / "Thistle.x"));
    EXPECT_FALSE(fs::exists(f.path("entemp.wbp")));
    // Both were reported delivered: nothing waits on the site any more.
    const auto again = server.get("/createWub.asp?u_id=alice");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->get_header_value("Location"), "/Downloader.html?download=no&file=");
}
