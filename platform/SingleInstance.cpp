/*
 * Lets a starting program find out over local sockets whether a copy of the same role already
 * runs. Under a folder lock, start sends its query to each socket found there and gives up if one
 * claims it; otherwise it binds its own socket and hands it to a thread. That thread runs serve,
 * which answers one client at a time until the destructor wakes it through a pipe. The listening
 * socket, the pipe and the callback are set before the thread starts and released after it is
 * joined, so they need no lock.
 */
#include "platform/SingleInstance.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

constexpr const char* lockName = "instance.lock";
constexpr const char* socketSuffix = ".sock";

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int get() const { return m_fd; }
    // Gives up ownership: the caller must close the descriptor, and the destructor here then does
    // nothing.
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

bool fillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path must fit with its terminating zero; with the 108 bytes Linux has, 107 characters is
    // the longest.
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// True only when a requested event arrived; a timeout, a poll error or an interrupting signal all
// give false.
bool waitFor(int fd, short events, int timeoutMs) {
    pollfd p {fd, events, 0};
    return ::poll(&p, 1, timeoutMs) == 1 && (p.revents & events) != 0;
}

// The answer of the copy listening at path, or 0 when it gives none in time. A socket nobody
// listens on any more is the leftover of a copy that died: it is removed.
int ask(const std::string& path, int query) {
    sockaddr_un address {};
    if (!fillAddress(path, address)) {
        return 0;
    }
    FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) {
        return 0;
    }
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == ECONNREFUSED || errno == ENOENT) {
            ::unlink(path.c_str());
        }
        return 0;
    }
    const std::int32_t request = query;
    if (::send(fd.get(), &request, sizeof request, MSG_NOSIGNAL) != sizeof request) {
        return 0;
    }
    std::int32_t answer = 0;
    // Silence for 200 ms counts as 0, which start does not take for a claim, so a hung copy cannot
    // veto a new one.
    if (!waitFor(fd.get(), POLLIN, SingleInstance::answerTimeoutMs) ||
        ::recv(fd.get(), &answer, sizeof answer, MSG_WAITALL) != sizeof answer) {
        return 0;
    }
    return answer;
}

// Paths are collected before any is asked, because ask may unlink entries. A folder that cannot be
// opened gives an empty list, and the start goes on.
std::vector<std::string> runningCopies(const std::string& folder) {
    std::vector<std::string> sockets;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            // The suffix keeps the lock file out of the list; a name that is nothing but the
            // suffix is left out too.
            if (name.size() > std::strlen(socketSuffix) &&
                name.compare(name.size() - std::strlen(socketSuffix), std::string::npos, socketSuffix) == 0) {
                sockets.push_back(folder + "/" + name);
            }
        }
        ::closedir(dir);
    }
    std::sort(sockets.begin(), sockets.end());
    return sockets;
}

} // namespace

std::string SingleInstance::defaultFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0') {
        return std::string(runtime) + "/dedu";
    }
    return "/tmp/dedu-" + std::to_string(::getuid());
}

SingleInstance::SingleInstance(Role role, std::string folder) : m_role(role), m_folder(std::move(folder)) {}

SingleInstance::~SingleInstance() {
    if (m_server.joinable()) {
        // The flag alone would not end a poll that waits without a timeout, so a byte in the pipe
        // wakes it. onClaimed must not destroy this object, since the thread would then be joining
        // itself.
        m_stopping = true;
        const char wake = 1;
        [[maybe_unused]] const auto written = ::write(m_wakeFds[1], &wake, 1);
        m_server.join();
    }
    for (int& fd : m_wakeFds) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
    // Set only when start registered this copy, so a start that was claimed by another removes no
    // socket here.
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        ::unlink(socketPath().c_str());
    }
}

// A copy claims a query from its own role and lets the other role go on: a hub answers 101 with
// goOn and 202 with areYouMe, an agent-only copy the reverse. Any unknown query is claimed as
// well.
int SingleInstance::answerFor(Role role, int query) {
    if (role == Role::Hub) {
        return query == askedByAgentOnly ? goOn : areYouMe;
    }
    return query == askedByHub ? goOn : areYouMe;
}

// The pid keeps copies apart: a hub with pid 4711 listens on "hub-4711.sock". start and the
// destructor both rely on getting the same path.
std::string SingleInstance::socketPath() const {
    return m_folder + "/" + (m_role == Role::Hub ? "hub-" : "agent-") + std::to_string(::getpid()) +
           socketSuffix;
}

bool SingleInstance::start(std::function<void()> onClaimed) {
    ::mkdir(m_folder.c_str(), 0700);
    // Held until start returns, so it covers both asking and listening. Otherwise two starts could
    // each find nobody, or one could meet a socket that is bound but not yet listening and remove
    // it as a leftover.
    FileDescriptor lock(::open((m_folder + "/" + lockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock.get() >= 0) {
        ::flock(lock.get(), LOCK_EX); // released when the descriptor closes
    }

    const int query = m_role == Role::Hub ? askedByHub : askedByAgentOnly;
    for (const std::string& path : runningCopies(m_folder)) {
        if (ask(path, query) == areYouMe) {
            return false;
        }
    }

    sockaddr_un address {};
    FileDescriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (listener.get() < 0 || !fillAddress(socketPath(), address)) {
        return true; // this copy runs unreachable rather than not at all
    }
    ::unlink(socketPath().c_str());
    if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener.get(), 8) != 0 || ::pipe2(m_wakeFds, O_CLOEXEC) != 0) {
        return true;
    }
    // From here the destructor closes the socket. The callback is stored before the thread starts
    // because serve reads it without a lock.
    m_listenFd = listener.release();
    m_onClaimed = std::move(onClaimed);
    m_server = std::thread([this] { serve(); });
    return true;
}

void SingleInstance::serve() {
    while (!m_stopping) {
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFds[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // The wake pipe is checked before the listening socket, so stopping wins over a client
        // that is waiting.
        if (fds[1].revents != 0) {
            return;
        }
        FileDescriptor client(::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC));
        if (client.get() < 0) {
            continue;
        }
        std::int32_t query = 0;
        // A client that connects but sends nothing is dropped after 200 ms, so others get their
        // turn.
        if (!waitFor(client.get(), POLLIN, answerTimeoutMs) ||
            ::recv(client.get(), &query, sizeof query, MSG_WAITALL) != sizeof query) {
            continue;
        }
        const std::int32_t answer = answerFor(m_role, query);
        ::send(client.get(), &answer, sizeof answer, MSG_NOSIGNAL);
        // The answer goes out before the callback runs, so the asking program need not wait for
        // it. Later clients do wait, so the callback should be short.
        if (answer == areYouMe && m_onClaimed) {
            m_onClaimed();
        }
    }
}

} // namespace platform
