#pragma once
// A file the build could not write; the build reports it as "<file>: Error in file".

#include <string>
#include <utility>

class PackageFileError {
public:
    explicit PackageFileError(std::string fileName) : m_fileName(std::move(fileName)) {}

    const std::string& fileName() const { return m_fileName; }
    std::string text() const { return m_fileName + ": Error in file"; }

private:
    std::string m_fileName;
};
