/*
 * Wraps stat and mkdir for a path exactly as spelt; stat follows symbolic links, and mkdir does
 * not create missing parent folders.
 */
#include "platform/FileStatus.h"

#include <cerrno>
#include <sys/stat.h>

namespace platform::fs {

std::optional<std::int64_t> modificationTime(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(info.st_mtime);
}

int makeFolder(const std::string& path, unsigned mode) {
    return ::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0 ? 0 : errno;
}

} // namespace platform::fs
