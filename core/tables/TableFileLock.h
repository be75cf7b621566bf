#pragma once
// Serialises the operations on one table file: a process-wide mutex per file against other
// threads and, for writes, an advisory lock (flock) on the file against another process.

#include <mutex>
#include <string>

class TableFileLock {
public:
    enum class Mode { Read, Write };

    // Takes the file's mutex, opens the file and, for Write, waits for its flock. A file that
    // cannot be opened leaves the lock held but isOpen false, with the reason in errorNumber.
    TableFileLock(const std::string& path, Mode mode);
    TableFileLock(const TableFileLock&) = delete;
    TableFileLock& operator=(const TableFileLock&) = delete;
    ~TableFileLock();

    bool isOpen() const { return m_fd >= 0; }
    int errorNumber() const { return m_errorNumber; }
    // The whole content of the file as it was when locked; throws Exception on a read error.
    std::string readAll() const;

private:
    void openForWrite(const std::string& path);

    std::string m_path;
    std::unique_lock<std::mutex> m_processLock;
    int m_fd {-1};
    int m_errorNumber {0};
};
