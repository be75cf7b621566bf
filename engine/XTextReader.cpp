/*
 * Splits a text body into the tokens XObjectReader asks for. A single cursor, m_p, moves forward
 * from m_begin to m_end; the skip functions pass blanks, comments and separators, and the read
 * functions consume one token and throw XParseError when it does not fit. Peeking may move the
 * cursor over blanks and separators but leaves the token itself in place.
 */
#include "engine/XTextReader.h"

#include "engine/XObjectReader.h"
#include "engine/XSyntax.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The tokens of a text body, read one at a time for XObjectReader. Defined in the class so that
// the per-value reads inline into the object reader.
class TextTokens {
public:
    explicit TextTokens(std::string_view text)
        : m_begin(text.data()), m_p(text.data()), m_end(text.data() + text.size()) {}

    // Counts the newlines before the cursor at the time of the error, which spares the reads from
    // tracking lines.
    std::string where() const {
        std::size_t line = 1;
        for (const char* c = m_begin; c < m_p; ++c) {
            line += *c == '\n' ? 1 : 0;
        }
        return " at line " + std::to_string(line);
    }

    // Blanks and comments after the last object count as the end; a stray ';' does not, and fails
    // later as a missing object.
    bool atEnd() {
        skipSpace();
        return m_p == m_end;
    }

    bool atTemplateDeclaration() {
        skipSpace();
        const std::string_view word = peekWord();
        return word == "template";
    }

    // Passes the word "template", the template's name and the opening brace; what the braces hold
    // is not interpreted.
    void skipTemplateDeclaration() {
        readWord();
        skipSpace();
        readWord();
        skipSpace();
        expect('{');
        skipBody();
    }

    // Decides from the first character after any separators, so surplus ';' and ',' between
    // members and children do no harm.
    XItem peekItem() {
        skipSeparators();
        if (m_p == m_end) {
            return XItem::End;
        }
        const char c = *m_p;
        if (c == '}') {
            return XItem::Close;
        }
        if (c == '{') {
            return XItem::Reference;
        }
        // Whatever can start a number or string is data; other characters are taken for a template
        // name, and readObjectHeader rejects those that cannot be one.
        if (c == '"' || c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9')) {
            return XItem::Data;
        }
        return XItem::Object;
    }

    void readObjectHeader(std::string& templateName, std::string& name) {
        skipSpace();
        templateName = std::string(readWord());
        if (templateName.empty()) {
            xSyntaxError("object expected");
        }
        skipSpace();
        // The name is optional: "Mesh {" leaves name as the caller passed it, "Mesh Body {" sets
        // it to "Body".
        if (m_p != m_end && *m_p != '{' && *m_p != '<') {
            name = std::string(readWord());
            skipSpace();
        }
        skipGuid();
        expect('{');
    }

    // A reference holding just a GUID yields an empty name.
    std::string readReference() {
        expect('{');
        skipSpace();
        std::string name;
        if (m_p != m_end && *m_p != '<' && *m_p != '}') {
            name = std::string(readWord());
            skipSpace();
        }
        skipGuid();
        expect('}');
        return name;
    }

    void closeObject() {
        skipSeparators();
        expect('}');
    }

    // Values still possible in the rest of the text: each takes a character and all but the last
    // a separator after it.
    void checkCount(std::uint64_t values) const {
        // With ";1;2;3" left, 6 characters give (6 + 1) / 2 = 3, so a count of 3 passes and 4
        // throws.
        if (values > (static_cast<std::uint64_t>(m_end - m_p) + 1) / 2) {
            xSyntaxError("count larger than the data");
        }
    }

    std::uint32_t readUInt() {
        skipSeparators();
        if (m_p != m_end && *m_p == '+') {
            ++m_p;
        }
        std::uint64_t value = 0;
        const char* start = m_p;
        while (m_p != m_end && *m_p >= '0' && *m_p <= '9') {
            value = value * 10 + static_cast<std::uint64_t>(*m_p - '0');
            // Tested after every digit, so the 64-bit value cannot overflow however long the
            // number: 4294967295 passes, 4294967296 throws at its last digit.
            if (value > UINT32_MAX) {
                xSyntaxError("integer out of range");
            }
            ++m_p;
        }
        // Refuses a missing digit, as in "-1", and a number that runs on, as in "12abc" or "1.5".
        if (m_p == start || !tokenEndsAt(m_p)) {
            xSyntaxError("integer expected");
        }
        return static_cast<std::uint32_t>(value);
    }

