/*
 * Runs a program as a child process through fork and exec; the caller must then end it with one
 * successful waitForExit or with stopProgram, since both reap it.
 */
#include "support/ProgramProcess.h"

#include "support/Wait.h"

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

pid_t startProgram(const std::filesystem::path& program, const std::filesystem::path& workingFolder,
                   const std::filesystem::path& profileFolder, const std::filesystem::path& runtimeFolder) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only the child runs this block, so the folder and variables change for it alone; a
        // failed exec ends it with status 127.
        std::filesystem::current_path(workingFolder);
        ::setenv("DEDU_CONFIG_HOME", profileFolder.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
        ::setenv("DEDU_NO_DIALOGS", "1", 1);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

bool waitForExit(pid_t pid, std::chrono::milliseconds limit, int& status) {
    // WNOHANG gives 0 while the child runs and its pid once, when it is reaped.
    return waitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit);
}

void stopProgram(pid_t pid, std::chrono::milliseconds limit) {
    ::kill(pid, SIGTERM);
    int status = 0;
    if (!waitForExit(pid, limit, status)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
}

} // namespace testsupport
