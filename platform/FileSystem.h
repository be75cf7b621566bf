#pragma once
// Paths from data files and code were written for a file system with '\' separators that ignores
// letter case. Every such path goes through resolvePath before it is used.

#include <optional>
#include <string>

namespace platform::fs {

// Turns '\' into '/' and, for each component that does not exist as spelt, takes the entry of
// its folder whose name matches ignoring (ASCII) case; when several match, the first in byte
// order. Components with no match are kept as spelt (the caller may be about to create them).
// A path that exists as spelt comes back unchanged apart from the separators.
std::string resolvePath(const std::string& path);
// The same for a path that must name an existing entry: nothing when none matches. Costs one look
// at the file system where the path is spelt as it stands, which tables opened per operation feel.
std::optional<std::string> resolveExistingPath(const std::string& path);

// ASCII case-insensitive comparison of names, as the Windows file system compares them.
bool equalsIgnoringCase(const std::string& a, const std::string& b);

} // namespace platform::fs
