#pragma once
// An open file descriptor that closes itself, with the whole-file read and write loops that the
// platform's file pieces share.

#include <string>
#include <string_view>

namespace platform::fs {

class FileDescriptor {
public:
    FileDescriptor() = default;
    // Opens path with open(2)'s flags (O_CLOEXEC is always added); isOpen tells whether it did,
    // errorNumber why not.
    FileDescriptor(const std::string& path, int flags, unsigned mode = 0);
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    bool isOpen() const { return m_fd >= 0; }
    int get() const { return m_fd; }
    int errorNumber() const { return m_errorNumber; }

    // The whole content from the start, whatever has been read before; 0 or the errno, content then
    // holding what was read before the error.
    int readAll(std::string& content) const;
    // Writes all bytes at the current position; 0 or the errno.
    int writeAll(std::string_view bytes) const;
    // Closes now, reporting what close(2) reports: 0 or the errno.
    int close();

private:
    int m_fd {-1};
    int m_errorNumber {0};
};

} // namespace platform::fs
