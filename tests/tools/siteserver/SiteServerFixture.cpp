/*
 * Runs the server as a child process with its standard output on a pipe, and learns the port from
 * the first line it prints. The constructor returns only once that line has been read and parsed,
 * so a test can send requests at once. stop() ends the child and collects its exit status; the
 * destructor calls it too, which does nothing after an explicit stop.
 */
#include "SiteServerFixture.h"

#include "support/Wait.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

extern char** environ;

namespace testsupport {

namespace {

constexpr const char* listeningPrefix = "listening on http://127.0.0.1:";

// The first line of fd, waiting at most patience for it.
std::string readFirstLine(int fd) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // Reads byte by byte up to the newline. The deadline covers the whole line, so slow output
    // cannot extend it; on timeout or end of file the partial line is returned.
    while (line.empty() || line.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready {fd, POLLIN, 0};
        // Checked before poll(), where a negative timeout would mean waiting forever.
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char c = 0;
        if (::read(fd, &c, 1) != 1) {
            break;
        }
        line += c;
    }
    return line;
}

} // namespace

SiteServerProcess::SiteServerProcess(const std::filesystem::path& workingFolder,
                                     const std::optional<std::filesystem::path>& data,
                                     const std::vector<std::string>& options)
    : m_workingFolder(workingFolder) {
    std::vector<std::string> arguments {"siteserver", "--port", "0", "--state", stateFile().string()};
    if (data) {
        arguments.insert(arguments.end(), {"--data", data->string()});
    }
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        // argv points into the strings of arguments, which must stay unchanged until the spawn.
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    posix_spawn_file_actions_addchdir_np(&actions, m_workingFolder.c_str());
    const int failed = posix_spawn(&m_pid, SITESERVER_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    m_stdout = pipeFds[0];
    if (failed != 0) {
        m_pid = -1;
        throw std::runtime_error("cannot start " SITESERVER_PROGRAM);
    }
    m_firstLine = readFirstLine(m_stdout);
    const std::string prefix = listeningPrefix;
    if (m_firstLine.compare(0, prefix.size(), prefix) != 0) {
        // The destructor does not run when a constructor throws, so the child has to be ended
        // here.
        stop();
        throw std::runtime_error("siteserver did not report its port: \"" + m_firstLine + "\"");
    }
    m_port = std::stoi(m_firstLine.substr(prefix.size()));
    m_client.emplace("127.0.0.1", m_port);
    m_client->set_url_encode(false);
    m_client->set_keep_alive(true);
}

SiteServerProcess::~SiteServerProcess() {
    stop();
}

httplib::Result SiteServerProcess::get(const std::string& target) {
    return m_client->Get(target.c_str());
}

int SiteServerProcess::stop() {
    if (m_pid <= 0) {
        return -1;
    }
    // Drops the kept-alive connection before the server is asked to end.
    m_client.reset();
    ::kill(m_pid, SIGTERM);
    int status = 0;
    const pid_t waited = ::waitpid(m_pid, &status, 0);
    // Marks the child as collected, so a later call returns -1 instead of signalling a reused
    // process id.
    m_pid = -1;
    if (m_stdout >= 0) {
        ::close(m_stdout);
        m_stdout = -1;
    }
    return waited > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace testsupport
