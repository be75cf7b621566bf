#pragma once
// Joining a folder and a name the way paths from data files are written: one separator between
// them, none added when the folder is empty or already ends with one ('\' or '/').

#include <string>

namespace platform::fs {

// folder + separator + name; folder + name when folder is empty or ends with '\' or '/'.
std::string joinPath(const std::string& folder, const std::string& name, char separator = '\\');

// The folder ending with a separator (separator added when missing); an empty folder stays empty.
std::string withSeparator(const std::string& folder, char separator = '\\');

} // namespace platform::fs
