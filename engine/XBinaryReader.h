#pragma once
// The binary encoding of .x files ("bin ", and "bzip" once inflated): the tokens of the body after
// the 16-byte header, with 32- or 64-bit floats, read one value at a time for XObjectReader even
// inside integer and float lists. Malformed data throws XParseError.

#include "engine/XSyntax.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class XDataObject;

class XBinaryReader {
public:
    XBinaryReader(std::string_view bytes, bool doubles)
        : m_begin(reinterpret_cast<const unsigned char*>(bytes.data())), m_p(m_begin),
          m_end(m_begin + bytes.size()), m_floatBytes(doubles ? 8 : 4) {}

    // Reads every top-level object of the body; those of the standard templates go to objects.
    void readObjects(std::vector<std::unique_ptr<XDataObject>>& objects);

    // The reading position as an offset in the file, for error texts.
    std::string where() const;
    bool atEnd();
    bool atTemplateDeclaration();
    void skipTemplateDeclaration();
    XItem peekItem();
    void readObjectHeader(std::string& templateName, std::string& name);
    std::string readReference();
    void closeObject();
    void checkCount(std::uint64_t values) const;
    std::uint32_t readUInt();
    float readFloat();
    std::string readString();
    // Called after an opening brace: everything up to and including its closing brace.
    void skipBody();

private:
    void need(std::size_t bytes) const;
    std::uint32_t readU32();
    std::uint16_t peekToken() const;
    std::uint16_t readToken();
    void expectToken(std::uint16_t token);
    void skipSeparators();
    std::string readCounted();
    std::string readName() { return readCounted(); }
    void skipGuid();
    void startList();
    void nextValueToken();
    void skipPayload(std::uint16_t token);

    const unsigned char* m_begin;
    const unsigned char* m_p;
    const unsigned char* m_end;
    std::size_t m_floatBytes;
    // Values left in the integer or float list being read.
    std::uint64_t m_listLeft {0};
    bool m_listIntegers {false};
};
