// The sign-up dialog over page windows without a browser: its skin's layout, the markers of the
// sign-up pages, and which final addresses bring an account.
#include "hub/dialogs/UIRegistration.h"

#include "hub/frame/HoverBitmapButton.h"
#include "resources/DialogTemplate.h"

#include "DialogFixture.h"
#include "support/FakePageWindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

using platform::web::NavigationDecision;
using testsupport::FakePageWindow;

// There is no slash at the end, as the tests and the dialog add it with the page's name. The port
// is part of the site: one case below differs only in that.
constexpr const char* site = "http://127.0.0.1:5123";

// Page windows made as fakes, noted with what they were made with.
struct FakePages {
    // The returned function keeps a pointer to this object, so the object must outlive each dialog
    // that uses it. Here the fixture holds it and the dialogs are locals of the tests.
    HtmlCtrl::PageWindowFactory factory() {
        return [this](wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                      const std::string& name) {
            auto page = std::make_unique<FakePageWindow>();
            // Noted before the ownership passes to the caller. The pointer is good only while the
            // dialog keeps its page, and the next page made replaces it.
            made = page.get();
            madeParent = parent;
            madeId = id;
            madeRect = wxRect(position, size);
            madeName = name;
            return page;
        };
    }
    FakePageWindow* made {nullptr};
    wxWindow* madeParent {nullptr};
    wxWindowID madeId {0};
    wxRect madeRect;
    std::string madeName;
};

class RegistrationDialog : public ::testing::Test {
protected:
    // The page is made while the dialog is constructed, so a test can use pages.made as soon as
    // this returns.
    std::unique_ptr<UIRegistration> make(const UIRegistration::Installation& installation = {}) {
        auto dialog =
            std::make_unique<UIRegistration>(firstPage(), site, nullptr, installation, pages.factory());
        EXPECT_NE(pages.made, nullptr);
        return dialog;
    }
    std::string firstPage() const { return (folder.path() / "CDreg.html").string(); }
    // The folder's path begins with a slash, so the address gets the three slashes of a local file
    // address.
    std::string localUrl(const std::string& rest) const {
        return "file://" + folder.path().string() + "/" + rest;
    }

    // The Skin folder must exist already, as opening a file for writing does not create its
    // folder.
    void writeSkin() {
        // The stream is a temporary that closes at the end of the statement, so the settings are
        // on disk before a dialog reads them. The entries are edges, not sizes: 284 - 260 makes a
        // button 24 wide.
        std::ofstream(folder.path() / "Skin" / "UIRegistration.ini")
            << "[CloseButton]\nleft=260\ntop=10\nright=284\nbottom=34\n"
               "[EmbededWeb]\nleft=20\ntop=50\nright=280\nbottom=190\n"
               "[Params]\ntransColor=0, 255, 0\n";
        dialogtest::writeBmp(folder.path() / "Skin" / "UI_Registration.bmp", 300, 200,
                             [](int, int) { return wxColour(40, 40, 120); });
    }

    dialogtest::WorkingFolder folder;
    FakePages pages;
};

