#pragma once
// Stops in an attached debugger; does nothing when no debugger is attached.

namespace platform {

bool debuggerAttached();
void debugBreak();

} // namespace platform
