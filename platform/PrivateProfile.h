#pragma once
// One settings file in the Windows private-profile format, read and written with the Windows
// semantics the data files were made for. Both IniFile and Profile sit on it.

#include "platform/ReplacingFile.h"

#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

// Format: "[section]" lines open a section, "key=value" lines follow. Section and key names
// compare ignoring (ASCII) case, names and values are read trimmed, and a value enclosed in one
// pair of matching quotes (" or ') loses them. The first section of a name and, inside it, the
// first line of a key win, as on Windows. Any other line (blank, no "=", comment) is kept as it is.
//
// Reads stat the file each time and reuse the parsed file while its identity, modification time
// and size are unchanged; every write through this class drops the parsed copies. One object
// belongs to one thread at a time; objects in different threads may share a file.
class PrivateProfile {
public:
    struct Entry {
        std::string section;
        std::string key;
        std::string value;
    };

    // The path may use '\' and any letter case (see platform::fs::resolvePath). Writes flush the
    // file to disk unless it is one made again at will (Durability::Unflushed).
    explicit PrivateProfile(
        std::string path, fs::ReplacingFile::Durability durability = fs::ReplacingFile::Durability::Flushed);

    const std::string& path() const { return m_path; }

    // The value, or nothing when the file, the section or the key is missing.
    std::optional<std::string> read(const std::string& section, const std::string& key) const;

    // The values of the keys prefix1, prefix2, ... of a section, up to the first one missing or
    // empty (a numbered list in one look at the file).
    std::vector<std::string> readList(const std::string& section, const std::string& prefix) const;

    // Sets the key's value, creating the file and the section when missing. The file is replaced
    // in one step (written beside it, then renamed), so a failed write leaves it unchanged, and
    // only the key's own line changes. Fails (and writes nothing) for a missing folder, a
    // read-only file, or names and values with a line break or names that the format cannot
    // hold ("=" in a key, "]" in a section).
    std::error_code write(const std::string& section, const std::string& key, const std::string& value);
    // Several keys in one replacement of the file, which then reads as after the same writes one
    // by one; when any of them could not be written, none is.
    std::error_code write(const std::vector<Entry>& entries);

    // Removes every line of the key in every section of that name, so that no later duplicate
    // takes its place. A missing file, section or key is no error.
    std::error_code remove(const std::string& section, const std::string& key);

private:
    std::string m_path;
    fs::ReplacingFile::Durability m_durability;
    // resolvePath's answer, kept while it names an existing file.
    mutable std::string m_resolved;
};

} // namespace platform
