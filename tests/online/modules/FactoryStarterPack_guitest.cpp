// The online starter pack from end to end, against the stand-in server and with real pages: the
// factory's starter page orders it on the site, the site's success page starts the download, and
// every character of the pack arrives in the catalogue.

#include "online/download/DownloaderFixture.h"
#include "online/download/SeededSite.h"

#include "online/modules/factory/Factory.h"
#include "online/modules/factory/FactoryWnd.h"
#include "tools/siteserver/SiteServerFixture.h"

#include "core/events/OnlineEvents.h"
#include "core/settings/IniFile.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

using namespace std::chrono_literals;

TEST(FactoryStarterPack, TheSitesStarterPackArrivesInTheCatalogue) {
    const testsupport::TempDir work;
    download_test::seedSiteState(work.path(), "alice", "pw", {});
    testsupport::SiteServerProcess server(work.path());
    const std::string site = "http://127.0.0.1:" + std::to_string(server.port());
    download_test::DownloaderFixture f({{"homeSiteUrl", site},
                                        {"User_id", "alice"},
                                        {"Password", "pw"},
                                        {"SkinFullFileName", "Skin/MirabelQV600_800/skin.ini"}},
                                       HtmlCtrl::webKitPages());
    const std::size_t before = f.characterIds().size();

    auto* frame = new wxFrame(nullptr, wxID_ANY, "factory", wxPoint(0, 0), wxSize(700, 500));
    frame->Show();
    {
        Factory factory(ModuleContext::fromRoot(*f.root));
        factory.attachTo(*frame);
        const std::string settings = f.path("Factory.ini");
        IniFile(settings).writeString("MAIN_PAGE", "Page", "LocalSite\\FactoryStart.htm");
        IniFile(settings).writeString("CLIENTINFO", "Main_CORD", "0, 0, 460, 290");
        factory.createClient("Main", IniFile(settings), false);
        FactoryWnd& window = *factory.pageWindow();

        // The demo has three series and no pack yet: the starter page is shown.
        ASSERT_TRUE(f.runUntil([&] { return window.currentHost() != nullptr; }, 30s));
        EXPECT_NE(window.page()->currentUrl().find("FactoryStart-ST.htm"), std::string::npos);
        window.page()->runScript("document.querySelector('a[href^=\"PUT_PARAMS-\"]').click()");

        ASSERT_TRUE(f.runUntil([&] { return f.downloader().dialogOpen(); }, 30s)) << "no SUCCEED=YES";
        ASSERT_TRUE(f.runUntil([&] { return !f.downloader().dialogOpen(); }, 120s))
            << "installed " << f.installer().installed.size();
    }
    frame->Destroy();

    EXPECT_TRUE(f.installer().errors.empty()) << f.installer().errors.front();
    const std::vector<std::string> ids = f.characterIds();
    ASSERT_EQ(ids.size(), before + 10);
    DbTable dedu(db::DEDU::TABLE, f.install.path().string());
    dedu.selectWhere(db::DEDU::TYPEID, "WBTQWL");
    EXPECT_TRUE(dedu.fetchNext()) << "the pack holds the factory's starter";
}
