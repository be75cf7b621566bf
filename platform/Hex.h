#pragma once
// Hexadecimal digits of bytes: two digits a byte, high half first.

#include <optional>
#include <string>
#include <string_view>

namespace platform::hex {

enum class Case { Lower, Upper };

// The value of one hexadecimal digit (either case), or -1 for any other character.
int digitValue(char c);

// Appends the two digits of byte.
void appendByte(std::string& text, unsigned char byte, Case letters = Case::Lower);

// The digits of all bytes.
std::string encode(std::string_view bytes, Case letters = Case::Lower);

// The bytes of an even number of digits (either case); nothing when the text is anything else.
std::optional<std::string> decode(std::string_view digits);

} // namespace platform::hex
