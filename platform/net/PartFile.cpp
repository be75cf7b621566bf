/*
 * Owns a temporary file from opening to its rename or removal. Writes go to the ".part" name, and
 * the destructor deletes it unless commit got to its end.
 */
#include "platform/net/PartFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace platform::net {

// Members are initialised in their declared order, so the part path is built from m_target, after
// the parameter was moved away.
PartFile::PartFile(std::string target)
    : m_target(std::move(target)), m_partPath(m_target + ".part"),
      m_file(m_partPath, O_WRONLY | O_CREAT | O_TRUNC, 0666), m_created(m_file.isOpen()),
      m_errorNumber(m_file.errorNumber()) {}

PartFile::~PartFile() {
    if (m_created && !m_committed) {
        m_file.close();
        ::unlink(m_partPath.c_str());
    }
}

bool PartFile::write(const std::string_view bytes) {
    if (const int error = m_file.writeAll(bytes); error != 0) {
        m_errorNumber = error;
        return false;
    }
    return true;
}

bool PartFile::commit() {
    // The data is on disk and the file closed before the rename, so late write errors still leave
    // the target untouched.
    if (::fsync(m_file.get()) != 0) {
        m_errorNumber = errno;
        return false;
    }
    if (const int error = m_file.close(); error != 0) {
        m_errorNumber = error;
        return false;
    }
    if (std::rename(m_partPath.c_str(), m_target.c_str()) != 0) {
        m_errorNumber = errno;
        return false;
    }
    m_committed = true;
    return true;
}

} // namespace platform::net
