// The agent options and the earlier-collection question: what the caller set, what the boxes
// give back and the answers.
#include "hub/dialogs/AgentOptionsDialog.h"
#include "hub/dialogs/COtherDeduDbFound.h"

#include "resources/ResourceIds.h"

#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>

namespace {

// Runs the dialog modally while act changes its boxes and presses a button.
int runModal(TemplateDialog& dialog, const std::function<void()>& act) {
    // Queued before ShowModal, because that call blocks until the dialog ends; act then runs
    // inside the modal loop. It must end the dialog, or runModal does not return. Capturing act by
    // reference works because it outlives the loop.
    dialog.CallAfter([&] { act(); });
    return dialog.ShowModal();
}

// Hands the click straight to the button's handlers, so they have run when press returns and no
// pointer is needed. A missing button fails the test but returns only from press.
void press(TemplateDialog& dialog, int id) {
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr) << "button " << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

TEST(AgentOptionsDialog, CancelKeepsTheCallersStatesAndOkReturnsTheTickedOnes) {
    struct Case {
        int templateId;
        int button;
        int expectedResult;
        int mute, onTop; // afterwards
    };
    // The caller sets mute 0, always on top 1; the user flips both, then answers.
    const Case cases[] = {
        {resources::agentOptionsTemplate, resources::idCancel, 2, 0, 1},
        {resources::agentOptionsTemplate, resources::idOk, 1, 1, 0},
        {resources::agentOptionsHebrewTemplate, resources::idCancel, 2, 0, 1},
        {resources::agentOptionsHebrewTemplate, resources::idOk, 1, 1, 0},
    };
    for (const Case& c : cases) {
        AgentOptionsDialog dialog(c.templateId, nullptr);
        dialog.mute = 0;
        dialog.alwaysOnTop = 1;
        // Stays false if the queued action never runs or a box is missing, so the check after the
        // dialog catches both.
        bool shownAsSet = false;
        const int result = runModal(dialog, [&] {
            wxCheckBox* mute = dialog.checkBox(resources::muteCheckBox);
            wxCheckBox* onTop = dialog.checkBox(resources::alwaysOnTopCheckBox);
            shownAsSet = mute != nullptr && onTop != nullptr && !mute->GetValue() && onTop->GetValue();
            if (shownAsSet) {
                mute->SetValue(true);
                onTop->SetValue(false);
            }
            // Pressed even when the boxes were wrong, since otherwise the dialog would stay open
            // and the test would hang.
            press(dialog, c.button);
        });
        EXPECT_TRUE(shownAsSet) << "the boxes start as the caller set them";
        EXPECT_EQ(result, c.expectedResult) << c.templateId;
        EXPECT_EQ(dialog.mute, c.mute) << c.templateId << " button " << c.button;
        EXPECT_EQ(dialog.alwaysOnTop, c.onTop) << c.templateId << " button " << c.button;
    }
}

// Unlike the agent options, where Cancel drops the ticks, this dialog hands its box back with both
// answers. The box starts at 0, so the 1 afterwards can only come from the tick made here.
TEST(COtherDeduDbFound, AnswersYesOrNoAndTheBoxEitherWay) {
    for (const int button : {resources::idOk, resources::idCancel}) {
        COtherDeduDbFound dialog(nullptr);
        EXPECT_EQ(dialog.dontAskAgain, 0);
        EXPECT_EQ(dialog.GetLayoutDirection(), wxLayout_LeftToRight)
            << "mirrored by hand, not by the toolkit";
        const int result = runModal(dialog, [&] {
            // The tick has to come before the press, which ends the dialog.
            dialog.checkBox(resources::dontAskAgainCheckBox)->SetValue(true);
            press(dialog, button);
        });
        EXPECT_EQ(result, button);
        EXPECT_EQ(dialog.dontAskAgain, 1) << "the caller reads the box after a no as well";
    }
}

} // namespace
