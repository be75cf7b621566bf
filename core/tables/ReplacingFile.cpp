#include "core/tables/ReplacingFile.h"

#include "core/settings/Exception.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is only durable once the folder entry itself reaches the disk.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

ReplacingFile::ReplacingFile(std::string target) : m_target(std::move(target)) {
    static std::atomic<unsigned> counter {0};
    // Names unique within the process (counter) and across processes (pid); O_EXCL guards the rest.
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temporary = m_target + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(counter++);
        // 0666 lets the umask decide, as for any file the program creates.
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (m_fd < 0) {
        throw Exception::fromSystemCode(m_temporary, errno);
    }
}

ReplacingFile::~ReplacingFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    if (!m_committed) {
        ::unlink(m_temporary.c_str());
    }
}

void ReplacingFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw Exception::fromSystemCode(m_temporary, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void ReplacingFile::commit() {
    struct stat existing {};
    if (::stat(m_target.c_str(), &existing) == 0) {
        ::fchmod(m_fd, existing.st_mode & 07777);
    }
    if (::fsync(m_fd) != 0) {
        throw Exception::fromSystemCode(m_temporary, errno);
    }
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0) {
        throw Exception::fromSystemCode(m_temporary, errno);
    }
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        throw Exception::fromSystemCode(m_target, errno);
    }
    m_committed = true;
    syncFolder(folderOf(m_target));
}
