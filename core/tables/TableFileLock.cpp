#include "core/tables/TableFileLock.h"

#include "core/settings/Exception.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One mutex per table file for the life of the process; the set of tables is small and fixed.
std::mutex& mutexFor(const std::string& path) {
    static std::mutex registryMutex;
    static std::map<std::string, std::unique_ptr<std::mutex>> registry;
    std::error_code ignored;
    const std::string key = std::filesystem::absolute(path, ignored).lexically_normal().string();
    const std::lock_guard lock(registryMutex);
    auto& slot = registry[key];
    if (!slot) {
        slot = std::make_unique<std::mutex>();
    }
    return *slot;
}

} // namespace

TableFileLock::TableFileLock(const std::string& path, Mode mode)
    : m_path(path), m_processLock(mutexFor(path)) {
    if (mode == Mode::Write) {
        openForWrite(path);
        return;
    }
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        m_errorNumber = errno;
    }
}

void TableFileLock::openForWrite(const std::string& path) {
    // Writers replace the file by renaming a new one over it, so a lock taken on the old file may
    // be on a file that is no longer there: check that the locked file is still the one at the path.
    for (;;) {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0) {
            m_errorNumber = errno;
            return;
        }
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                m_errorNumber = errno;
                ::close(m_fd);
                m_fd = -1;
                return;
            }
        }
        struct stat locked {};
        struct stat current {};
        if (::fstat(m_fd, &locked) == 0 && ::stat(path.c_str(), &current) == 0 &&
            locked.st_dev == current.st_dev && locked.st_ino == current.st_ino) {
            return;
        }
        ::close(m_fd);
        m_fd = -1;
    }
}

TableFileLock::~TableFileLock() {
    if (m_fd >= 0) {
        ::close(m_fd); // also releases the flock
    }
}

std::string TableFileLock::readAll() const {
    std::string content;
    if (m_fd < 0) {
        return content;
    }
    // Straight into the string, sized from the file: tables are read whole for every operation.
    struct stat info {};
    std::size_t capacity =
        ::fstat(m_fd, &info) == 0 && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    content.resize(capacity + 1);
    std::size_t length = 0;
    for (;;) {
        if (length == content.size()) {
            content.resize(content.size() * 2);
        }
        const ssize_t got =
            ::pread(m_fd, content.data() + length, content.size() - length, static_cast<off_t>(length));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw Exception::fromSystemCode(m_path, errno);
        }
        const auto requested = content.size() - length;
        length += static_cast<std::size_t>(got);
        if (static_cast<std::size_t>(got) < requested) {
            break; // a regular file reads short only at its end
        }
    }
    content.resize(length);
    return content;
}
