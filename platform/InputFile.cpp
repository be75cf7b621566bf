#include "platform/InputFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace platform::fs {

InputFile::InputFile(const std::string& path, Lock lock) {
    if (lock == Lock::Exclusive) {
        openLocked(path);
        return;
    }
    m_file = FileDescriptor(path, O_RDONLY);
    m_errorNumber = m_file.errorNumber();
}

void InputFile::openLocked(const std::string& path) {
    // Writers replace the file by renaming a new one over it, so a lock taken on the old file may
    // be on a file that is no longer there: check that the locked file is still the one at the path.
    for (;;) {
        m_file = FileDescriptor(path, O_RDONLY);
        if (!m_file.isOpen()) {
            m_errorNumber = m_file.errorNumber();
            return;
        }
        while (::flock(m_file.get(), LOCK_EX) != 0) {
            if (errno != EINTR) {
                m_errorNumber = errno;
                m_file.close();
                return;
            }
        }
        struct stat locked {};
        struct stat current {};
        if (::fstat(m_file.get(), &locked) == 0 && ::stat(path.c_str(), &current) == 0 &&
            locked.st_dev == current.st_dev && locked.st_ino == current.st_ino) {
            return;
        }
        m_file.close(); // also releases the flock
    }
}

} // namespace platform::fs
