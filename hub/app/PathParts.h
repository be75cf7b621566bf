#pragma once
// A path split into drive, folder, file name and extension, as the hub's code names the parts
// of a received package or a skin file.

#include <string>

struct PathParts {
    // Splits at the last separator ('/' or '\') and the last dot after it. Paths here are the
    // resolved forms of the file system, so the drive stays empty.
    explicit PathParts(const std::string& path);

    // The parts joined again.
    std::string path() const { return drive + folder + fileName + extension; }

    std::string drive;
    // With its closing separator.
    std::string folder;
    std::string fileName;
    // With its dot.
    std::string extension;
};
