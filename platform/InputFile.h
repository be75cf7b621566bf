#pragma once
// A file opened for reading and, when asked, held under an exclusive advisory lock (flock) against
// other processes; the lock suits files that writers replace by renaming a new one over them.

#include "platform/FileDescriptor.h"

#include <string>

namespace platform::fs {

class InputFile {
public:
    enum class Lock { None, Exclusive };

    // Opens path; with Exclusive, waits for the lock on the file that is at path once it is held.
    // A file that cannot be opened leaves isOpen false, with the reason in errorNumber.
    InputFile(const std::string& path, Lock lock);

    bool isOpen() const { return m_file.isOpen(); }
    int errorNumber() const { return m_errorNumber; }
    // The whole content as it is now; 0 or the errno (content then holds what was read before).
    int readAll(std::string& content) const { return m_file.readAll(content); }

private:
    void openLocked(const std::string& path);

    FileDescriptor m_file;
    int m_errorNumber {0};
};

} // namespace platform::fs
