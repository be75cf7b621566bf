// The HTML dialogs: which template, page control and navigation each kind has, what OK stores,
// and a real page shown and taken down with its dialog.
#include "hub/dialogs/HtmlDialog.h"

#include "resources/ResourceIds.h"

#include "DialogFixture.h"
#include "support/FakePageWindow.h"
#include "support/ScopedProfileFolder.h"
#include "support/TempDir.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/weakref.h>

#include <memory>

namespace {

using testsupport::FakePageWindow;
using testsupport::waitUntilPumping;

// Page windows made as fakes, noted so the test can look at them.
struct FakePages {
    // The returned function keeps this, so a FakePages must stay alive and in place for as long as
    // the factory may be called. The tests declare it before the dialog for that reason.
    HtmlCtrl::PageWindowFactory factory() {
        return [this](wxWindow*, wxWindowID, const wxPoint&, const wxSize&, const std::string&) {
            auto page = std::make_unique<FakePageWindow>();
            // The raw pointer is noted before the page moves out to the caller, who owns it from
            // then on. It is good only while that owner keeps the page, so tests look at made
            // before the dialog is destroyed.
            made = page.get();
            return page;
        };
    }
    FakePageWindow* made {nullptr};
};

// Hands the click straight to the button's handler, so neither a mouse nor a visible window is
// needed. A command event climbs to the parent when the button doesn't handle it, which is how the
// dialog gets it, and the handling is over when ProcessEvent returns.
void clickButton(wxWindow& dialog, int id) {
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr) << "button " << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// A modeless dialog ends by going away.
void expectGone(wxWeakRef<HtmlDialog>& dialog) {
    // Destroying a top-level window only queues it, and the deletion happens while events are
    // pumped. The weak reference turns null at that moment, so it can be asked without touching a
    // dead window.
    EXPECT_TRUE(waitUntilPumping([&] { return dialog.get() == nullptr; })) << "the dialog is still there";
}

TEST(HtmlDialog, EachKindTakesItsTemplatePageControlAndNavigation) {
    using Kind = HtmlDialog::Kind;
    struct Case {
        Kind kind;
        bool hebrew;
        int templateId;
        const char* controlName;
        // Height in pixels left free below the page control: with 33, a client area 300 high gives
        // a page 267 high.
        int strip;
        bool noHistory;
    };
    const Case cases[] = {
        {Kind::banner, false, resources::bannerTemplate, "Message", 33, false},
        {Kind::seriesComplete, false, resources::seriesCompleteTemplate, "Message", 33, true},
        {Kind::starterHelp, false, resources::starterHelpTemplate, "Help", 38, true},
        {Kind::starterHelp, true, resources::starterHelpHebrewTemplate, "Help", 38, true},
        {Kind::mpStarterHelp, false, resources::mpStarterHelpTemplate, "MpHelp", 47, true},
        {Kind::mpStarterHelp, true, resources::mpStarterHelpHebrewTemplate, "MpHelp", 47, true},
    };
    for (const Case& c : cases) {
        // Made anew in each round, so made starts as null and can't still point to the previous
        // round's page.
        FakePages pages;
        wxWeakRef<HtmlDialog> dialog =
            new HtmlDialog(c.kind, "http://127.0.0.1:8/Page.html", nullptr, c.hebrew, pages.factory());
        EXPECT_EQ(dialog->dialogTemplate().id, c.templateId);
        EXPECT_EQ(dialog->htmlCtrl().name(), c.controlName);
        const wxSize client = dialog->GetClientSize();
        EXPECT_EQ(dialog->htmlCtrl().rect(), wxRect(0, 0, client.GetWidth(), client.GetHeight() - c.strip))
            << c.templateId;
        ASSERT_NE(pages.made, nullptr);
        // The dialog is never shown here, so this one request must come from its construction.
        ASSERT_EQ(pages.made->requests().size(), 1U) << c.templateId;
        EXPECT_EQ(pages.made->requests()[0].address, "http://127.0.0.1:8/Page.html");
        EXPECT_EQ(pages.made->requests()[0].noHistory, c.noHistory) << c.templateId;
        dialog->Destroy();
        expectGone(dialog);
    }
}

TEST(HtmlDialog, AnEmptyAddressNavigatesNowhere) {
    FakePages pages;
    wxWeakRef<HtmlDialog> dialog =
        new HtmlDialog(HtmlDialog::Kind::starterHelp, "", nullptr, false, pages.factory());
    ASSERT_NE(pages.made, nullptr) << "the page control is there, blank";
    EXPECT_TRUE(pages.made->requests().empty());
    dialog->Destroy();
    expectGone(dialog);
}

TEST(HtmlDialog, MultiplayerHelpOkRemembersWhetherToShowItAgain) {
    // Ticked asks for the help again (0); unticked stores 1, which keeps it away.
    for (const bool ticked : {true, false}) {
        // Each round gets its own profile folder, so the second can't pass on a value that the
        // first one stored.
        const testsupport::ScopedProfileFolder profileFolder;
        FakePages pages;
        wxWeakRef<HtmlDialog> dialog =
            new HtmlDialog(HtmlDialog::Kind::mpStarterHelp, "help.htm", nullptr, false, pages.factory());
        dialog->Show();
        wxCheckBox* box = dialog->checkBox(resources::dontAskAgainCheckBox);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetLabel(), "Show this screen again");
        box->SetValue(ticked);
        // Nothing here calls Destroy: the OK handler itself has to store the value and end the
        // dialog.
        clickButton(*dialog, resources::idOk);
        expectGone(dialog);
        EXPECT_EQ(profileFolder.profile().readString("InstallUS", "MPStarterHelpShown"), ticked ? "0" : "1");
    }
}