TEST_F(RegistrationDialog, TheSkinPlacesTheCloseButtonAndThePageAndTheFirstPageOpensWithoutHistory) {
    std::filesystem::create_directories(folder.path() / "Skin");
    writeSkin();
    const auto dialog = make();
    EXPECT_EQ(dialog->dialogTemplate().id, 158);
    EXPECT_EQ(dialog->GetClientSize(), wxSize(300, 200));
    ASSERT_NE(dialog->closeButton(), nullptr);
    EXPECT_EQ(dialog->closeButton()->GetId(), UIRegistration::closeButtonId);
    EXPECT_EQ(dialog->closeButton()->GetRect(), wxRect(260, 10, 24, 24));
    // The page is made at the skin's size, two pixels up and left inside a frame that is two
    // pixels smaller on every side: its border stays hidden.
    EXPECT_EQ(dialog->pageCtrl().rect(), wxRect(20, 50, 260, 140));
    EXPECT_EQ(pages.madeName, "Message");
    EXPECT_EQ(pages.madeId, 1022);
    EXPECT_EQ(pages.madeRect, wxRect(-2, -2, 260, 140));
    ASSERT_NE(pages.madeParent, nullptr);
    EXPECT_EQ(pages.madeParent->GetParent(), dialog.get());
    // The frame starts at 20 + 2 and 50 + 2 and measures 260 - 4 by 140 - 4. The page inside keeps
    // its full 260 × 140, so it sticks out by two pixels on every side and is clipped there.
    EXPECT_EQ(pages.madeParent->GetRect(), wxRect(22, 52, 256, 136));

    ASSERT_EQ(pages.made->requests().size(), 1u);
    EXPECT_EQ(pages.made->requests()[0].address, firstPage());
    EXPECT_TRUE(pages.made->requests()[0].noHistory);
    // The default installation is not from a CD, so this is the online form page.
    EXPECT_EQ(dialog->secondPage(), std::string(site) + "/CDpassport.html");
    EXPECT_TRUE(dialog->userId().empty());
    EXPECT_TRUE(dialog->password().empty());
    EXPECT_EQ(dialog->done(), 0);
}

TEST_F(RegistrationDialog, WithoutTheSettingsFileTheButtonAndThePageHaveEmptyRectangles) {
    const auto dialog = make();
    ASSERT_NE(dialog->closeButton(), nullptr);
    EXPECT_TRUE(dialog->closeButton()->GetRect().IsEmpty());
    EXPECT_TRUE(dialog->pageCtrl().rect().IsEmpty());
    // The first page is requested even though its rectangle is empty.
    EXPECT_EQ(pages.made->requests().size(), 1u);
}

TEST_F(RegistrationDialog, TheSiteLinkIsCancelledAndTheFormPageOpensWithoutHistory) {
    const auto dialog = make({true, "English"});
    FakePageWindow& page = *pages.made;
    EXPECT_EQ(page.playNavigation(localUrl("goToCDPassportSite")), NavigationDecision::cancel);
    // Decided at once; the new navigation comes after the event.
    EXPECT_EQ(page.requests().size(), 1u);
    // The dialog posts the new navigation instead of starting it inside the event. The fake holds
    // it until this call, so the count above is still 1.
    page.runPosted();
    ASSERT_EQ(page.requests().size(), 2u);
    EXPECT_EQ(page.requests()[1].address, std::string(site) + "/CDpassportFromCD.asp");
    EXPECT_TRUE(page.requests()[1].noHistory);
    // Any other address goes ahead.
    EXPECT_EQ(page.playNavigation(std::string(site) + "/signup.asp?user=a&pass=b"),
              NavigationDecision::allow);
    EXPECT_EQ(dialog->done(), 0);
}

TEST_F(RegistrationDialog, AFinalAddressBringsTheAccountOnlyFromTheSiteOrTheLocalFirstPage) {
    struct Case {
        std::string url;
        bool done;
    };
    const std::string query = "signupDone.asp?status=1&user=alice&pass=pw1&OK";
    const Case cases[] = {
        {std::string(site) + "/" + query, true},
        {"HTTP://127.0.0.1:5123/" + query, true},
        {localUrl(query), true},
        // Another site, another port, a file beside the installation, a way out of its folder.
        {"http://evil.example/" + query, false},
        {"http://127.0.0.1:5124/" + query, false},
        {"file:///tmp/" + query, false},
        {localUrl("../" + query), false},
        // Empty values bring nothing.
        {std::string(site) + "/signupDone.asp?status=1&user=alice&pass=&OK", false},
        {std::string(site) + "/signupDone.asp?status=1&user=&pass=pw1&OK", false},
        {std::string(site) + "/signupDone.asp?user=alice&nopass&OK", false},
        // Not final.
        {std::string(site) + "/signupDone.asp?status=1&user=alice&pass=pw1", false},
    };
    // Each case gets a new dialog, so an account accepted in one cannot show up in the next.
    for (const Case& c : cases) {
        const auto dialog = make();
        // Refusing the account does not stop the navigation. The address is allowed in every case,
        // and only the values read from it differ.
        EXPECT_EQ(pages.made->playNavigation(c.url), NavigationDecision::allow) << c.url;
        EXPECT_EQ(dialog->done(), c.done ? 1 : 0) << c.url;
        EXPECT_EQ(dialog->userId(), c.done ? "alice" : "") << c.url;
        EXPECT_EQ(dialog->password(), c.done ? "pw1" : "") << c.url;
    }
}

