/*
 * Finds the real spelling of paths whose letter case or separators may differ from what is on
 * disk. A path that exists once its separators are turned is returned at once; otherwise
 * resolvePath walks it part by part, scanning a folder only where the exact name is missing.
 * resolveExistingPath adds the demand that the result exists.
 */
#include "platform/FileSystem.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace platform::fs {

namespace {

// lstat does not follow links, so a symbolic link with a missing target still counts as existing.
// An empty path stands for the current folder.
bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.empty() ? "." : path.c_str(), &info) == 0;
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The entry of folder whose name equals name ignoring case, or "" when there is none.
std::string findIgnoringCase(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return {};
    }
    std::string best;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string candidate = entry->d_name;
        // readdir gives entries in no fixed order, so the smallest match in byte order is taken to
        // keep the answer stable: "README" wins over "Readme".
        if (equalsIgnoringCase(candidate, name) && (best.empty() || candidate < best)) {
            best = candidate;
        }
    }
    ::closedir(dir);
    return best;
}

std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    // The <= lets a trailing slash yield a last empty part: "a/b/" gives "a", "b" and "", so
    // joining the parts with '/' restores the path.
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const auto end = slash == std::string::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return parts;
}

} // namespace

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

std::optional<std::string> resolveExistingPath(const std::string& path) {
    std::string slashed = path;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (!slashed.empty() && exists(slashed)) {
        return slashed;
    }
    std::string resolved = resolvePath(path);
    if (resolved.empty() || !exists(resolved)) {
        return std::nullopt;
    }
    return resolved;
}

std::string resolvePath(const std::string& path) {
    std::string slashed = path;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (slashed.empty() || exists(slashed)) {
        return slashed;
    }

    const std::vector<std::string> parts = split(slashed);
    std::string result;
    bool parentExists = true;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string component = part;
        // Empty parts (leading '/', doubled or trailing separators), "." and ".." stay as they are.
        if (parentExists && !part.empty() && part != "." && part != "..") {
            // The parts before this one are already corrected and end in '/', so the search runs
            // in the real folder. With data/icons on disk, "Data\Icons\new.bmp" becomes "data/",
            // then "data/icons/", and the unmatched "new.bmp" is added as spelt.
            const std::string folder = result;
            if (!exists(folder + part)) {
                const std::string match = findIgnoringCase(folder, part);
                if (match.empty()) {
                    // Nothing can exist below a missing folder, so the remaining parts are copied
                    // without further lookups.
                    parentExists = false;
                } else {
                    component = match;
                }
            }
        }
        result += component;
        if (i + 1 < parts.size()) {
            result += '/';
        }
    }
    return result;
}

} // namespace platform::fs
