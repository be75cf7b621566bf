/*
 * Reads the hexadecimal pairs in the order they are written, then reverses the bytes inside the
 * first three groups. A wrong length, brace, dash or digit gives the all-zero array.
 */
#include "hub/app/DeviceGuidBytes.h"

#include <cctype>

namespace {

// Gives -1 for a character that is no hexadecimal digit. The casts matter because the cctype
// functions are undefined for negative char values.
int hexValue(char c) {
    if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
        return c - '0';
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

} // namespace

std::array<std::uint8_t, 16> deviceGuidBytes(const std::string& text) {
    // The text's byte pairs in the order they are written, then the Windows layout.
    constexpr std::size_t length = 38;
    // Counted with the opening brace as 0. The groups between the dashes have even lengths, so a
    // pair never straddles one.
    constexpr std::size_t dashes[] = {9, 14, 19, 24};
    std::array<std::uint8_t, 16> written {};
    if (text.size() != length || text.front() != '{' || text.back() != '}') {
        return {};
    }
    std::size_t byte = 0;
    for (std::size_t i = 1; i + 1 < length;) {
        if (i == dashes[0] || i == dashes[1] || i == dashes[2] || i == dashes[3]) {
            if (text[i] != '-') {
                return {};
            }
            ++i;
            continue;
        }
        const int high = hexValue(text[i]);
        const int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0) {
            return {};
        }
        written[byte++] = static_cast<std::uint8_t>(high * 16 + low);
        i += 2;
    }
    std::array<std::uint8_t, 16> bytes = written;
    // Data1 (4 bytes), Data2 and Data3 (2 bytes each) are stored least significant first.
    for (std::size_t i = 0; i < 4; ++i) {
        // The group "6D3A4F1E" becomes 1E 4F 3A 6D.
        bytes[i] = written[3 - i];
    }
    bytes[4] = written[5];
    bytes[5] = written[4];
    bytes[6] = written[7];
    bytes[7] = written[6];
    return bytes;
}
