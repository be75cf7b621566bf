/*
 * Starts a child program with posix_spawn and later collects its exit status with waitpid, using
 * the pid that the start returned.
 */
#include "platform/Process.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace platform {

std::optional<ProcessId> startProcess(const std::string& path, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        // These pointers borrow the text of arguments, so nothing is copied; the cast only fits
        // the char* signature.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return std::nullopt;
    }
    return static_cast<ProcessId>(pid);
}

std::optional<int> waitForProcess(ProcessId process) {
    int status = 0;
    pid_t waited = 0;
    do {
        waited = ::waitpid(static_cast<pid_t>(process), &status, 0);
    } while (waited < 0 && errno == EINTR);
    // A child that exits with 3 gives 3; one killed by a signal gives nothing.
    if (waited < 0 || !WIFEXITED(status)) {
        return std::nullopt;
    }
    return WEXITSTATUS(status);
}

} // namespace platform
