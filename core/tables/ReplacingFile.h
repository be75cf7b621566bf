#pragma once
// The platform's write-then-rename for the table files, with its failures as the Exception that
// the table operations report.

#include "platform/ReplacingFile.h"

#include <string>
#include <string_view>

class ReplacingFile {
public:
    using Durability = platform::fs::ReplacingFile::Durability;

    // Creates a temporary file in the target's folder; throws Exception when it cannot.
    explicit ReplacingFile(std::string target, Durability durability = Durability::Flushed);

    // Appends bytes to the temporary file; throws Exception on a write error.
    void write(std::string_view bytes);
    // Flushes to disk (when Flushed), gives the file the target's permissions and renames it over
    // the target; throws Exception on failure (the target then keeps its old content).
    void commit();

    const std::string& target() const { return m_file.target(); }

private:
    [[noreturn]] void fail() const;

    platform::fs::ReplacingFile m_file;
};
