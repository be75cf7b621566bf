// The site module over a fake page window: its start page, the "PUT_PARAMS-" links, the account
// pages that ask for a sign-up first, the thank-you page, its place in the frame, back and
// NavigateToSiteEv.

#include "ModuleFixture.h"

#include "online/modules/ModulePage.h"
#include "online/modules/site/Site.h"
#include "online/modules/site/SiteWnd.h"

#include "core/events/HubEvents.h"
#include "core/events/OnlineEvents.h"
#include "core/settings/IniFile.h"
#include "support/MessageBoxAnswers.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/window.h>

using module_test::ModuleFixture;
using platform::web::NavigationDecision;

namespace {

// A site module opened on a settings file with these lines.
struct OpenSite {
    // The module keeps using the fixture's root and page factory, so the fixture has to be
    // declared first and outlive it. The start page is requested before the constructor ends.
    OpenSite(ModuleFixture& f, const std::string& settings) : module(f.context(), f.pages()) {
        module.attachTo(*f.frame);
        module.createClient("Main", IniFile(f.settingsFile(settings)), false);
    }
    Site module;
};

const std::string home = module_test::site;

} // namespace

// A relative page is placed under the installation folder, a web address is kept whatever the case
// of its scheme, and an empty page stays empty without any account.
TEST(SiteModule, TheStartPageCarriesTheAccount) {
    const struct {
        std::string page;
        std::string opened; // "<install>" stands for the installation folder
    } cases[] = {
        {"site\\index.htm", "<install>\\site\\index.htm?u_id=u1&password=p1"},
        {"HTTP://x/a.htm", "HTTP://x/a.htm?u_id=u1&password=p1"},
        {"https://x/a.htm", "https://x/a.htm?u_id=u1&password=p1"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        ModuleFixture f(3, {{"User_id", "u1"}, {"Password", "p1"}});
        OpenSite open(f, "[CLIENTINFO]\nMain_CORD=10, 20, 300, 200\n[MAIN_PAGE]\nPage=" + c.page + "\n");
        std::string expected = c.opened;
        if (expected.rfind("<install>", 0) == 0) {
            // 9 is the length of "<install>"; the rest of the text follows the real folder.
            expected = f.installPath() + expected.substr(9);
        }
        ASSERT_EQ(f.page().requests().size(), 1u);
        EXPECT_EQ(f.page().requests()[0].address, expected);
    }
}

// Three ways out of the folder: climbing with "..", a path from the root, and a drive letter.
TEST(SiteModule, AStartPageOutsideTheInstallationIsRefused) {
    for (const char* page : {"..\\..\\etc\\passwd.htm", "/etc/passwd.htm", "C:\\x\\y.htm"}) {
        ModuleFixture f;
        // Has to exist before the module opens, because the box is shown while the start page is
        // being worked out.
        const testsupport::MessageBoxAnswers answers(platform::MessageBoxResult::Ok);
        OpenSite open(f, std::string("[MAIN_PAGE]\nPage=") + page + "\n");
        ASSERT_EQ(answers.asked().size(), 1u) << page;
        EXPECT_NE(answers.asked()[0].text.find("outside the installation"), std::string::npos);
        // The refused page is replaced by an empty address, so there is still one request to look
        // at.
        EXPECT_EQ(f.page().requests().at(0).address, "");
    }
}

// What follows the prefix is put behind the site's address and a slash of its own, hence the "//".
// The prefix is found in either case, the path keeps its case, unlike in the factory module, and a
// link that has a query gets "&" instead of "?".
TEST(SiteModule, PutParamsLinksGoToTheSiteWithTheAccount) {
    const struct {
        std::string link;
        std::string target;
    } cases[] = {
        {"file:///i/LocalSite/PUT_PARAMS-games/list.asp", home + "//games/list.asp?u_id=U&password=P&ssma=P"},
        {home + "/PUT_PARAMS-a.asp?x=1", home + "//a.asp?x=1&u_id=U&password=P&ssma=P"},
        {home + "/put_params-b.asp", home + "//b.asp?u_id=U&password=P&ssma=P"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        ModuleFixture f(3, {{"User_id", "U"}, {"Password", "P"}});
        OpenSite open(f, "[MAIN_PAGE]\nPage=\n");
        EXPECT_EQ(f.page().playNavigation(c.link), NavigationDecision::cancel);
        // The load is posted while the link is being cancelled; until this runs, the last request
        // is still the start page.
        f.runPosted();
        EXPECT_EQ(f.page().requests().back().address, c.target);
        EXPECT_EQ(open.module.pageWindow()->lastUrl(), c.target);
        EXPECT_EQ(f.recorder().signUps, 0);
    }
}

TEST(SiteModule, AccountPagesAskForASignUpFirst) {
    // Without an account, refused: the page stays.
    {
        ModuleFixture f;
        OpenSite open(f, "[MAIN_PAGE]\nPage=\n");
        EXPECT_EQ(f.page().playNavigation(home + "/hof.asp"), NavigationDecision::cancel);
        f.runPosted();
        EXPECT_EQ(f.recorder().signUps, 1);
        // The one request is the empty start page, so the refusal loaded nothing.
        EXPECT_EQ(f.page().requests().size(), 1u);
    }
    // Accepted: the page loads with the new account; a "PUT_PARAMS-" account page likewise.
    {
        ModuleFixture f;
        // Set before the link is followed, so that the recorder stores this account and accepts
        // the sign-up.
        f.recorder().signUpUser = "newkid";
        f.recorder().signUpPassword = "pw9";
        OpenSite open(f, "[MAIN_PAGE]\nPage=\n");
        EXPECT_EQ(f.page().playNavigation(home + "/Store/list.htm?a=1"), NavigationDecision::cancel);
        f.runPosted();
        // An account page gets u_id, ssma and pwd, whereas a "PUT_PARAMS-" link gets u_id,
        // password and ssma; both ssma and the password field carry the same value.
        EXPECT_EQ(f.page().requests().back().address,
                  home + "/Store/list.htm?a=1&u_id=newkid&ssma=pw9&pwd=pw9");
        // With the account now stored the reload goes on unchanged.
        EXPECT_EQ(f.page().playNavigation(f.page().requests().back().address), NavigationDecision::allow);
        EXPECT_EQ(f.page().playNavigation(home + "/PUT_PARAMS-news.asp"), NavigationDecision::cancel);
        f.runPosted();
        EXPECT_EQ(f.page().requests().back().address, home + "//news.asp?u_id=newkid&password=pw9&ssma=pw9");
        // Still one: the second link found the account in the profile and did not ask again.
        EXPECT_EQ(f.recorder().signUps, 1);
    }
    // Another site's page never gets the account and asks for nothing.
    {
        ModuleFixture f;
        OpenSite open(f, "[MAIN_PAGE]\nPage=\n");
        // No account is stored here either, yet the page is allowed at once, because the host is
        // not the site's.
        EXPECT_EQ(f.page().playNavigation("http://elsewhere.example/news.htm"), NavigationDecision::allow);
        EXPECT_EQ(f.recorder().signUps, 0);
    }
}

// The page name is compared with its case, unlike the factory's success marker, and the host has
// to be the site's.
TEST(SiteModule, OnlyTheSitesThankYouPageStartsTheDownload) {
    const struct {
        std::string url;
        bool downloads;
    } cases[] = {
        {home + "/ThankYou.htm", true},
        {home + "/thankyou.htm", false},
        {"http://elsewhere.example/ThankYou.htm", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        ModuleFixture f(3, {{"User_id", "U"}});
        OpenSite open(f, "[MAIN_PAGE]\nPage=\n");
        f.page().playNavigation(c.url);
        const auto& seen = f.recorder().seen;
        // The 1 says that the download comes from the server. Counting the entries also catches a
        // download started twice.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "DownloadDeduEv:1"), c.downloads ? 1 : 0);
    }
}

// Of the three values only "1.0" toggles the tree; "0.9" and an empty value leave it alone.
TEST(SiteModule, PlaceInTheFrameAndTheTreeToggle) {
    const struct {
        std::string toggle;
        int toggles;
    } cases[] = {{"1.0", 1}, {"0.9", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toggle);
        ModuleFixture f;
        const std::string settings =
            f.settingsFile("[CLIENTINFO]\nMain_CORD=10, 20, 300, 200\nTOGGLE_TREE_ONSTART=" + c.toggle +
                           "\n[MAIN_PAGE]\nPage=\n");
        Site module(f.context(), f.pages());
        module.attachTo(*f.frame);
        module.createClient("Main", IniFile(settings), false);
        // A layout change moves the page and never toggles.
        module.createClient("Main", IniFile(settings), true);
        // Let the root run once before counting, so that a toggle sent from its tick is not
        // missed.
        f.root->tick();
        const auto& seen = f.recorder().seen;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "ButtonPressedEv:BUTTON_TOGGLE"), c.toggles);
        // The layout change must not load the page again, so the request of the first call stays
        // the only one.
        EXPECT_EQ(f.page().requests().size(), 1u);
    }
}

TEST(SiteModule, BackAndPagesAskedForByOthers) {
    ModuleFixture f;
    Site module(f.context(), f.pages());
    // Before its window exists the module does nothing with either.
    NavigateToSiteEv early(home + "/x.htm");
    // Given to the module directly, since it is not yet the root's active module. There is nothing
    // to compare here: the two calls only have to return without a window.
    module.execEvent(early);
    module.onButton(Site::backButton);

    module.attachTo(*f.frame);
    module.createClient("Main", IniFile(f.settingsFile("[MAIN_PAGE]\nPage=\n")), false);
    // From here the events go through the root, which passes them on to its active module, as in
    // the running program.
    f.root->setActiveModule(&module);
    NavigateToSiteEv show(home + "/qv_site/store.htm?u_id=U");
    f.root->execEvent(show);
    EXPECT_EQ(f.page().requests().back().address, home + "/qv_site/store.htm?u_id=U");
    ButtonPressedEv back(Site::backButton);
    f.root->execEvent(back);
    EXPECT_EQ(f.page().backs(), 1);
    // The module is declared after the fixture and so is destroyed before it; the root must not
    // keep a pointer to it.
    f.root->setActiveModule(nullptr);
}

TEST(SiteModule, ARealPageWindowGoesWithTheModule) {
    // The page window takes its web view down itself; the module must not destroy it a second time.
    ModuleFixture f;
    // Declared outside the block because it is needed after the module is gone. From then on it is
    // only compared, never followed.
    wxWindow* view = nullptr;
    {
        Site module(f.context(), HtmlCtrl::webKitPages());
        module.attachTo(*f.frame);
        module.createClient("Main",
                            IniFile(f.settingsFile("[CLIENTINFO]\nMain_CORD=0, 0, 300, 200\n"
                                                   "[MAIN_PAGE]\nPage=LocalSite\\SiteStart.htm\n")),
                            false);
        ASSERT_NE(module.pageWindow(), nullptr);
        view = module.pageWindow()->page()->window();
        ASSERT_NE(view, nullptr);
        // Waits until the page has an address, so that the module is taken down with a web view
        // that is really in use.
        testsupport::waitUntilPumping([&] { return !module.pageWindow()->page()->currentUrl().empty(); });
    }
    // Lets wx finish any destruction still waiting in the event queue before the frame's children
    // are looked at.
    testsupport::pumpEvents();
    // IndexOf compares pointers, so it can be asked about a view that no longer exists.
    EXPECT_EQ(f.frame->GetChildren().IndexOf(view), wxNOT_FOUND);
}
