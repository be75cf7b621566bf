#pragma once
// Checks on names that packages, tables and settings files join to a folder: such a name may
// reach into sub-folders but never out of its folder.

#include <string>

// False for a name with a ".." component, one that begins with a separator ('\' or '/'), or one
// that names a drive ("C:..."); true for anything else, the empty name included.
bool staysInFolder(const std::string& name);

// The file name after the last '\' or '/', extension included.
std::string fileNameOf(const std::string& path);
