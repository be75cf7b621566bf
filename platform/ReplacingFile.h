#pragma once
// Writes the new content of a file beside it and puts it in place with one rename, so that a crash,
// a full disk or a reader part way never sees half a file: only the old one or the new one (after a
// crash, only when the content was flushed; see Durability).

#include "platform/FileDescriptor.h"

#include <string>
#include <string_view>
#include <system_error>

namespace platform::fs {

class ReplacingFile {
public:
    // Who may read the new file: as the file it replaces (a new file gets 0666 less the umask),
    // or the owner only (secrets).
    enum class Access { AsTarget, OwnerOnly };
    // Whether the new content reaches the disk before the rename makes it the file.
    enum class Durability {
        // After a crash the file holds its old or its new content, whole: for files that keep the
        // user's data (tables, settings, secrets).
        Flushed,
        // After a crash the file may also come back empty: for files that are made again from
        // others (a package or a descriptor being built).
        Unflushed,
    };

    // Creates the temporary file in the target's folder; isOpen tells whether it could.
    explicit ReplacingFile(std::string target, Access access = Access::AsTarget,
                           Durability durability = Durability::Flushed);
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // Removes the temporary file unless commit succeeded.
    ~ReplacingFile();

    bool isOpen() const { return m_file.isOpen(); }
    // Appends bytes to the temporary file; false on a write error.
    bool write(std::string_view bytes);
    // Flushes to disk (when Flushed), sets the permissions and renames the file over the target;
    // false on failure (the target then keeps its old content).
    bool commit();

    // After a failure: the errno and the file it concerns (the temporary file, or the target when
    // the rename failed).
    int errorNumber() const { return m_errorNumber; }
    const std::string& errorPath() const { return m_errorPath; }
    const std::string& target() const { return m_target; }

private:
    bool fail(int errorNumber, const std::string& path);

    std::string m_target;
    std::string m_temporary;
    Access m_access;
    Durability m_durability;
    FileDescriptor m_file;
    bool m_committed {false};
    int m_errorNumber {0};
    std::string m_errorPath;
};

// The whole new content of path in one step; the error, or none.
std::error_code replaceFileContent(const std::string& path, std::string_view content,
                                   ReplacingFile::Access access = ReplacingFile::Access::AsTarget,
                                   ReplacingFile::Durability durability = ReplacingFile::Durability::Flushed);

} // namespace platform::fs
