#pragma once
// Serialises the operations on one table file: a process-wide mutex per file against other
// threads and, for writes, an advisory lock on the file against another process.

#include "platform/InputFile.h"

#include <mutex>
#include <string>

class TableFileLock {
public:
    enum class Mode { Read, Write };

    // Takes the file's mutex, opens the file and, for Write, waits for its file lock. A file that
    // cannot be opened leaves the lock held but isOpen false, with the reason in errorNumber.
    TableFileLock(const std::string& path, Mode mode);
    TableFileLock(const TableFileLock&) = delete;
    TableFileLock& operator=(const TableFileLock&) = delete;

    bool isOpen() const { return m_file.isOpen(); }
    int errorNumber() const { return m_file.errorNumber(); }
    // The whole content of the file as it was when locked; throws Exception on a read error.
    std::string readAll() const;

private:
    std::string m_path;
    std::unique_lock<std::mutex> m_processLock;
    platform::fs::InputFile m_file;
};
