#pragma once
// Cutting texts to the fixed lengths the error and settings code keeps, without splitting a
// UTF-8 sequence (text is UTF-8 inside the program).

#include <string>
#include <string_view>

// At most maxBytes bytes of text; when the cut falls inside a UTF-8 sequence, the whole
// sequence goes.
inline std::string cutToLength(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return std::string(text);
    }
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return std::string(text.substr(0, cut));
}
