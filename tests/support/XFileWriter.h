#pragma once
// Writes .x files for tests and benchmarks: the same calls give the text or the binary encoding,
// optionally compressed (MSZIP blocks), with 32- or 64-bit floats.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

enum class XEncoding { Text, Binary, TextZip, BinaryZip };

class XFileWriter {
public:
    // Uncompressed bytes per MSZIP block; small ones let tests cross block borders.
    static constexpr std::size_t defaultBlockSize = 32768;

    explicit XFileWriter(XEncoding encoding, bool doubles = false, std::size_t blockSize = defaultBlockSize);

    // "Template name {" (no name when empty) ... "}"
    void open(const std::string& templateName, const std::string& name = "");
    void close();
    // "{ name }"
    void reference(const std::string& name);
    // Scalars (text: each followed by ';').
    void integers(const std::vector<std::uint32_t>& values);
    // group 1: scalars; otherwise an array of structs of group floats each (text: "a;b;c;,d;e;f;;").
    void floats(const std::vector<float>& values, std::size_t group = 1);
    // An array of integers (text: "a,b,c;;").
    void integerArray(const std::vector<std::uint32_t>& values);
    // The count, then each face as its size and its indices (text: "3;0,1,2;,").
    void faces(const std::vector<std::vector<std::uint32_t>>& faces);
    // AnimationKey's members: the key type, then each key's time and values
    // (text: "0;4;1,0,0,0;;,").
    struct Key {
        std::uint32_t time;
        std::vector<float> values;
    };
    void keys(std::uint32_t type, const std::vector<Key>& keys);
    void string(const std::string& text);
    // Text only: anything, written as it stands (comments, odd separators).
    void raw(const std::string& text);

    // The whole file: header, then the body, compressed when asked.
    std::string finish() const;

private:
    void token(std::uint16_t token);
    void u32(std::uint32_t value);

    XEncoding m_encoding;
    bool m_doubles;
    std::size_t m_blockSize;
    std::string m_body;
};

// MSZIP-compresses a body: total size (body + 16-byte header), then blocks of at most blockSize
// bytes, each able to refer back into the block before it.
std::string mszipCompress(const std::string& body, std::size_t blockSize);

} // namespace testsupport
