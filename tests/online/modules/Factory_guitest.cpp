// The factory module over a fake page window: the start page and its starter flag, the rewritten
// links with the account handed to the page's script, the daily character, the starter pack, the
// success marker, the store link, and traces without the password.

#include "ModuleFixture.h"

#include "online/modules/factory/Factory.h"
#include "online/modules/factory/FactoryWnd.h"

#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "support/MessageBoxAnswers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using module_test::ModuleFixture;
using platform::web::NavigationDecision;

namespace {

// Held as a string, unlike the char array it is copied from, so that home + "/x.asp" concatenates.
const std::string home = module_test::site;

// tm counts years from 1900 and months from 0, so day(2026, 12, 17) holds tm_year 126, tm_mon 11
// and tm_mday 17. The other fields stay zero, the weekday included.
std::tm day(int year, int month, int dayOfMonth) {
    std::tm date {};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = dayOfMonth;
    return date;
}

// A factory window opened on a local start page, the clock at *today.
struct OpenFactory {
    // The clock keeps the pointer and reads it at each call, so a test can move the date while the
    // window is open; the date and the fixture must both outlive this object. Without a pointer it
    // is always 17 December 2026.
    OpenFactory(ModuleFixture& f, std::tm* today = nullptr)
        : window(f.root.get(), f.pages(), nullptr,
                 [today] { return today != nullptr ? *today : day(2026, 12, 17); }) {
        window.setParent(f.frame);
        // The start page is requested within this call, so a test can read requests().at(0) as
        // soon as the object exists.
        window.createClient(
            "Main", IniFile(f.settingsFile("[MAIN_PAGE]\nPage=LocalSite\\FactoryStart.htm\n")), false);
    }
    FactoryWnd window;
};

// Counts whole entries only: "PrepareWUBAtFactory:" does not count "PrepareWUBAtFactory:WBTQWL".
long countOf(const std::vector<std::string>& seen, const std::string& what) {
    return std::count(seen.begin(), seen.end(), what);
}

} // namespace

// The cases lie on both sides of the limit: six series still get the starter page, seven do not,
// and j703 = 1 takes it away even with three. nn is the number of series less one, but not below
// 0, so both 0 series and 1 less than none stay at nn=0.
TEST(FactoryModule, TheStartPageCarriesTheStarterFlagAndTheAccountTwice) {
    const struct {
        int series;
        int ordered; // j703
        std::string page;
        std::string query;
    } cases[] = {
        {0, 0, "FactoryStart-ST.htm", "starterPack=yes&nn=0"},
        {3, 0, "FactoryStart-ST.htm", "starterPack=yes&nn=2"},
        {6, 0, "FactoryStart-ST.htm", "starterPack=yes&nn=5"},
        {7, 0, "FactoryStart.htm", "starterPack=no&nn=6"},
        {3, 1, "FactoryStart.htm", "starterPack=no&nn=2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.series);
        ModuleFixture f(c.series,
                        {{"User_id", "u.1"}, {"Password", "p.1"}, {"j703", std::to_string(c.ordered)}});
        OpenFactory open(f);
        // A dot in the account never moves "-ST": the query is split off first.
        EXPECT_EQ(f.page().requests().at(0).address, f.installPath() + "\\LocalSite\\" + c.page +
                                                         "?u_id=u.1&password=p.1?u_id=u.1&password=p.1&" +
                                                         c.query + "&GameVer=1");
    }
}

// The account holds an apostrophe and a backslash on purpose: both go into the address as they
// are, but have to be escaped inside the quoted script arguments.
TEST(FactoryModule, PutParamsLinksHandTheAccountToThePageFirst) {
    ModuleFixture f(3, {{"User_id", "kid's"}, {"Password", "p\\w"}});
    OpenFactory open(f);
    // Puts the page on a local address before its link is followed. From a foreign page the script
    // would not run, as AnotherSitesPageNeverHearsTheAccount shows.
    f.page().playNavigation("file://" + f.installPath() + "/LocalSite/FactoryStart-ST.htm");
    EXPECT_EQ(f.page().playNavigation("file:///x/LocalSite/PUT_PARAMS-orderStarter.asp"),
              NavigationDecision::cancel);
    // The clicked link itself is cancelled; the rewritten address is loaded from posted work, so
    // it is in requests() only after this call.
    f.runPosted();
    // The path and the page's own values are upper-cased; the account keeps its case (encoded in
    // Hebrew only); a skin for 800 × 600 says so.
    EXPECT_EQ(f.page().requests().back().address,
              home + "/ORDERSTARTER.ASP?u_id=kid's&password=p\\w&starterPack=no&resltn=640");
    ASSERT_EQ(f.page().scripts().size(), 1u);
    // Without the C++ escapes the script reads injectUserDetails('kid\'s','p\\w'), which the
    // page's script engine turns back into kid's and p\w.
    EXPECT_EQ(f.page().scripts()[0], "injectUserDetails('kid\\'s','p\\\\w')");
}

// Against the test above, starterModule is set and the skin is empty; the link then ends in
// starterPack=yes and resltn=1024 instead of no and 640.
TEST(FactoryModule, WithoutASkinTheLinkSaysSoAndUsesTheLargeResolution) {
    ModuleFixture f(3, {{"User_id", "U"}, {"Password", "P"}, {"starterModule", "factory"}});
    f.setProfile("SkinFullFileName", "");
    const testsupport::MessageBoxAnswers answers(platform::MessageBoxResult::Ok);
    OpenFactory open(f);
    // The link already has a query, so the account is joined with "&" and not "?"; x=1 belongs to
    // the page and becomes X=1.
    open.window.onBeforeNavigate2(home + "/PUT_PARAMS-a.asp?x=1");
    f.runPosted();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, FactoryWnd::noSkinMessage);
    EXPECT_EQ(f.page().requests().back().address,
              home + "/A.ASP?X=1&u_id=U&password=P&starterPack=yes&resltn=1024");
}

