/*
 * Splits the binary body of an X file into tokens and serves them to XObjectReader, which builds
 * the data objects. One cursor, m_p, moves forward through the bytes, while m_listLeft and
 * m_listIntegers describe the list it stands in. Values can thus be taken singly, however the file
 * groups them into lists. Lengths and counts are checked against the remaining bytes before use,
 * and the code relies on xSyntaxError not returning.
 */
#include "engine/XBinaryReader.h"

#include "engine/XFileReader.h"
#include "engine/XObjectReader.h"
#include "engine/XSyntax.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t binaryValueBytes = 4;
constexpr std::size_t guidBytes = 16;

// Codes are 16 bits wide. The bare range shares its ends with the open brace (10) and the
// semicolon (20), so braces and separators count as tokens without a payload.
enum Token : std::uint16_t {
    tokenName = 1,
    tokenString = 2,
    tokenInteger = 3,
    tokenGuid = 5,
    tokenIntegerList = 6,
    tokenFloatList = 7,
    tokenOpenBrace = 10,
    tokenCloseBrace = 11,
    tokenComma = 19,
    tokenSemicolon = 20,
    tokenTemplate = 31,
    // Bare tokens of template declarations: brackets, dot and the type keywords.
    tokenFirstBare = 10,
    tokenLastBare = 20,
    tokenFirstKeyword = 40,
    tokenLastKeyword = 52,
};

// The tokens of a binary body, read one value at a time for XObjectReader even inside integer and
// float lists. Defined in the class so that the per-value reads inline into the object reader.
class BinaryTokens {
public:
    // The bytes are not copied and must outlive this object. doubles sets the width of float list
    // values only; integers stay 4 bytes wide.
    BinaryTokens(std::string_view bytes, bool doubles)
        : m_begin(reinterpret_cast<const unsigned char*>(bytes.data())), m_p(m_begin),
          m_end(m_begin + bytes.size()), m_floatBytes(doubles ? 8 : 4) {}

    std::string where() const {
        // The bytes start after the file header, so its size is added to give a position in the
        // whole file.
        return " at byte " + std::to_string(m_p - m_begin + XFileReader::headerSize);
    }

    bool atEnd() {
        skipSeparators();
        return m_p == m_end;
    }

    bool atTemplateDeclaration() {
        skipSeparators();
        return peekToken() == tokenTemplate;
    }

    void skipTemplateDeclaration() {
        // Takes the template token unchecked; atTemplateDeclaration must have answered true just
        // before.
        readToken();
        expectToken(tokenName);
        skipPayload(tokenName);
        expectToken(tokenOpenBrace);
        skipBody();
    }

    XItem peekItem() {
        for (;;) {
            // Inside a list the next bytes are raw values, so they must not be looked at as a
            // token.
            if (m_listLeft > 0) {
                return XItem::Data;
            }
            skipSeparators();
            if (m_p == m_end) {
                return XItem::End;
            }
            switch (peekToken()) {
            case tokenCloseBrace:
                return XItem::Close;
            case tokenOpenBrace:
                return XItem::Reference;
            case tokenName:
                return XItem::Object;
            case tokenInteger:
            case tokenString:
                return XItem::Data;
            case tokenIntegerList:
            case tokenFloatList:
                // This consumes the list's token and count. The next turn reports Data if it holds
                // values, and otherwise passes over the empty list to the following token.
                startList();
                continue;
            default:
                xSyntaxError("unexpected token");
            }
        }
    }

    void readObjectHeader(std::string& templateName, std::string& name) {
        skipSeparators();
        expectToken(tokenName);
        templateName = readName();
        // The object's own name is optional; without one, name keeps what the caller put there.
        if (peekToken() == tokenName) {
            readToken();
            name = readName();
        }
        skipGuid();
        expectToken(tokenOpenBrace);
    }

    std::string readReference() {
        // The cursor must already stand on the brace, where peekItem leaves it when it answers
        // Reference.
        expectToken(tokenOpenBrace);
        std::string name;
        if (peekToken() == tokenName) {
            readToken();
            name = readName();
        }
        skipGuid();
        expectToken(tokenCloseBrace);
        return name;
    }

    void closeObject() {
        // A list of 4 values read for a template of 3 leaves one over and is refused here.
        if (m_listLeft > 0) {
            xSyntaxError("more data than the template holds");
        }
        skipSeparators();
        expectToken(tokenCloseBrace);
    }

    void checkCount(std::uint64_t values) const {
        // An upper bound rather than an exact count: 10 values left in the list and 40 bytes ahead
        // allow up to 20. It stops an absurd count before the values are read.
        if (values > m_listLeft + static_cast<std::uint64_t>(m_end - m_p) / binaryValueBytes) {
            xSyntaxError("count larger than the data");
        }
    }

    std::uint32_t readUInt() {
        if (m_listLeft == 0) {
            nextValueToken();
        }
        if (!m_listIntegers) {
            xSyntaxError("integer expected");
        }
        --m_listLeft;
        return readU32();
    }

    float readFloat() {
        if (m_listLeft == 0) {
            nextValueToken();
        }
        // Integers are not converted: a float must come from a float list, since a single integer
        // token also sets m_listIntegers.
        if (m_listIntegers) {
            xSyntaxError("number expected");
        }
        --m_listLeft;
        float value = 0.0f;
        // No length check is needed because startList has verified the whole list. memcpy is used
        // as the value may lie at an unaligned address.
        if (m_floatBytes == 8) {
            double wide = 0.0;
            std::memcpy(&wide, m_p, sizeof wide);
            value = static_cast<float>(wide);
        } else {
            std::memcpy(&value, m_p, sizeof value);
        }
        m_p += m_floatBytes;
        // Tested after narrowing, so a double such as 1e300, which becomes infinite as a float, is
        // refused along with NaN.
        if (!std::isfinite(value)) {
            xSyntaxError("number expected");
        }
        return value;
    }

