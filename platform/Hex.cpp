/*
 * Converts between bytes and hexadecimal text. encode builds on appendByte and decode on
 * digitValue, and neither depends on the locale. Decoding is all or nothing: one bad digit
 * discards the whole result.
 */
#include "platform/Hex.h"

namespace platform::hex {

namespace {

constexpr char lowerDigits[] = "0123456789abcdef";
constexpr char upperDigits[] = "0123456789ABCDEF";

} // namespace

int digitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

void appendByte(std::string& text, unsigned char byte, Case letters) {
    const char* digits = letters == Case::Upper ? upperDigits : lowerDigits;
    // For 0xAF the shift gives 10 and the mask gives 15, which index 'a' and 'f'.
    text += digits[byte >> 4];
    text += digits[byte & 0xF];
}

std::string encode(std::string_view bytes, Case letters) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        appendByte(text, static_cast<unsigned char>(c), letters);
    }
    return text;
}

std::optional<std::string> decode(std::string_view digits) {
    // Empty text passes and decodes to an empty string, which is distinct from nothing. "2F" gives
    // 2 * 16 + 15 = 47.
    if (digits.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(digits.size() / 2);
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = digitValue(digits[i]);
        const int low = digitValue(digits[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

} // namespace platform::hex
