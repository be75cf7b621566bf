#include "core/archive/UnzipArchive.h"

#include "platform/FileSystem.h"

#include <utility>

UnzipArchive::UnzipArchive(const std::string& path)
    : m_handle(unzOpen(platform::fs::resolvePath(path).c_str())) {}

UnzipArchive::~UnzipArchive() {
    // A close that fails on the way out has nobody left to tell.
    static_cast<void>(close());
}

int UnzipArchive::close() {
    if (m_handle == nullptr) {
        return UNZ_OK;
    }
    return unzClose(std::exchange(m_handle, nullptr));
}
