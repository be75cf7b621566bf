#pragma once
// The few facts about files and folders that the system's code asks the file system for directly.

#include <cstdint>
#include <optional>
#include <string>

namespace platform::fs {

// The last modification of the file or folder at path, in seconds since 1970; nothing when it
// does not exist.
std::optional<std::int64_t> modificationTime(const std::string& path);

// Makes one folder with the given permissions (less the umask); 0 or the errno (EEXIST when
// something of that name is already there).
int makeFolder(const std::string& path, unsigned mode);

} // namespace platform::fs
