#pragma once
// Turning the JPEG pictures of a folder into BMP files, as skins and packages bring them.

#include <string>

// Writes "<name>.BMP" beside every "*.JPG" file (any letter case) of the path's folder; true when
// there was at least one. A BMP that cannot be written is logged by name.
bool convertJpgFolderToBmp(const std::string& path);
