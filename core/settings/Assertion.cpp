/*
 * Puts a failed check before the user and turns the chosen button into an action.
 */
#include "core/settings/Assertion.h"

#include "platform/Debugger.h"
#include "platform/MessageBox.h"

#include <cstdlib>
#include <string>

void assertionFailed(const char* sourceName, int line) {
    const std::string text = std::string("Assertion Failed: ") + sourceName + "\\" + std::to_string(line);
    switch (platform::messageBox(text, "Dedu!", platform::MessageBoxButtons::AbortRetryIgnore,
                                 platform::MessageBoxIcon::Error)) {
    // std::exit runs static destructors but does not unwind the stack, so the callers' local
    // objects are not destroyed.
    case platform::MessageBoxResult::Abort:
        std::exit(0);
    case platform::MessageBoxResult::Retry:
        platform::debugBreak();
        break;
    default:
        break;
    }
}
