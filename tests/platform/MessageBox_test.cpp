/*
 * Checks messageBox with an answer installed, which fixes the result and records what was asked,
 * and without one, where the set of buttons decides the result.
 */
#include "platform/MessageBox.h"

#include "support/MessageBoxAnswers.h"

#include <gtest/gtest.h>

using platform::MessageBoxButtons;
using platform::MessageBoxResult;

TEST(MessageBox, InstalledAnswerIsUsedAndRecorded) {
    const testsupport::MessageBoxAnswers answers(MessageBoxResult::Retry);
    // Without a handler this button set answers Ignore, as the table below shows, so Retry can
    // only have come from the installed answer.
    EXPECT_EQ(platform::messageBox("text", "caption", MessageBoxButtons::AbortRetryIgnore),
              MessageBoxResult::Retry);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "text");
    EXPECT_EQ(answers.asked()[0].caption, "caption");
}

TEST(MessageBox, WithoutHandlerTheHarmlessButtonAnswers) {
    const struct {
        MessageBoxButtons buttons;
        MessageBoxResult answer;
    } cases[] = {
        {MessageBoxButtons::Ok, MessageBoxResult::Ok},
        {MessageBoxButtons::AbortRetryIgnore, MessageBoxResult::Ignore},
        {MessageBoxButtons::RetryCancel, MessageBoxResult::Cancel},
        {MessageBoxButtons::YesNo, MessageBoxResult::Yes},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::messageBox("headless", "test", c.buttons), c.answer);
    }
}
