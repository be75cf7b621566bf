#pragma once
// Writes the character file of a local build: [DEDU] ID, then the chosen SERVERWUBTYPES row, its
// SERVERSERIES row and its SERVERPOPDATA rows. The keys are gathered (with a pause before each
// when paced) and the file is written once, in one replacement.

#include "platform/PrivateProfile.h"

#include <chrono>
#include <string>
#include <vector>

class DbTable;
class WubIdGenerator;

class WubDescriptorWriter {
public:
    WubDescriptorWriter(std::string path, std::string dataFolder, std::chrono::milliseconds keyPause,
                        int retries);

    // types stands on the chosen row. Answers the new character id. Throws Exception when the
    // type's series is missing (after writing the keys gathered so far), PackageFileError when the
    // file cannot be written.
    std::string writeWubFile(const DbTable& types, WubIdGenerator& ids);

private:
    // The row's values under its column names, each name followed by suffix.
    void addRow(const char* section, const DbTable& row, const std::string& suffix);
    // Pauses first when paced.
    void addKey(const std::string& section, const std::string& key, const std::string& value, bool paced);
    // Writes the gathered keys, trying up to the retry count again (each retry after a pause).
    void writeKeys();

    std::string m_path;
    std::string m_dataFolder;
    std::chrono::milliseconds m_keyPause;
    int m_retries;
    platform::PrivateProfile m_file;
    std::vector<platform::PrivateProfile::Entry> m_keys;
};
