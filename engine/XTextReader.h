#pragma once
// The text encoding of .x files ("txt ", and "tzip" once inflated): the tokens of the body after
// the 16-byte header, read one at a time for XObjectReader. Malformed text throws XParseError.

#include "engine/XSyntax.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class XDataObject;

class XTextReader {
public:
    explicit XTextReader(std::string_view text)
        : m_begin(text.data()), m_p(text.data()), m_end(text.data() + text.size()) {}

    // Reads every top-level object of the body; those of the standard templates go to objects.
    void readObjects(std::vector<std::unique_ptr<XDataObject>>& objects);

    // The reading position, for error texts.
    std::string where() const;
    bool atEnd();
    bool atTemplateDeclaration();
    void skipTemplateDeclaration();
    XItem peekItem();
    void readObjectHeader(std::string& templateName, std::string& name);
    std::string readReference();
    void closeObject();
    // Values still possible in the rest of the text: each takes a character and all but the last
    // a separator after it.
    void checkCount(std::uint64_t values) const;
    std::uint32_t readUInt();
    float readFloat();
    std::string readString();
    // Called after an opening brace: everything up to and including its closing brace.
    void skipBody();

private:
    bool tokenEndsAt(const char* at) const;
    void skipSpace();
    void skipSeparators();
    std::string_view peekWord() const;
    std::string_view readWord();
    void skipGuid();
    void expect(char c);

    const char* m_begin;
    const char* m_p;
    const char* m_end;
};
