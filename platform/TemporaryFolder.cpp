/*
 * Creates a uniquely named folder with mkdtemp and deletes its whole tree when the owning object
 * ends; m_made marks the single owner.
 */
#include "platform/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace platform::fs {

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    std::string pattern = prefix + "XXXXXX";
    // mkdtemp replaces the six X characters inside pattern itself.
    m_made = ::mkdtemp(pattern.data()) != nullptr;
    m_path = pattern;
    if (m_made) {
        std::error_code error;
        // Made absolute so that a later change of the working folder cannot misdirect the removal.
        const std::filesystem::path absolute = std::filesystem::absolute(pattern, error);
        if (!error) {
            m_path = absolute.string();
        }
    }
}

TemporaryFolder::TemporaryFolder(TemporaryFolder&& other) noexcept
    : m_path(std::move(other.m_path)), m_made(std::exchange(other.m_made, false)) {}

TemporaryFolder& TemporaryFolder::operator=(TemporaryFolder&& other) noexcept {
    // Without this check, assigning an object to itself would delete its own folder.
    if (this != &other) {
        remove();
        m_path = std::move(other.m_path);
        m_made = std::exchange(other.m_made, false);
    }
    return *this;
}

TemporaryFolder::~TemporaryFolder() {
    remove();
}

void TemporaryFolder::remove() {
    if (m_made) {
        // Removal runs from the destructor, so errors are dropped and it is not tried again.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
        m_made = false;
    }
}

} // namespace platform::fs
