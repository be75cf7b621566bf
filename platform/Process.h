#pragma once
// Starting another program with an argument vector, never through a shell: every argument reaches
// the program exactly as given, whatever characters it holds.

#include <optional>
#include <string>
#include <vector>

namespace platform {

using ProcessId = int;

// Starts the program at path (no search of PATH) with arguments as its argv, the first being
// the name it is started under; the environment is ours. Not waited for. Nothing when it cannot
// be started.
std::optional<ProcessId> startProcess(const std::string& path, const std::vector<std::string>& arguments);

// Waits for a process this one started; its exit status, or nothing when it did not exit normally.
std::optional<int> waitForProcess(ProcessId process);

} // namespace platform