TEST(FactoryModule, AnotherSitesPageNeverHearsTheAccount) {
    ModuleFixture f(3, {{"User_id", "U"}, {"Password", "P"}});
    OpenFactory open(f);
    f.page().playNavigation("http://elsewhere.example/page.htm");
    open.window.onBeforeNavigate2("http://elsewhere.example/PUT_PARAMS-x.asp");
    f.runPosted();
    EXPECT_TRUE(f.page().scripts().empty());
    // rfind from position 0 can match only at the start, so this is a prefix test: the link named
    // another host, yet the load goes to the site.
    EXPECT_EQ(f.page().requests().back().address.rfind(home + "/X.ASP?", 0), 0u);
}

TEST(FactoryModule, WithoutAnAccountTheLinkWaitsForTheSignUp) {
    ModuleFixture f;
    OpenFactory open(f);
    EXPECT_EQ(f.page().playNavigation(home + "/PUT_PARAMS-getDailyWub.asp"), NavigationDecision::cancel);
    f.runPosted();
    EXPECT_EQ(f.recorder().signUps, 1);
    EXPECT_EQ(f.page().requests().size(), 1u); // refused: nothing more

    // From here the recorder accepts the sign-up: it writes this account into the profile and
    // answers true, so the same link now goes through.
    f.recorder().signUpUser = "new";
    f.recorder().signUpPassword = "pw";
    f.page().playNavigation(home + "/PUT_PARAMS-getDailyWub.asp");
    f.runPosted();
    EXPECT_EQ(f.page().requests().back().address,
              home + "/GETDAILYWUB.ASP?u_id=new&password=pw&starterPack=no&resltn=640");
}

TEST(FactoryModule, OneDailyCharacterADayOnACdInstallation) {
    std::tm today = day(2026, 12, 17);
    ModuleFixture f(6, {{"User_id", "U"}, {"Password", "P"}});
    f.root->setCdInstallation(true);
    const testsupport::MessageBoxAnswers answers(platform::MessageBoxResult::Ok);
    OpenFactory open(f, &today);
    const std::string link = "file:///x/LocalSite/Factory-GETWUB.htm";

    // The local link is replaced by the site's getDailyWub.asp, which keeps its mixed case, unlike
    // the targets of "PUT_PARAMS-" links.
    EXPECT_EQ(f.page().playNavigation(link), NavigationDecision::cancel);
    f.runPosted();
    EXPECT_EQ(f.page().requests().back().address,
              home + "/getDailyWub.asp?u_id=U&password=P&starterPack=no&resltn=640");
    // The base for the counts below; a refused link must leave it as it is.
    const std::size_t requests = f.page().requests().size();

    // The same day: the skinned box says so, and nothing loads.
    EXPECT_EQ(f.page().playNavigation(link), NavigationDecision::cancel);
    f.runPosted();
    EXPECT_EQ(f.page().requests().size(), requests);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].look, platform::MessageBoxLook::skinned);
    EXPECT_EQ(answers.asked()[0].text, f.root->getText("DEDuReceived"));

    // The next day, and the same date a year later, it may be taken again.
    for (const std::tm later : {day(2026, 12, 18), day(2027, 12, 18)}) {
        // The open window sees the new date through the pointer. The second date differs from the
        // first only in its year, so it passes only if the year is compared too.
        today = later;
        f.page().playNavigation(link);
        f.runPosted();
        // tm_year 126 is 2026: one load more after the first date, two after the second.
        EXPECT_EQ(f.page().requests().size(), requests + (later.tm_year == 126 ? 1 : 2));
    }
    // A date stored before the year was kept counts for every year.
    f.setProfile("dY", "0");
    f.setProfile("dD", "18");
    f.setProfile("dM", "12");
    // The clock still stands at 18 December 2027, which matches dD and dM; with dY at 0 the year
    // is not compared, and false means already taken. dM counts months from 1, unlike tm_mon.
    EXPECT_FALSE(open.window.checkDailyCharacter());
}