TEST(HtmlDialog, OtherKindsCloseOnOkWithoutTouchingTheProfile) {
    const testsupport::ScopedProfileFolder profileFolder;
    FakePages pages;
    wxWeakRef<HtmlDialog> dialog =
        new HtmlDialog(HtmlDialog::Kind::banner, "banner.html", nullptr, false, pages.factory());
    dialog->Show();
    // The box is ticked so that OK has a changed control it could store. The default "unset" then
    // comes back only if the key was never written.
    dialog->checkBox(resources::dontAskAgainCheckBox)->SetValue(true);
    clickButton(*dialog, resources::idOk);
    expectGone(dialog);
    EXPECT_EQ(profileFolder.profile().readString("InstallUS", "MPStarterHelpShown", "unset"), "unset");
}

TEST(HtmlDialog, ARealPageFillsTheControlAndGoesWithItsDialog) {
    const testsupport::TempDir dir;
    testsupport::writeFile(dir.path() / "Starry Sky.html",
                           "<html><body style='background:#6a3dc8'><h1>Complete!</h1></body></html>");
    // The name differs from the file on disk in upper and lower case. The address awaited below
    // has the spelling on disk, "Starry%20Sky.html", so the real name must be looked up before
    // navigating.
    wxWeakRef<HtmlDialog> dialog = new HtmlDialog(HtmlDialog::Kind::seriesComplete,
                                                  (dir.path() / "starry sky.HTML").string(), nullptr, false);
    platform::web::PageWindow* page = dialog->htmlCtrl().page();
    ASSERT_NE(page, nullptr);
    // Only a weak reference can tell after Destroy that the view is gone; page itself must not be
    // used any more by then.
    wxWeakRef<wxWindow> view = page->window();
    ASSERT_TRUE(view);
    const wxSize client = dialog->GetClientSize();
    EXPECT_EQ(view->GetRect(), wxRect(0, 0, client.GetWidth(), client.GetHeight() - 33));
    EXPECT_EQ(view->GetId(), resources::htmlControl);

    dialog->Show();
    EXPECT_TRUE(waitUntilPumping([&] {
        return page->currentUrl().find("Starry%20Sky.html") != std::string::npos;
    })) << page->currentUrl();
    dialog->Destroy();
    expectGone(dialog);
    EXPECT_FALSE(view) << "the web view went with the dialog";
}

} // namespace
