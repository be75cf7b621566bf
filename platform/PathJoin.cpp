/*
 * Joins path text by looking only at the folder's last character; withSeparator is a join with an
 * empty name, so "data" gains a separator and "data/" stays as it is.
 */
#include "platform/PathJoin.h"

namespace platform::fs {

std::string joinPath(const std::string& folder, const std::string& name, char separator) {
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/') {
        return folder + name;
    }
    std::string joined;
    joined.reserve(folder.size() + 1 + name.size());
    joined.append(folder).append(1, separator).append(name);
    return joined;
}

std::string withSeparator(const std::string& folder, char separator) {
    return joinPath(folder, std::string(), separator);
}

} // namespace platform::fs
