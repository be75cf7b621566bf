#pragma once
// Writes the new content of a file beside it and puts it in place with one rename, so that a crash
// or a full disk leaves either the old file or the new one, never a half-written one.

#include <string>
#include <string_view>

class ReplacingFile {
public:
    // Creates a temporary file in the target's folder; throws Exception when it cannot.
    explicit ReplacingFile(std::string target);
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // Removes the temporary file unless commit succeeded.
    ~ReplacingFile();

    // Appends bytes to the temporary file; throws Exception on a write error.
    void write(std::string_view bytes);
    // Flushes to disk, gives the file the target's permissions and renames it over the target;
    // throws Exception on failure (the target then keeps its old content).
    void commit();

    const std::string& target() const { return m_target; }

private:
    std::string m_target;
    std::string m_temporary;
    int m_fd {-1};
    bool m_committed {false};
};