    float readFloat() {
        skipSeparators();
        // std::from_chars does not accept a leading plus sign.
        if (m_p != m_end && *m_p == '+') {
            ++m_p;
        }
        float value = 0.0f;
        const auto [next, ec] = std::from_chars(m_p, m_end, value);
        // from_chars also parses "inf" and "nan", hence the finite test; the last test refuses
        // trailing characters, as in "1.5x".
        if (ec != std::errc() || !std::isfinite(value) || !tokenEndsAt(next)) {
            xSyntaxError("number expected");
        }
        m_p = next;
        return value;
    }

    std::string readString() {
        skipSeparators();
        expect('"');
        // Taken right after the quote without skipping blanks, so leading spaces stay in the
        // string. The next quote ends it; there are no escapes.
        const char* start = m_p;
        const void* close = std::memchr(m_p, '"', static_cast<std::size_t>(m_end - m_p));
        if (close == nullptr) {
            xSyntaxError("unterminated string");
        }
        m_p = static_cast<const char*>(close) + 1;
        return std::string(start, static_cast<const char*>(close));
    }

    // Called after an opening brace: everything up to and including its closing brace.
    void skipBody() {
        // The brace the caller consumed counts as the first level. Nesting is counted in a loop,
        // so deep skipped objects use no stack.
        int depth = 1;
        while (depth > 0) {
            skipSpace();
            if (m_p == m_end) {
                xSyntaxError("unexpected end of file");
            }
            const char c = *m_p;
            // Strings are read whole, so a brace inside one, as in "a}b", does not change the
            // depth.
            if (c == '"') {
                readString();
                continue;
            }
            depth += c == '{' ? 1 : (c == '}' ? -1 : 0);
            ++m_p;
        }
    }

private:
    // Everything but blanks, brackets, separators, quotes, '#' and NUL belongs to a word,
    // including '-', '.' and a single '/'.
    static bool isWordChar(char c) {
        switch (c) {
        case ' ':
        case '\t':
        case '\r':
        case '\n':
        case '\f':
        case '\v':
        case '{':
        case '}':
        case '<':
        case '>':
        case ';':
        case ',':
        case '"':
        case '#':
        case '\0':
            return false;
        default:
            return true;
        }
    }

    // "//" starts a comment even when it touches the token, so "12//x" ends after 12 although '/'
    // is a word character.
    bool tokenEndsAt(const char* at) const {
        return at == m_end || !isWordChar(*at) || (*at == '/' && at + 1 != m_end && at[1] == '/');
    }

    // Whitespace and comments ('//' or '#' to the end of the line; never inside strings, which
    // are read whole).
    void skipSpace() {
        while (m_p != m_end) {
            const char c = *m_p;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == '\0') {
                ++m_p;
            } else if (c == '#' || (c == '/' && m_p + 1 != m_end && m_p[1] == '/')) {
                const void* eol = std::memchr(m_p, '\n', static_cast<std::size_t>(m_end - m_p));
                // Stops on the newline, which the next round skips as a blank; a comment on the
                // last line runs to the end.
                m_p = eol ? static_cast<const char*>(eol) : m_end;
            } else {
                return;
            }
        }
    }

    // Loops because blanks, comments and separators may alternate, as in "; ; ,".
    void skipSeparators() {
        for (;;) {
            skipSpace();
            if (m_p != m_end && (*m_p == ';' || *m_p == ',')) {
                ++m_p;
            } else {
                return;
            }
        }
    }

    // Empty when the cursor is at the end or on a delimiter; callers must allow for that, since
    // readWord then does not advance.
    std::string_view peekWord() const {
        const char* e = m_p;
        while (e != m_end && isWordChar(*e) && !(*e == '/' && e + 1 != m_end && e[1] == '/')) {
            ++e;
        }
        return std::string_view(m_p, static_cast<std::size_t>(e - m_p));
    }

    std::string_view readWord() {
        const std::string_view word = peekWord();
        m_p += word.size();
        return word;
    }

    // Does nothing unless the cursor is on '<'; the text up to '>' is not checked.
    void skipGuid() {
        if (m_p != m_end && *m_p == '<') {
            const void* close = std::memchr(m_p, '>', static_cast<std::size_t>(m_end - m_p));
            if (close == nullptr) {
                xSyntaxError("unterminated GUID");
            }
            m_p = static_cast<const char*>(close) + 1;
            skipSpace();
        }
    }

    void expect(char c) {
        skipSpace();
        if (m_p == m_end || *m_p != c) {
            xSyntaxError(std::string("'") + c + "' expected");
        }
        ++m_p;
    }

    // These point into the caller's text, which must stay alive while tokens are read.
    const char* m_begin;
    const char* m_p;
    const char* m_end;
};

} // namespace

// Objects read before an error remain in the vector when this throws.
void XTextReader::readObjects(std::string_view text, std::vector<std::unique_ptr<XDataObject>>& objects) {
    TextTokens tokens(text);
    XObjectReader<TextTokens>(tokens).readAll(objects);
}
