// The account sign-up on a page's request, through the GUI event target: no dialog with an
// account stored, nothing stored when the dialog closes early, and a new account from the
// stand-in site with a real page, its password kept only in the credential store.
#include "GuiTargetFixture.h"

#include "hub/dialogs/UIRegistration.h"
#include "hub/frame/HoverBitmapButton.h"

#include "core/events/OnlineEvents.h"
#include "core/settings/Log.h"
#include "platform/CredentialStore.h"
#include "resources/DialogTemplate.h"
#include "tools/siteserver/SiteServerFixture.h"

#include <wx/timer.h>

#include <chrono>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace gui_target_test;
using namespace std::chrono_literals;
using testsupport::FakePageWindow;

// The site of the demo profile (HomeSiteURL) as the fakes' final pages name it.
constexpr const char* demoSite = "http://127.0.0.1:9";

// Runs the dialog modally and calls drive every 50 ms while it is open, as a user would act on
// it; a dialog still open after the limit is cancelled and the test fails.
int runDriven(wxDialog& dialog, const std::function<void(UIRegistration&)>& drive,
              std::chrono::seconds limit = 60s) {
    auto& registration = dynamic_cast<UIRegistration&>(dialog);
    const auto start = std::chrono::steady_clock::now();
    bool ending = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (ending || !dialog.IsModal()) {
            return;
        }
        if (std::chrono::steady_clock::now() - start > limit) {
            ADD_FAILURE() << "the sign-up dialog did not end";
            ending = true;
            dialog.EndModal(-1);
            return;
        }
        drive(registration);
    });
    timer.Start(50);
    const int result = dialog.ShowModal();
    timer.Stop();
    return result;
}

void clickClose(UIRegistration& dialog) {
    wxCommandEvent click(wxEVT_BUTTON, UIRegistration::closeButtonId);
    click.SetEventObject(dialog.closeButton());
    dialog.closeButton()->GetEventHandler()->ProcessEvent(click);
}

class SignUp : public GuiTargetTest {
protected:
    SignUp() : GuiTargetTest(DEDU_DEMO_DIR) {}

    bool requestSignUp() {
        RegisterAtSiteEv request;
        send(request);
        return request.result;
    }
    std::string storedPassword() const { return root->profile().readString("InstallUS", "Password"); }
    std::string profileFileText() const { return readText(profileFolder.profile().filePath()); }
};

TEST_F(SignUp, AStoredAccountAnswersAtOnceWithoutADialog) {
    root->writeProfileString("InstallUS", "User_id", "alice");
    int dialogs = 0;
    gui().setModalRunner([&](wxDialog&) { return ++dialogs; });
    EXPECT_TRUE(requestSignUp());
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(pages.empty());
}

TEST_F(SignUp, ClosingBeforeTheSignUpStoresNothing) {
    for (const bool cd : {false, true}) {
        root->setCdInstallation(cd);
        pages.clear();
        std::string firstPage;
        std::vector<FakePageWindow::Request> requests;
        int result = 0;
        gui().setModalRunner([&](wxDialog& dialog) {
            firstPage = dynamic_cast<UIRegistration&>(dialog).firstPage();
            // The user follows the link to the site's form, then closes the window.
            return result = runDriven(dialog, [&](UIRegistration& registration) {
                       ASSERT_EQ(pages.size(), 1u);
                       pages[0]->playNavigation("file://" + install.path().string() + "/goToCDPassportSite");
                       pages[0]->runPosted();
                       requests = pages[0]->requests();
                       clickClose(registration);
                   });
        });
        EXPECT_FALSE(requestSignUp()) << cd;
        EXPECT_EQ(result, resources::idCancel);
        EXPECT_EQ(fs::path(firstPage), install.path() / (cd ? "CDregCD.html" : "CDreg.html"));
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].address, firstPage);
        EXPECT_EQ(requests[1].address,
                  std::string(demoSite) + (cd ? "/CDpassportFromCD.asp" : "/CDpassport.html"));
        EXPECT_EQ(profileValue("User_id"), "");
        EXPECT_EQ(profileValue("User_idChat"), "");
        EXPECT_EQ(storedPassword(), "");
    }
}

