// Pictures of the dialogs with the demo installation's skin and pages, for people to look at
// (build/screenshots); each also checks that what it shows is there.
#include "hub/dialogs/AgentOptionsDialog.h"
#include "hub/dialogs/COtherDeduDbFound.h"
#include "hub/dialogs/HtmlDialog.h"
#include "hub/dialogs/SkinMessageBox.h"
#include "hub/frame/CMainFrame.h"
#include "hub/frame/HoverBitmapButton.h"

#include "resources/ResourceIds.h"

#include "DialogFixture.h"
#include "support/MessageBoxAnswers.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using testsupport::waitUntilPumping;

void saveScreenshot(const wxImage& image, const std::string& name) {
    fs::create_directories(DEDU_SCREENSHOT_DIR);
    EXPECT_TRUE(image.SaveFile(std::string(DEDU_SCREENSHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG));
}

TEST(DialogScreenshots, SkinnedMessageBoxOverTheMainFrame) {
    // The demo installation is the working folder, as when the program runs.
    const dialogtest::WorkingFolder folder;
    fs::copy(DEDU_DEMO_DIR "/Skin", folder.path() / "Skin", fs::copy_options::recursive);
    testsupport::MessageBoxAnswers answers(platform::MessageBoxResult::Ok);
    ModuleContext context;
    context.skinFile = (folder.path() / "Skin/MirabelQV600_800/skin.ini").string();
    wxWeakRef<CMainFrame> frame = new CMainFrame(context);
    ASSERT_TRUE(answers.asked().empty()) << answers.asked().front().text;
    frame->Move(0, 0);
    dialogtest::showAndWaitForPaint(*frame);

    wxWeakRef<SkinMessageBox> box =
        new SkinMessageBox(frame, "Your computer is out of resources\nPlease close other programs or restart "
                                  "your computer");
    ASSERT_TRUE(box->hasBitmap()) << "the demo skin has the default dialog skin";
    box->CentreOnParent();
    dialogtest::showAndWaitForPaint(*box);
    // The accept button shows its picture.
    const wxImage accept = box->acceptButton()->stateBitmap(HoverBitmapButton::normalState).ConvertToImage();
    const wxColour middle(accept.GetRed(37, 37), accept.GetGreen(37, 37), accept.GetBlue(37, 37));
    const wxPoint buttonCentre = box->acceptButton()->GetPosition() + wxPoint(37, 37);
    EXPECT_EQ(dialogtest::screenColourOnceItIs(*box, buttonCentre, middle), middle);

    const wxImage screen = dialogtest::screenOf(*frame);
    saveScreenshot(screen, "skinmessagebox.png");
    box->Destroy();
    frame->Destroy();
    waitUntilPumping([&] { return !box && !frame; });
}

TEST(DialogScreenshots, StarterHelpDialogShowsTheDemoPage) {
    wxWeakRef<HtmlDialog> dialog =
        new HtmlDialog(HtmlDialog::Kind::starterHelp, DEDU_SITE_DIR "/StarterPackHelp.html", nullptr, false);
    dialog->Move(20, 20);
    platform::web::PageWindow* page = dialog->htmlCtrl().page();
    ASSERT_NE(page, nullptr);
    auto loaded = std::make_shared<bool>(false);
    auto events = std::make_shared<platform::web::PageEvents>();
    events->documentComplete = [loaded](const std::string&) { *loaded = true; };
    page->setEvents(events);
    dialogtest::showAndWaitForPaint(*dialog);
    ASSERT_TRUE(waitUntilPumping([&] { return *loaded; })) << "the page never loaded: " << page->currentUrl();
    // The page's cream top-left corner (about #fff6d8) shows once WebKit has drawn it.
    const auto creamAt = [&](const wxPoint& at) {
        const wxImage shown = dialogtest::screenOf(*dialog);
        return shown.GetRed(at.x, at.y) > 250 && std::abs(shown.GetGreen(at.x, at.y) - 246) < 4 &&
               std::abs(shown.GetBlue(at.x, at.y) - 216) < 6;
    };
    EXPECT_TRUE(dialogtest::waitUntilScreenShows(
        [&] {
            return creamAt({10, 10});
        },
        std::chrono::seconds(1)))
        << "the page is not on the screen";
    saveScreenshot(dialogtest::screenOf(*dialog), "starterhelp.png");
    dialog->Destroy();
    waitUntilPumping([&] { return !dialog; });
}

// One dialog per test: after a window has gone, this toolkit's screen reads in the same process
// no longer see newer windows (xwd sees them), so each picture is taken in a fresh process.
struct CheckBoxShot {
    int templateId;
    const char* file;
};

class CheckBoxDialogScreenshot : public ::testing::TestWithParam<CheckBoxShot> {};

TEST_P(CheckBoxDialogScreenshot, LaidOutInsideTheDialogInItsDirection) {
    const CheckBoxShot& shot = GetParam();
    wxWeakRef<TemplateDialog> dialog;
    if (shot.templateId == resources::otherDeduDbFoundTemplate) {
        dialog = new COtherDeduDbFound(nullptr);
    } else {
        dialog = new AgentOptionsDialog(shot.templateId, nullptr);
    }
    dialog->Move(30, 30);
    dialog->TransferDataToWindow();
    dialogtest::showAndWaitForPaint(*dialog);
    const wxRect client(wxPoint(0, 0), dialog->GetClientSize());
    for (const wxWindow* child : dialog->GetChildren()) {
        EXPECT_TRUE(client.Contains(child->GetRect())) << shot.file << ": " << child->GetLabel();
    }
    // Right to left, the check boxes sit right of the buttons; left to right, left of them.
    if (const wxWindow* mute = dialog->FindWindow(resources::muteCheckBox)) {
        const bool boxLeftOfOk =
            mute->GetRect().GetLeft() < dialog->FindWindow(resources::idOk)->GetRect().GetLeft();
        EXPECT_EQ(boxLeftOfOk, !dialog->dialogTemplate().rightToLeft) << shot.file;
    }
    saveScreenshot(dialogtest::screenOf(*dialog), shot.file);
    dialog->Destroy();
    waitUntilPumping([&] { return !dialog; });
}

INSTANTIATE_TEST_SUITE_P(
    DialogScreenshots, CheckBoxDialogScreenshot,
    ::testing::Values(CheckBoxShot {resources::agentOptionsTemplate, "agentoptions.png"},
                      CheckBoxShot {resources::agentOptionsHebrewTemplate, "agentoptions_hebrew.png"},
                      CheckBoxShot {resources::otherDeduDbFoundTemplate, "otherdedudbfound.png"}));

} // namespace
