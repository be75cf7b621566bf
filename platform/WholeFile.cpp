#include "platform/WholeFile.h"

#include "platform/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform::fs {

std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes) {
    const FileDescriptor file(path, O_RDONLY);
    if (!file.isOpen()) {
        return std::nullopt;
    }
    // A file known to be too large is refused before any of it is read.
    struct stat info {};
    if (maxBytes != std::numeric_limits<std::size_t>::max() && ::fstat(file.get(), &info) == 0 &&
        info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return std::nullopt;
    }
    std::string content;
    if (file.readAll(content) != 0 || content.size() > maxBytes) {
        return std::nullopt;
    }
    return content;
}

} // namespace platform::fs
