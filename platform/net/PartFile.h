#pragma once
// The file a download writes while it runs: "<target>.part", renamed onto the target only when the
// whole transfer succeeded, and removed in every other case, so that a failed or cancelled
// download leaves the target as it was and nothing beside it.

#include "platform/FileDescriptor.h"

#include <string>
#include <string_view>

namespace platform::net {

class PartFile {
public:
    // Creates (or empties) target + ".part"; isOpen tells whether it could, errorNumber why not.
    explicit PartFile(std::string target);
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;
    // Removes the ".part" file unless commit succeeded.
    ~PartFile();

    bool isOpen() const { return m_file.isOpen(); }
    // Appends bytes; false on a write error (errorNumber says which).
    bool write(std::string_view bytes);
    // Flushes to disk and renames the ".part" file onto the target, replacing it; false on failure,
    // the target then keeping its old content.
    bool commit();

    int errorNumber() const { return m_errorNumber; }
    const std::string& partPath() const { return m_partPath; }

private:
    std::string m_target;
    std::string m_partPath;
    fs::FileDescriptor m_file;
    bool m_created {false};
    bool m_committed {false};
    int m_errorNumber {0};
};

} // namespace platform::net
