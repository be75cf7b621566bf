#pragma once
// Our reader of DirectX .x files: the text, binary and compressed encodings with 32- or 64-bit
// floats. It reads a whole file into a tree of XDataObjects of the standard templates the engine
// uses, skipping the header, template declarations and objects of any other template, and
// resolves "{Name}" references to top-level materials and to frames. Files come from downloaded
// packages, so every count is checked against the data before anything is built.

#include "engine/XDataObject.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Nonzero results of a failed read, in the spirit of the file interface the loader was written
// for: the loader returns them unchanged.
enum class XFileResult : int {
    Ok = 0,
    FileNotFound = 1,
    BadFileType = 2,
    BadFileVersion = 3,
    BadFloatSize = 4,
    BadCompression = 5,
    BadSyntax = 6,
    TooDeep = 7,
};

class XFileReader {
public:
    static constexpr std::size_t headerSize = 16;
    // Objects nest at most this deep; deeper files are refused rather than recursed into.
    static constexpr int maxNesting = 64;
    // A file larger than this (after decompression) is refused.
    static constexpr std::size_t maxFileSize = 256u * 1024u * 1024u;

    // Reads the file at path (as given: the caller resolves it). False on failure, with no
    // objects, result() and error() telling why.
    bool readFile(const std::string& path);
    // The same for a file already in memory.
    bool read(std::string_view bytes);

    XFileResult result() const { return m_result; }
    const std::string& error() const { return m_error; }
    // The top-level objects of the standard templates, in file order.
    const std::vector<std::unique_ptr<XDataObject>>& objects() const { return m_objects; }

private:
    bool fail(XFileResult result, const std::string& text);
    void resolveReferences();

    std::vector<std::unique_ptr<XDataObject>> m_objects;
    XFileResult m_result {XFileResult::Ok};
    std::string m_error;
};
