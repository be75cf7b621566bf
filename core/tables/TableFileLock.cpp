/*
 * Holds the file's mutex for the object's whole lifetime; a write adds an exclusive file lock. The
 * mutex is not recursive, so one thread must not lock the same file twice.
 */
#include "core/tables/TableFileLock.h"

#include "core/settings/Exception.h"

#include <filesystem>
#include <map>
#include <memory>

namespace {

// One mutex per table file for the life of the process; the set of tables is small and fixed.
std::mutex& mutexFor(const std::string& path) {
    static std::mutex registryMutex;
    static std::map<std::string, std::unique_ptr<std::mutex>> registry;
    std::error_code ignored;
    // Normalised so that "a/./t" and "a/t" share one mutex; symbolic links are not resolved and
    // count as separate files.
    const std::string key = std::filesystem::absolute(path, ignored).lexically_normal().string();
    const std::lock_guard lock(registryMutex);
    auto& slot = registry[key];
    if (!slot) {
        slot = std::make_unique<std::mutex>();
    }
    return *slot;
}

platform::fs::InputFile::Lock lockFor(TableFileLock::Mode mode) {
    return mode == TableFileLock::Mode::Write ? platform::fs::InputFile::Lock::Exclusive
                                              : platform::fs::InputFile::Lock::None;
}

} // namespace

// Members initialise in declaration order, so the mutex is held before the file is opened.
TableFileLock::TableFileLock(const std::string& path, Mode mode)
    : m_path(path), m_processLock(mutexFor(path)), m_file(path, lockFor(mode)) {}

std::string TableFileLock::readAll() const {
    std::string content;
    if (!m_file.isOpen()) {
        // A file that did not open reads as empty; callers tell the two apart by isOpen.
        return content;
    }
    if (const int error = m_file.readAll(content)) {
        throw Exception::fromSystemCode(m_path, error);
    }
    return content;
}
