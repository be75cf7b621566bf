#pragma once
// JSON string literals on UTF-8 text: reading one from its opening quote and writing one for any
// text. The page bridge and the site server's state file both speak them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::json {

// Reads the string literal that starts at text[at] (its opening quote) and moves at past its
// closing quote. Nothing for a malformed literal (no opening or closing quote, a raw control
// character, an unknown escape); at is then unspecified. A lone surrogate escape, which script
// strings can hold, becomes U+FFFD.
std::optional<std::string> readString(std::string_view text, std::size_t& at);

// text as a string literal, quotes included: '"' and '\' escaped, control characters and DEL as
// \u00XX, U+2028 and U+2029 as \u2028 and \u2029 (so the literal is also valid script).
std::string quote(std::string_view text);

} // namespace platform::json
