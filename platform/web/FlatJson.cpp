/*
 * Reads a flat JSON object with a small hand-written parser that moves one position through the
 * text and gives up at the first mismatch. String literals, both reading and quoting, are left to
 * the json helpers.
 */
#include "platform/web/FlatJson.h"

#include "platform/JsonString.h"

namespace platform::web {

namespace {

// Keeps a reference to the text, so it must not outlive it; parseFlatObject uses it within one
// expression.
class Parser {
public:
    explicit Parser(const std::string& text) : m_text(text) {}

    std::optional<FlatObject> object() {
        FlatObject result;
        skipSpace();
        if (!take('{')) {
            return std::nullopt;
        }
        skipSpace();
        if (!take('}')) {
            do {
                // A key must follow each comma, so {"a":"b",} is refused.
                skipSpace();
                auto key = string();
                skipSpace();
                if (!key || !take(':')) {
                    return std::nullopt;
                }
                skipSpace();
                auto value = string();
                // emplace reports false for a key already present, which makes a duplicate fail
                // the whole parse.
                if (!value || !result.emplace(std::move(*key), std::move(*value)).second) {
                    return std::nullopt;
                }
                skipSpace();
            } while (take(','));
            if (!take('}')) {
                return std::nullopt;
            }
        }
        skipSpace();
        // Anything but white space after the closing brace is refused.
        if (m_at != m_text.size()) {
            return std::nullopt;
        }
        return result;
    }

private:
    // Moves on only when the character matches, so a failed take can be followed by another try at
    // the same place.
    bool take(char c) {
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    void skipSpace() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' ||
                                        m_text[m_at] == '\r')) {
            ++m_at;
        }
    }

    std::optional<std::string> string() { return json::readString(m_text, m_at); }

    const std::string& m_text;
    std::string::size_type m_at = 0;
};

} // namespace

std::optional<FlatObject> parseFlatObject(const std::string& text) {
    return Parser(text).object();
}

std::string jsonString(const std::string& text) {
    return json::quote(text);
}

} // namespace platform::web
