// The older-collection dialogs as start-up shows them: the question without a parent, its answer
// and box, and the modeless wait dialog that comes and goes around the move.
#include "hub/app/OlderDatabaseDialogs.h"

#include "hub/dialogs/COtherDeduDbFound.h"

#include "resources/ResourceIds.h"

#include "hub/dialogs/DialogFixture.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

#include <filesystem>

namespace {

// Gives the first matching window of type T, or null. Windows already marked for deletion are
// skipped, since wxWidgets can keep a destroyed top-level window in the list until a later turn of
// the event loop.
template <typename T>
T* findTopLevel(const std::function<bool(T&)>& match = [](T&) { return true; }) {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* found = dynamic_cast<T*>(window);
        if (found != nullptr && !found->IsBeingDeleted() && match(*found)) {
            return found;
        }
    }
    return nullptr;
}

// The class alone does not identify the wait dialog, as other dialogs may share TemplateDialog, so
// the template id decides.
TemplateDialog* waitDialog() {
    return findTopLevel<TemplateDialog>([](TemplateDialog& dialog) {
        return dialog.dialogTemplate().id == resources::olderDatabaseWaitTemplate;
    });
}

} // namespace

TEST(OlderDatabaseDialogs, QuestionGivesTheButtonAndTheBox) {
    struct Case {
        int button;
        bool tick;
    };
    for (const Case c : {Case {resources::idOk, false}, Case {resources::idCancel, true},
                         Case {resources::idCancel, false}}) {
        OlderDatabaseDialogs dialogs;
        bool onTop = false;
        // ask() returns only once the question is answered, so the click is queued beforehand and
        // runs from the event loop while the question is open.
        wxTheApp->CallAfter([&] {
            COtherDeduDbFound* question = findTopLevel<COtherDeduDbFound>();
            ASSERT_NE(question, nullptr);
            onTop = question->HasFlag(wxSTAY_ON_TOP) && question->GetParent() == nullptr;
            question->checkBox(resources::dontAskAgainCheckBox)->SetValue(c.tick);
            // Command events travel up from the button to the dialog, so this reaches the same
            // handlers as a real click, without moving the mouse.
            wxCommandEvent click(wxEVT_BUTTON, c.button);
            click.SetEventObject(question->FindWindow(c.button));
            question->FindWindow(c.button)->GetEventHandler()->ProcessEvent(click);
        });
        const std::optional<OlderDatabaseOffer::Answer> answer = dialogs.ask();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->result, c.button);
        // The box is reported whichever button was pressed: Cancel with a tick gives 1, Cancel
        // without one gives 0.
        EXPECT_EQ(answer->dontAskAgain, c.tick ? 1 : 0) << "button " << c.button;
        EXPECT_TRUE(onTop) << "above the splash, with no parent";
    }
}

TEST(OlderDatabaseDialogs, WaitDialogShowsWhileTheMoveRunsAndGoesAfterwards) {
    OlderDatabaseDialogs dialogs;
    dialogs.showWait();
    TemplateDialog* wait = waitDialog();
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->IsShown());
    // The dialog has to be modeless so that showWait() returns and the move can run while it is
    // up.
    EXPECT_FALSE(wait->IsModal());
    EXPECT_EQ(wait->GetParent(), nullptr);
    EXPECT_TRUE(wait->dialogTemplate().rightToLeft);
    bool hebrewText = false;
    for (wxWindow* child : wait->GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child)) {
            hebrewText = hebrewText || text->GetLabel().utf8_string().find("נא להמתין") != std::string::npos;
        }
    }
    EXPECT_TRUE(hebrewText);
    // Child rectangles are relative to the client area, so it is taken with its origin at 0,0. A
    // control that sticks out would be cut off on screen.
    const wxRect client(wxPoint(0, 0), wait->GetClientSize());
    for (const wxWindow* child : wait->GetChildren()) {
        EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetLabel();
    }
    // The condition never holds, so this pumps events for the full 300 ms and lets the dialog
    // paint before its picture is taken.
    testsupport::waitUntilPumping([] { return false; }, std::chrono::milliseconds(300)); // painted
    std::filesystem::create_directories(DEDU_SCREENSHOT_DIR);
    EXPECT_TRUE(dialogtest::screenOf(*wait).SaveFile(
        std::string(DEDU_SCREENSHOT_DIR) + "/olderdatabasewait.png", wxBITMAP_TYPE_PNG));

    dialogs.closeWait();
    // Closing may finish only in a later turn of the event loop, so the test pumps until the
    // window is no longer found.
    EXPECT_TRUE(testsupport::waitUntilPumping([] { return waitDialog() == nullptr; }));

    // A wait dialog still up when the dialogs go is taken down with them.
    {
        OlderDatabaseDialogs other;
        other.showWait();
        ASSERT_NE(waitDialog(), nullptr);
    }
    EXPECT_TRUE(testsupport::waitUntilPumping([] { return waitDialog() == nullptr; }));
}
