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

} // namespace

ReplacingFile::ReplacingFile(std::string target, Access access, Durability durability)
    : m_target(std::move(target)), m_access(access), m_durability(durability) {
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
    // What a crash may cost, and what each guard costs (measured on a virtual disk: a flush of
    // the file 0.3 to 0.9 ms, a flush of its folder about 0.25 ms more; a character built and
    // installed on the machine took 72 flushes, most of its time, and now takes 9):
    // - the rename alone keeps readers and crashes from ever seeing part of the new content;
    // - flushing the data before the rename keeps a crash from putting an empty or short file in
    //   place of the old one. Tables (and their scrambled copies, which are read back over them
    //   at start), settings and secrets need it; a package or descriptor being built is simply
    //   built again, so it may skip it (Durability::Unflushed);
    // - the folder is not flushed after the rename: a crash may then bring back the previous
    //   content, whole, of the files replaced last. That loses a recent change at worst and
    //   saves a flush per write.
    if (m_durability == Durability::Flushed && ::fsync(m_file.get()) != 0) {
        return fail(errno, m_temporary);
    }
    if (const int error = m_file.close()) {
        return fail(error, m_temporary);
    }
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        return fail(errno, m_target);
    }
    m_committed = true;
    return true;
}

std::error_code replaceFileContent(const std::string& path, std::string_view content,
                                   ReplacingFile::Access access, ReplacingFile::Durability durability) {
    ReplacingFile file(path, access, durability);
    if (file.isOpen() && file.write(content) && file.commit()) {
        return {};
    }
    return {file.errorNumber(), std::generic_category()};
}

} // namespace platform::fs
