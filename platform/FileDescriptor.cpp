/*
 * Owns one file descriptor and runs the loops that reading or writing everything through it takes.
 * A value of -1 means nothing is owned; moving and closing both leave that value behind, so a
 * descriptor is closed once. Failures come back as errno values, and calls interrupted by a signal
 * are repeated.
 */
#include "platform/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform::fs {

FileDescriptor::FileDescriptor(const std::string& path, int flags, unsigned mode)
    : m_fd(::open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode))) {
    if (m_fd < 0) {
        m_errorNumber = errno;
    }
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_errorNumber(other.m_errorNumber) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_errorNumber = other.m_errorNumber;
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    close();
}

int FileDescriptor::close() {
    if (m_fd < 0) {
        return 0;
    }
    // The member is cleared before the result is known, so a failed close is not tried again.
    // Linux frees the number even then, and another thread may already have been given it.
    const int closed = ::close(std::exchange(m_fd, -1));
    return closed == 0 ? 0 : errno;
}

int FileDescriptor::readAll(std::string& content) const {
    content.clear();
    if (m_fd < 0) {
        return EBADF;
    }
    // Straight into the string, sized from the file: some files (tables) are read whole for every
    // operation. A regular file reads short only at its end, which saves the last empty read.
    struct stat info {};
    const bool known = ::fstat(m_fd, &info) == 0;
    const bool regular = known && S_ISREG(info.st_mode);
    const std::size_t capacity = known && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    // The extra byte lets one read show the end: for a regular file of 100 bytes, 101 are
    // requested and 100 arrive. Files that report size 0, such as those in /proc, start with one
    // byte and grow by doubling.
    content.resize(capacity + 1);
    std::size_t length = 0;
    for (;;) {
        if (length == content.size()) {
            content.resize(content.size() * 2);
        }
        const auto requested = content.size() - length;
        // pread takes its offset from length and leaves the descriptor's own position alone, so
        // earlier reads do not matter. It needs a seekable file; a pipe gives ESPIPE.
        const ssize_t got = ::pread(m_fd, content.data() + length, requested, static_cast<off_t>(length));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            content.resize(length);
            return error;
        }
        length += static_cast<std::size_t>(got);
        if (got == 0 || (regular && static_cast<std::size_t>(got) < requested)) {
            break;
        }
    }
    content.resize(length);
    return 0;
}

int FileDescriptor::writeAll(std::string_view bytes) const {
    if (m_fd < 0) {
        return EBADF;
    }
    while (!bytes.empty()) {
        // write may accept only part of the bytes, so the loop goes on with the rest.
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

} // namespace platform::fs