    std::string readString() {
        if (m_listLeft > 0) {
            xSyntaxError("string expected");
        }
        skipSeparators();
        expectToken(tokenString);
        return readCounted();
    }

    void skipBody() {
        // The opening brace has already been read. Payloads are skipped token by token, so bytes
        // inside a string or list that look like a brace do not change the depth.
        int depth = 1;
        while (depth > 0) {
            const std::uint16_t token = readToken();
            depth += token == tokenOpenBrace ? 1 : (token == tokenCloseBrace ? -1 : 0);
            skipPayload(token);
        }
    }

private:
    void need(std::size_t bytes) const {
        if (static_cast<std::size_t>(m_end - m_p) < bytes) {
            xSyntaxError("unexpected end of file");
        }
    }

    std::uint32_t readU32() {
        need(4);
        const std::uint32_t value =
            static_cast<std::uint32_t>(m_p[0]) | static_cast<std::uint32_t>(m_p[1]) << 8 |
            static_cast<std::uint32_t>(m_p[2]) << 16 | static_cast<std::uint32_t>(m_p[3]) << 24;
        m_p += 4;
        return value;
    }

    std::uint16_t peekToken() const {
        // 0 is no token code, so near the end the comparisons simply fail instead of reading past
        // it.
        if (m_end - m_p < 2) {
            return 0;
        }
        // Low byte first: the bytes 0A 00 give 10, the open brace.
        return static_cast<std::uint16_t>(m_p[0] | m_p[1] << 8);
    }

    std::uint16_t readToken() {
        need(2);
        const std::uint16_t token = peekToken();
        m_p += 2;
        return token;
    }

    void expectToken(std::uint16_t token) {
        if (readToken() != token) {
            xSyntaxError("unexpected token");
        }
    }

    void skipSeparators() {
        // Must not run inside a list: the integer 19 starts with the bytes 13 00 and would be
        // taken for a comma.
        while (peekToken() == tokenComma || peekToken() == tokenSemicolon) {
            m_p += 2;
        }
    }

    std::string readCounted() {
        const std::uint32_t count = readU32();
        // Checked before the string is made, so a damaged count cannot cause a huge allocation.
        need(count);
        std::string text(reinterpret_cast<const char*>(m_p), count);
        m_p += count;
        return text;
    }

    std::string readName() { return readCounted(); }

    void skipGuid() {
        if (peekToken() == tokenGuid) {
            readToken();
            need(guidBytes);
            m_p += guidBytes;
        }
    }

    // Sets up the integer or float list whose token is next; its values are then taken one by one.
    void startList() {
        const std::uint16_t token = readToken();
        const std::uint32_t count = readU32();
        const std::size_t width = token == tokenFloatList ? m_floatBytes : binaryValueBytes;
        // Dividing avoids an overflow of count times width: with 20 bytes left and 8-byte values,
        // at most 2 are accepted.
        if (count > static_cast<std::size_t>(m_end - m_p) / width) {
            xSyntaxError("list longer than the data");
        }
        m_listIntegers = token == tokenIntegerList;
        m_listLeft = count;
    }

    void nextValueToken() {
        // Repeats because a list may be empty; it returns only with at least one value ready.
        for (;;) {
            skipSeparators();
            const std::uint16_t token = peekToken();
            if (token == tokenIntegerList || token == tokenFloatList) {
                startList();
                if (m_listLeft > 0) {
                    return;
                }
            } else if (token == tokenInteger) {
                readToken();
                // A single integer is treated as a list of one, so readUInt needs no separate
                // path.
                m_listIntegers = true;
                m_listLeft = 1;
                return;
            } else {
                xSyntaxError(m_p == m_end ? "unexpected end of file" : "value expected");
            }
        }
    }

    void skipPayload(std::uint16_t token) {
        switch (token) {
        case tokenName:
        case tokenString:
            readCounted();
            break;
        case tokenInteger:
            readU32();
            break;
        case tokenGuid:
            need(guidBytes);
            m_p += guidBytes;
            break;
        case tokenIntegerList:
        case tokenFloatList: {
            const std::uint32_t count = readU32();
            const std::size_t width = token == tokenFloatList ? m_floatBytes : binaryValueBytes;
            if (count > static_cast<std::size_t>(m_end - m_p) / width) {
                xSyntaxError("list longer than the data");
            }
            // The check above keeps this product within the remaining bytes.
            m_p += count * width;
            break;
        }
        // Lies outside both ranges tested below, so it needs its own case.
        case tokenTemplate:
            break;
        default:
            // The length of an unknown token's payload cannot be told, so skipping cannot go on.
            if (!(token >= tokenFirstBare && token <= tokenLastBare) &&
                !(token >= tokenFirstKeyword && token <= tokenLastKeyword)) {
                xSyntaxError("unknown token");
            }
        }
    }

    // Declared before m_p and m_end because both are initialised from it.
    const unsigned char* m_begin;
    const unsigned char* m_p;
    const unsigned char* m_end;
    std::size_t m_floatBytes;
    // Values still to be taken from the current list; m_listIntegers tells their kind only while
    // this is above 0.
    std::uint64_t m_listLeft {0};
    bool m_listIntegers {false};
};

} // namespace

void XBinaryReader::readObjects(std::string_view bytes, bool doubles,
                                std::vector<std::unique_ptr<XDataObject>>& objects) {
    BinaryTokens tokens(bytes, doubles);
    XObjectReader<BinaryTokens>(tokens).readAll(objects);
}
