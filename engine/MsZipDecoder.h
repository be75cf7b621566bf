#pragma once
// The compressed bodies of .x files ("tzip", "bzip"): a uint32 total size, then MSZIP blocks of
// uint16 uncompressed size, uint16 compressed size, "CK" and raw deflate data, each block able to
// refer back into the output of the one before it.

#include <cstddef>
#include <string>
#include <string_view>

class MsZipDecoder {
public:
    // Deflate's window: a block may refer this far back into the earlier output.
    static constexpr std::size_t historySize = 32768;
    // A body larger than this is refused before anything is inflated.
    static constexpr std::size_t maxTotalSize = 256u * 1024u * 1024u;

    // Inflates the body that follows the 16-byte header (the size field first). On failure
    // returns false and says why in error().
    bool decode(std::string_view body, std::string& out);
    const std::string& error() const { return m_error; }

private:
    bool fail(const std::string& text);

    std::string m_error;
};
