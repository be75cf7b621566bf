#pragma once
// Writes the character file of a local build: [DEDU] ID, then the chosen SERVERWUBTYPES row, its
// SERVERSERIES row and its SERVERPOPDATA rows, key by key, with a pause before each key.

#include "core/settings/IniFile.h"

#include <chrono>
#include <string>

class DbTable;
class WubIdGenerator;

class WubDescriptorWriter {
public:
    WubDescriptorWriter(std::string path, std::string dataFolder, std::chrono::milliseconds keyPause,
                        int retries);

    // types stands on the chosen row. Answers the new character id. Throws Exception when the
    // type's series is missing, PackageFileError when a key cannot be written.
    std::string writeWubFile(const DbTable& types, WubIdGenerator& ids);

private:
    // The row's values under its column names, each name followed by suffix.
    void writeRow(const char* section, const DbTable& row, const std::string& suffix);
    // Tries the write and up to the retry count again; pausing before each try when paced.
    void writeKey(const std::string& section, const std::string& key, const std::string& value, bool paced);

    std::string m_path;
    std::string m_dataFolder;
    std::chrono::milliseconds m_keyPause;
    int m_retries;
    IniFile m_file;
};
