#include "core/web/ScriptQuote.h"

namespace {

// U+2028 and U+2029 in UTF-8: E2 80 A8 and E2 80 A9.
bool isLineOrParagraphSeparator(std::string_view text, std::size_t at) {
    // The bound comes first so that a sequence cut off by the end of text is not read past it. The
    // casts matter where char is signed, as 0xE2 would then compare as a negative number.
    return at + 2 < text.size() && static_cast<unsigned char>(text[at]) == 0xE2 &&
           static_cast<unsigned char>(text[at + 1]) == 0x80 &&
           (static_cast<unsigned char>(text[at + 2]) == 0xA8 ||
            static_cast<unsigned char>(text[at + 2]) == 0xA9);
}

} // namespace

std::string jsQuote(std::string_view text, Apostrophes apostrophes) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\'':
            if (apostrophes == Apostrophes::keep) {
                quoted += "\\'";
            }
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\n':
            quoted += "\\n";
            break;
        default:
            if (isLineOrParagraphSeparator(text, i)) {
                quoted += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
                // Passes two bytes of the sequence; the loop's own step passes the third.
                i += 2;
            } else {
                quoted += c;
            }
        }
    }
    quoted += '\'';
    return quoted;
}
