#pragma once
// The messages the injected script posts, checked and handed to the owner: a click on a bound
// element with the page's hidden inputs, a known window event, or a mainApp call while mainApp
// is exposed. The page is not trusted: anything else it posts is dropped.

#include "platform/web/PageScriptOptions.h"
#include "platform/web/PageWindow.h"

#include <string>

namespace platform::web {

// Hands the message text to the matching hook of events; returns whether it was one to hand on.
bool deliverPageMessage(const std::string& text, const PageScriptOptions& options, const PageEvents& events);

// inputs cut to whole entries (in key order) whose names and values fit maxHiddenInputsBytes.
HiddenInputs capHiddenInputs(HiddenInputs inputs);

} // namespace platform::web