TEST_F(SignUp, ANewAccountIsStoredWithThePasswordOnlyInTheCredentialStore) {
    gui().setModalRunner([&](wxDialog& dialog) {
        return runDriven(dialog, [&](UIRegistration&) {
            FakePageWindow& page = *pages.at(0);
            page.playNavigation(std::string(demoSite) +
                                "/signupDone.asp?status=1&user=bob&pass=Tr1cky.pw&OK");
            page.playNavigation(std::string(demoSite) + "/goToQV");
            page.runPosted();
        });
    });
    EXPECT_TRUE(requestSignUp());
    EXPECT_EQ(profileValue("User_id"), "bob");
    EXPECT_EQ(profileValue("User_idChat"), "bob");
    EXPECT_EQ(storedPassword(), "Tr1cky.pw");
    EXPECT_EQ(profileFileText().find("Tr1cky.pw"), std::string::npos);
    EXPECT_EQ(
        platform::CredentialStore(profileFolder.profile().folder()).read("installus/password").value_or(""),
        "Tr1cky.pw");
    // Asked again, the stored account answers.
    gui().setModalRunner([](wxDialog&) -> int {
        ADD_FAILURE() << "a second dialog";
        return 0;
    });
    EXPECT_TRUE(requestSignUp());
}

// The whole road on the stand-in site in a real page, driven as a user drives it: the link of
// the local first page, the site's form filled in and sent, and the "Back" link of the last page.
TEST_F(SignUp, ANewAccountFromTheSiteInARealPage) {
    const testsupport::TempDir serverFolder;
    testsupport::SiteServerProcess server(serverFolder.path());
    const std::string site = "http://127.0.0.1:" + std::to_string(server.port());
    root->writeProfileString("InstallUS", "homeSiteUrl", site);
    const std::string password = "Pw-" + std::to_string(::getpid()) + ".x";
    gui().setPageWindows(HtmlCtrl::webKitPages());
    openLogs(true);

    std::vector<std::string> seen;
    int result = 0;
    // Each look at the page acts on what it shows, once per document: a script may reach the
    // document that is just being replaced, so it is given again until the page has moved on.
    const std::string follow = "if (!window.signUpStep) { const link = "
                               "document.querySelector('a[href=\"goToCDPassportSite\"]');"
                               "if (link) { window.signUpStep = 1; link.click(); } }";
    const std::string fill = "if (!window.signUpStep && document.querySelector('form')) {"
                             "window.signUpStep = 1;"
                             "document.querySelector('input[name=user]').value = 'newbie';"
                             "document.querySelector('input[name=pass]').value = '" +
                             password +
                             "';"
                             "document.querySelector('form').requestSubmit(); }";
    const std::string back =
        "if (!window.signUpStep) { const link = document.querySelector('a[href=\"goToQV\"]');"
        "if (link) { window.signUpStep = 1; link.click(); } }";
    gui().setModalRunner([&](wxDialog& dialog) {
        return result = runDriven(
                   dialog,
                   [&](UIRegistration& registration) {
                       platform::web::PageWindow* page = registration.pageCtrl().page();
                       if (page == nullptr) {
                           return;
                       }
                       const std::string url = page->currentUrl();
                       if (seen.empty() || seen.back() != url) {
                           seen.push_back(url);
                       }
                       if (registration.done() != 0) {
                           page->runScript(back);
                       } else if (url.ends_with("/CDreg.html")) {
                           page->runScript(follow);
                       } else if (url == site + "/CDpassport.html") {
                           page->runScript(fill);
                       }
                   },
                   90s);
    });
    EXPECT_TRUE(requestSignUp());
    closeLogs();

    EXPECT_EQ(result, resources::idOk) << ::testing::PrintToString(seen);
    // The marker of the first page was never shown; the site's form was.
    for (const std::string& url : seen) {
        EXPECT_FALSE(url.ends_with("goToCDPassportSite")) << url;
    }
    EXPECT_NE(std::find(seen.begin(), seen.end(), site + "/CDpassport.html"), seen.end());
    EXPECT_EQ(profileValue("User_id"), "newbie");
    EXPECT_EQ(profileValue("User_idChat"), "newbie");
    EXPECT_EQ(storedPassword(), password);
    EXPECT_EQ(profileFileText().find(password), std::string::npos);
    for (const char* log : {"ErrorLog.txt", "myTraceFile.txt"}) {
        if (fs::exists(install.path() / log)) {
            EXPECT_EQ(readText(install.path() / log).find(password), std::string::npos) << log;
        }
    }
    // The site knows the account: a second sign-up of the name is refused.
    const auto again = server.get("/signup.asp?user=newbie&pass=other");
    ASSERT_TRUE(again);
    EXPECT_NE(again->body.find("is taken"), std::string::npos);
}

} // namespace
