#pragma once
// The program started as a user starts it, for tests: in a folder of the test's, with the test's
// profile and runtime folders and no message boxes; then waited for or stopped.

#include <sys/types.h>

#include <chrono>
#include <filesystem>

namespace testsupport {

// Starts program in workingFolder with DEDU_CONFIG_HOME set to profileFolder, XDG_RUNTIME_DIR to
// runtimeFolder and DEDU_NO_DIALOGS set; returns its process id.
pid_t startProgram(const std::filesystem::path& program, const std::filesystem::path& workingFolder,
                   const std::filesystem::path& profileFolder, const std::filesystem::path& runtimeFolder);

// Whether the process ended within limit; its wait status is then in status.
bool waitForExit(pid_t pid, std::chrono::milliseconds limit, int& status);

// Asks the process to end (SIGTERM), kills it (SIGKILL) when it has not ended within limit, and
// returns once it has ended.
void stopProgram(pid_t pid, std::chrono::milliseconds limit);

} // namespace testsupport
