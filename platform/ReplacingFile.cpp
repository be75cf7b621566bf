#include "platform/ReplacingFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

constexpr int maxAttempts = 100;
constexpr unsigned newFileMode = 0666; // the umask decides, as for any file the program creates
constexpr unsigned ownerOnlyMode = 0600;

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is only durable once the folder entry itself reaches the disk.
void syncFolder(const std::string& folder) {
    const FileDescriptor dir(folder, O_RDONLY | O_DIRECTORY);
    if (dir.isOpen()) {
        ::fsync(dir.get());
    }
}

} // namespace

ReplacingFile::ReplacingFile(std::string target, Access access)
    : m_target(std::move(target)), m_access(access) {
    static std::atomic<unsigned> counter {0};
    const unsigned mode = access == Access::OwnerOnly ? ownerOnlyMode : newFileMode;
    // Names unique within the process (counter) and across processes (pid); O_EXCL guards the rest.
    for (int attempt = 0; attempt < maxAttempts && !m_file.isOpen(); ++attempt) {
        m_temporary = m_target + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(counter++);
        m_file = FileDescriptor(m_temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
        if (!m_file.isOpen() && m_file.errorNumber() != EEXIST) {
            break;
        }
    }
    if (!m_file.isOpen()) {
        fail(m_file.errorNumber(), m_temporary);
    }
}

ReplacingFile::~ReplacingFile() {
    m_file.close();
    if (!m_committed && !m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
    }
}

bool ReplacingFile::fail(int errorNumber, const std::string& path) {
    m_errorNumber = errorNumber;
    m_errorPath = path;
    return false;
}

bool ReplacingFile::write(std::string_view bytes) {
    if (const int error = m_file.writeAll(bytes)) {
        return fail(error, m_temporary);
    }
    return true;
}

bool ReplacingFile::commit() {
    if (!m_file.isOpen()) {
        return fail(EBADF, m_temporary);
    }
    // A replaced file keeps its permissions; a new one keeps those it was created with.
    mode_t mode = ownerOnlyMode;
    bool setMode = true;
    if (m_access == Access::AsTarget) {
        struct stat existing {};
        setMode = ::stat(m_target.c_str(), &existing) == 0;
        mode = existing.st_mode & 07777;
    }
    if (setMode && ::fchmod(m_file.get(), mode) != 0) {
        return fail(errno, m_temporary);
    }
    if (::fsync(m_file.get()) != 0) {
        return fail(errno, m_temporary);
    }
    if (const int error = m_file.close()) {
        return fail(error, m_temporary);
    }
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        return fail(errno, m_target);
    }
    m_committed = true;
    syncFolder(folderOf(m_target));
    return true;
}

std::error_code replaceFileContent(const std::string& path, std::string_view content,
                                   ReplacingFile::Access access) {
    ReplacingFile file(path, access);
    if (file.isOpen() && file.write(content) && file.commit()) {
        return {};
    }
    return {file.errorNumber(), std::generic_category()};
}

} // namespace platform::fs