TEST_F(RegistrationDialog, ACdInstallationDecodesTheValuesInItsLanguagesCoding) {
    // The values hold an escaped plus and an escaped ampersand. They must be cut out before they
    // are decoded: decoded first, %26 would become a separator and the password would be just "c".
    const std::string final = std::string(site) + "/done?user=%D7%90vi+b&pass=a%2Bb%26c&OK";
    {
        const auto dialog = make({true, "HEBREW"});
        pages.made->playNavigation(final);
        EXPECT_EQ(dialog->done(), 1);
        // The two escapes are the UTF-8 bytes of one Hebrew letter, and a bare plus stands for a
        // space.
        EXPECT_EQ(dialog->userId(), "\xD7\x90vi b");
        EXPECT_EQ(dialog->password(), "a+b&c");
    }
    {
        // An online installation takes them as they stand.
        const auto dialog = make({false, "HEBREW"});
        pages.made->playNavigation(final);
        EXPECT_EQ(dialog->userId(), "%D7%90vi+b");
        EXPECT_EQ(dialog->password(), "a%2Bb%26c");
    }
}

TEST_F(RegistrationDialog, TheFinishedMarkerEndsTheDialogWithOkAndTheCloseButtonCancels) {
    {
        const auto dialog = make();
        FakePageWindow* page = pages.made;
        // It starts as allow, so the check for cancel below passes only if the queued call ran and
        // the marker was recognised.
        NavigationDecision decision = NavigationDecision::allow;
        // Queued before ShowModal, which blocks until the dialog ends. The captured locals are
        // still alive when the call runs inside it.
        dialog->CallAfter([&] {
            page->playNavigation(std::string(site) + "/signupDone.asp?status=1&user=alice&pass=pw1&OK");
            // The account must come first: this marker ends the dialog but carries no user or
            // password.
            decision = page->playNavigation(std::string(site) + "/goToQV");
            // Ending the dialog is posted too, so without this call ShowModal would not return. It
            // comes last because the page goes with the dialog's end, and the pointer with it.
            page->runPosted();
        });
        EXPECT_EQ(dialog->ShowModal(), resources::idOk);
        EXPECT_EQ(decision, NavigationDecision::cancel);
        EXPECT_EQ(dialog->done(), 1);
        // After a sign-up the page goes with the dialog's end, and its history with it.
        EXPECT_EQ(dialog->pageCtrl().page(), nullptr);
    }
    {
        const auto dialog = make();
        dialog->CallAfter([&] {
            // The event goes straight to the button's handler with the button's id and object, so
            // no pointer has to move.
            wxCommandEvent click(wxEVT_BUTTON, UIRegistration::closeButtonId);
            click.SetEventObject(dialog->closeButton());
            dialog->closeButton()->GetEventHandler()->ProcessEvent(click);
        });
        EXPECT_EQ(dialog->ShowModal(), resources::idCancel);
        // Closing the dialog this way leaves it without an account, so a caller can tell it from a
        // finished sign-up.
        EXPECT_EQ(dialog->done(), 0);
        EXPECT_TRUE(dialog->userId().empty());
    }
}

} // namespace
