// The exchange against the stand-in server and with real pages: a character offered on the market
// is marked as posted (renamed to the market's form on a CD installation), an accepted swap takes
// the given character away and downloads the received one, and a character taken back comes home.

#include "online/download/DownloaderFixture.h"

#include "online/modules/exchange/Exchange.h"
#include "online/modules/exchange/ExchangeWnd.h"
#include "tools/siteserver/SiteServerFixture.h"
#include "tools/siteserver/SiteState.h"

#include "core/catalogue/Wub.h"
#include "core/catalogue/Wubker.h"
#include "core/events/CatalogueEvents.h"
#include "core/settings/IniFile.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <fstream>

using namespace std::chrono_literals;

namespace {

// The server's state: the account alice and one trader, who answers every new offer at once.
void seedMarket(const std::filesystem::path& folder) {
    siteserver::SiteState state;
    state.accounts.signUp("alice", "pw");
    state.accounts.signUp("Mia", "mia-pw");
    state.market.traders = {"Mia"};
    state.save(folder / "state.json");
}

// The DEDU row's location; empty when the row is gone.
std::string locationOf(const download_test::DownloaderFixture& f, const std::string& id) {
    DbTable dedu(db::DEDU::TABLE, f.install.path().string());
    if (!dedu.selectWhere(db::DEDU::ID, id) || !dedu.fetchNext()) {
        return {};
    }
    return dedu.getField(db::DEDU::LOCATION);
}

// The exchange module in a frame of its own, on the installation's market page, which forwards to
// the site's market.
class OpenMarket {
public:
    OpenMarket(download_test::DownloaderFixture& f, const std::string& site) : m_f(f) {
        std::ofstream(f.path("LocalSite/SiteAddress.js")) << "var siteAddress = \"" << site << "\";\n";
        m_frame = new wxFrame(nullptr, wxID_ANY, "exchange", wxPoint(0, 0), wxSize(700, 500));
        m_frame->Show();
        module = std::make_unique<Exchange>(ModuleContext::fromRoot(*f.root));
        module->attachTo(*m_frame, [this](const std::string& name, bool show) { shown[name] = show; });
        const std::string settings = f.path("Exchange.ini");
        IniFile(settings).writeString("MAIN_PAGE", "Page", "LocalSite\\Exchange.htm");
        IniFile(settings).writeString("CLIENTINFO", "Main_CORD", "0, 0, 640, 440");
        module->createClient("Main", IniFile(settings), false);
        f.root->setActiveModule(module.get());
    }
    ~OpenMarket() {
        m_f.root->setActiveModule(nullptr);
        module.reset();
        m_frame->Destroy();
    }

    ExchangeWnd& window() const { return *module->pageWindow(); }
    std::string url() const { return window().page()->currentUrl(); }
    // The market itself, loaded and ready for picks (no custody report on the way).
    bool onMarket() const {
        return window().pageReady() && url().find("market.asp") != std::string::npos &&
               url().find("downloadCustody") == std::string::npos;
    }
    bool waitForMarket() const {
        return m_f.runUntil([this] { return onMarket(); }, 30s);
    }

    // The tree's double-click on a character: its pick, the activation and the pick after it.
    void doubleClick(const std::string& id) const {
        Wub* wub = m_f.root->wubker()->findWubById(id);
        ASSERT_NE(wub, nullptr) << id;
        PickedWubEv first(wub);
        m_f.send(first);
        ActivateWubEv activate(wub);
        m_f.send(activate);
        PickedWubEv second(wub);
        m_f.send(second);
    }
    // Offers the character and posts the offer on the market's posting page.
    void offer(const std::string& id) const {
        doubleClick(id);
        ASSERT_TRUE(m_f.runUntil(
            [this] { return window().pageReady() && window().onPostPage() && !window().onReplyPage(); }, 30s))
            << url();
        window().runScript("document.getElementById('postLink').click()");
    }

    std::unique_ptr<Exchange> module;
    std::map<std::string, bool> shown;

private:
    download_test::DownloaderFixture& m_f;
    wxFrame* m_frame {nullptr};
};

} // namespace

TEST(ExchangeMarket, OfferSwapAndTakeBackOnline) {
    const testsupport::TempDir work;
    seedMarket(work.path());
    testsupport::SiteServerProcess server(work.path());
    const std::string site = "http://127.0.0.1:" + std::to_string(server.port());
    download_test::DownloaderFixture f({{"homeSiteUrl", site}, {"User_id", "alice"}, {"Password", "pw"}},
                                       HtmlCtrl::webKitPages());
    const std::size_t before = f.characterIds().size();
    OpenMarket market(f, site);
    ASSERT_TRUE(market.waitForMarket()) << market.url();

    // Online the character is posted under its own id: only its location changes.
    market.offer("Bumble-1");
    ASSERT_TRUE(f.runUntil([&] { return locationOf(f, "Bumble-1") == "s" && market.onMarket(); }, 30s))
        << market.url();

    // The trader answered at once: accepting the swap gives Bumble away and brings the trader's
    // character through the download dialog.
    market.window().runScript("document.querySelector('input[type=radio]').click()");
    ASSERT_TRUE(f.runUntil([&] { return market.shown[Exchange::dealDoneButton]; }, 30s));
    market.module->onButton(Exchange::dealDoneButton);
    ASSERT_TRUE(
        f.runUntil([&] { return f.installer().installed.size() == 1 && !f.downloader().dialogOpen(); }, 120s))
        << market.url();
    EXPECT_TRUE(f.installer().errors.empty()) << f.installer().errors.front();
    EXPECT_EQ(locationOf(f, "Bumble-1"), "");
    EXPECT_EQ(f.characterIds().size(), before);

    // A character taken back is in the collection again.
    ASSERT_TRUE(market.waitForMarket());
    market.offer("Clover-1");
    ASSERT_TRUE(f.runUntil([&] { return locationOf(f, "Clover-1") == "s" && market.onMarket(); }, 30s));
    market.window().runScript("document.querySelector('a[href*=\"withdraw.asp\"]').click()");
    ASSERT_TRUE(f.runUntil([&] { return locationOf(f, "Clover-1") == "c"; }, 30s)) << market.url();
}

TEST(ExchangeMarket, OnACdInstallationALocalCharacterTakesTheMarketsId) {
    const testsupport::TempDir work;
    seedMarket(work.path());
    testsupport::SiteServerProcess server(work.path());
    const std::string site = "http://127.0.0.1:" + std::to_string(server.port());
    // A character built on this machine has an id beginning "1-".
    download_test::DownloaderFixture f(
        {{"homeSiteUrl", site}, {"User_id", "alice"}, {"Password", "pw"}}, HtmlCtrl::webKitPages(),
        [](const std::filesystem::path& installation) {
            DbTable dedu(db::DEDU::TABLE, installation.string());
            ASSERT_TRUE(dedu.selectWhere(db::DEDU::ID, "Bumble-1") && dedu.fetchNext());
            dedu.setField(db::DEDU::ID, "1-Bumble");
            dedu.updateWhere(db::DEDU::ID, "Bumble-1");
        });
    f.root->setCdInstallation(true);
    OpenMarket market(f, site);
    ASSERT_TRUE(market.waitForMarket()) << market.url();

    market.offer("1-Bumble");
    ASSERT_TRUE(
        f.runUntil([&] { return locationOf(f, "L-alice-1-Bumble") == "s" && market.onMarket(); }, 30s))
        << market.url();
    EXPECT_EQ(locationOf(f, "1-Bumble"), "");
    EXPECT_NE(f.root->wubker()->findWubById("L-alice-1-Bumble"), nullptr);
}
