/*
 * Splits names at either slash to tell whether a joined name stays under its folder, and to take
 * the last part of a path.
 */
#include "core/catalogue/FolderName.h"

#include <cctype>

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

} // namespace

bool staysInFolder(const std::string& name) {
    if (!name.empty() && isSeparator(name.front())) {
        return false;
    }
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') {
        return false;
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos) {
            end = name.size();
        }
        // Windows drops trailing dots and blanks of a component, so "..." and ".. " climb too.
        std::string component = name.substr(start, end - start);
        while (!component.empty() && (component.back() == ' ' || component.back() == '.')) {
            component.pop_back();
        }
        // Only a component made of dots and blanks alone ends up empty here, so "a/../b" is
        // refused, while the empty one in "a//b" (end equals start) passes.
        if (component.empty() && end > start) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