// From three to five series the order is 11 less the number of series (3 gives 8), an empty
// catalogue gets 10, and six get nothing unless StarterDemoMode is on, which gives 6.
TEST(FactoryModule, TheStarterPackIsOrderedOnceAndBuiltHere) {
    const struct {
        int series;
        bool demoMode;
        int ordered;
    } cases[] = {{0, false, 10}, {3, false, 8}, {4, false, 7}, {5, false, 6}, {6, false, 0}, {6, true, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.series);
        ModuleFixture f(c.series, {{"StarterDemoMode", c.demoMode ? "1" : "0"}});
        f.root->setCdInstallation(true);
        OpenFactory open(f);
        open.window.onNavigateComplete2("file:///x/LocalSite/Factory-GETWUB.htm");
        const auto& seen = f.recorder().seen;
        // One entry names WBTQWL and the others have an empty type; countOf matches whole entries,
        // so the two counts are added without overlap.
        const long prepared =
            countOf(seen, "PrepareWUBAtFactory:WBTQWL") + countOf(seen, "PrepareWUBAtFactory:");
        EXPECT_EQ(prepared, c.ordered);
        if (c.ordered > 0) {
            EXPECT_EQ(
                *std::find_if(seen.begin(), seen.end(),
                              [](const std::string& s) { return s.rfind("PrepareWUBAtFactory", 0) == 0; }),
                "PrepareWUBAtFactory:WBTQWL");
            // The download comes after the last prepared character, and its 0 says that the pack
            // is not fetched from the server.
            EXPECT_EQ(seen.back(), "DownloadDeduEv:0");
            EXPECT_EQ(f.profileInt("j703"), 1);
        }
        EXPECT_EQ(f.profileInt("StarterDemoMode"), 0);
        // Once ordered, never again.
        const std::size_t before = seen.size();
        // seen is a reference to the live list, so its size had to be copied before this second
        // visit.
        open.window.onNavigateComplete2("file:///x/LocalSite/Factory-GETWUB.htm");
        EXPECT_EQ(f.recorder().seen.size(), before);
    }
}

TEST(FactoryModule, SuccessOnTheSiteStartsTheDownload) {
    ModuleFixture f;
    OpenFactory open(f);
    open.window.onNavigateComplete2("http://elsewhere.example/done.asp?SUCCEED=YES");
    EXPECT_EQ(countOf(f.recorder().seen, "DownloadDeduEv:1"), 0);
    // The lower-case marker counts as well, so the case of the query does not matter; the host
    // does, as the call above shows.
    open.window.onNavigateComplete2(home + "/factoryDone.asp?succeed=yes");
    EXPECT_EQ(countOf(f.recorder().seen, "DownloadDeduEv:1"), 1);
}

TEST(FactoryModule, TheStoreButtonOpensTheStoreInTheSiteModule) {
    ModuleFixture f(3, {{"User_id", "U"}, {"Password", "P"}});
    OpenFactory open(f);
    f.page().playNavigation("file://" + f.installPath() + "/LocalSite/FactoryStart.htm");
    ASSERT_TRUE(f.page().playClick("hiddenStoreButton", {{"storeLink", "qv_site/store.htm"}}));
    const auto& seen = f.recorder().seen;
    // Guards the index size() - 2 below. The button event has to come first, since it brings up
    // the module that NavigateToSiteEv is meant for.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[seen.size() - 2], "ButtonPressedEv:BUTTON_SITE");
    EXPECT_EQ(seen.back(), "NavigateToSiteEv:" + home + "//qv_site/store.htm?u_id=U&password=P");
}

TEST(FactoryModule, TracesNeverHoldThePassword) {
    const testsupport::TempDir work;
    const auto previous = std::filesystem::current_path();
    // The trace file is created in the current folder, so the change has to come before openLogs;
    // the old folder is kept to be restored.
    std::filesystem::current_path(work.path());
    {
        ModuleFixture f(3, {{"User_id", "U"}, {"Password", "s3cretPw"}});
        openLogs(true);
        OpenFactory open(f);
        f.page().playNavigation("file:///x/LocalSite/FactoryStart.htm?u_id=U&password=s3cretPw");
        f.page().playNavigation(home + "/PUT_PARAMS-a.asp");
        f.runPosted();
        open.window.onNavigateComplete2(home + "/a.asp?u_id=U&password=s3cretPw&ssma=s3cretPw");
        // Closed before the file is read, so that the whole trace is on disk.
        closeLogs();
    }
    std::ifstream trace(work.file("myTraceFile.txt"));
    const std::string text((std::istreambuf_iterator<char>(trace)), {});
    std::filesystem::current_path(previous);
    // Proves that something was traced; with an empty file the search for the password would pass
    // without testing anything.
    EXPECT_NE(text.find("FactoryWnd::OnBeforeNavigate2"), std::string::npos);
    EXPECT_EQ(text.find("s3cretPw"), std::string::npos);
}
