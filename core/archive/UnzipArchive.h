#pragma once
// An archive opened for reading, closed when the object goes: the installer opens a package,
// hands handle() to extractAll and lets the object close it on every path.

#include <minizip/unzip.h>

#include <string>

class UnzipArchive {
public:
    // Opens the archive; isOpen() tells whether that worked.
    explicit UnzipArchive(const std::string& path);
    UnzipArchive(const UnzipArchive&) = delete;
    UnzipArchive& operator=(const UnzipArchive&) = delete;
    ~UnzipArchive();

    bool isOpen() const { return m_handle != nullptr; }
    unzFile handle() const { return m_handle; }
    // Closes now; answers the library's result (UNZ_OK when there was nothing to close).
    [[nodiscard]] int close();

private:
    unzFile m_handle {nullptr};
};
