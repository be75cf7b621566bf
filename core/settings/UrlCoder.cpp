/*
 * Converts text to and from form coding when the language given at construction asks for it.
 * encode and decode work byte by byte and share only the flag set there. Decoding restores encoded
 * text, except that every white-space character comes back as a plain space, since encode maps
 * them all to "+".
 */
#include "core/settings/UrlCoder.h"

#include "platform/FileSystem.h"
#include "platform/Hex.h"

namespace {

// The C locale's classes, whatever locale the process runs in.
bool isAlnum(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool isSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

UrlCoder::UrlCoder(std::string language)
    : m_language(std::move(language)), m_codes(platform::fs::equalsIgnoringCase(m_language, "HEBREW")) {}

std::string UrlCoder::encode(const std::string& text) const {
    if (!m_codes) {
        return text;
    }
    std::string coded;
    // In the worst case each byte becomes a three-character escape.
    coded.reserve(text.size() * 3);
    // Byte by byte: a UTF-8 letter leaves as the escapes of each of its bytes (see the header).
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isAlnum(byte)) {
            coded += c;
        } else if (isSpace(byte)) {
            coded += '+';
        } else {
            coded += '%';
            platform::hex::appendByte(coded, byte, platform::hex::Case::Upper);
        }
    }
    return coded;
}

std::string UrlCoder::decode(const std::string& text) const {
    if (!m_codes) {
        return text;
    }
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            plain += ' ';
        } else if (c == '%' && i + 2 < text.size() && platform::hex::digitValue(text[i + 1]) >= 0 &&
                   platform::hex::digitValue(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A. The result is not scanned again, so "%2B"
            // yields a plus and not a space.
            plain += static_cast<char>(platform::hex::digitValue(text[i + 1]) * 16 +
                                       platform::hex::digitValue(text[i + 2]));
            i += 2;
        } else {
            plain += c;
        }
    }
    return plain;
}
