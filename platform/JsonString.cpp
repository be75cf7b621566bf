#include "platform/JsonString.h"

#include "platform/Hex.h"

#include <cstdint>

namespace platform::json {

namespace {

constexpr std::uint32_t replacement = 0xFFFD;

// Takes four hex digits, most significant first: "0041" gives 0x41. It needs at <= text.size(), or
// the unsigned subtraction would wrap and let the loop read past the end.
std::optional<std::uint32_t> hex4(std::string_view text, std::size_t& at) {
    if (text.size() - at < 4) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hex::digitValue(text[at++]);
        if (digit < 0) {
            return std::nullopt;
        }
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

// The code point of a \u escape whose "\u" is already taken, joining a surrogate pair.
std::optional<std::uint32_t> escapedCodePoint(std::string_view text, std::size_t& at) {
    const auto first = hex4(text, at);
    if (!first) {
        return std::nullopt;
    }
    // A low half with no high half before it has nothing to join, so it is replaced and reading
    // goes on.
    if (*first >= 0xDC00 && *first <= 0xDFFF) {
        return replacement;
    }
    if (*first < 0xD800 || *first > 0xDBFF) {
        return first;
    }
    // substr clips at the end of the text, so a high half that ends the input just fails to match.
    if (text.substr(at, 2) != "\\u") {
        return replacement;
    }
    const auto mark = at;
    at += 2;
    const auto second = hex4(text, at);
    if (!second) {
        return std::nullopt;
    }
    if (*second < 0xDC00 || *second > 0xDFFF) {
        at = mark; // the next escape stands on its own
        return replacement;
    }
    // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return 0x10000 + ((*first - 0xD800) << 10) + (*second - 0xDC00);
}

// The lead byte's high bits tell the length and each following byte carries six bits: 0xE9 becomes
// C3 A9.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::optional<char> simpleEscape(char c) {
    switch (c) {
    case '"':
    case '\\':
    case '/':
        return c;
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<std::string> readString(std::string_view text, std::size_t& at) {
    if (at >= text.size() || text[at] != '"') {
        return std::nullopt;
    }
    ++at;
    std::string out;
    while (at < text.size()) {
        const char c = text[at++];
        if (c == '"') {
            return out;
        }
        // Without the cast, where char is signed, UTF-8 bytes from 0x80 up would be negative and
        // rejected as control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
            return std::nullopt;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (at == text.size()) {
            return std::nullopt;
        }
        const char escape = text[at++];
        if (escape == 'u') {
            const auto code = escapedCodePoint(text, at);
            if (!code) {
                return std::nullopt;
            }
            appendUtf8(out, *code);
        } else if (const auto plain = simpleEscape(escape)) {
            out += *plain;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string quote(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += text[i];
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\u00";
            hex::appendByte(out, byte);
        } else if (byte == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                    static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            // With the loop's own ++i this passes all three bytes that the one escape stands for.
            i += 2;
        } else {
            out += text[i];
        }
    }
    out += '"';
    return out;
}

} // namespace platform::json
