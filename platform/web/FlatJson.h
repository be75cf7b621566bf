#pragma once
// The one JSON shape a page and the program exchange: a flat object of string values. Strict:
// anything else, or anything malformed, is no object at all.

#include <map>
#include <optional>
#include <string>

namespace platform::web {

using FlatObject = std::map<std::string, std::string>;

// The object text holds, with escapes decoded to UTF-8 (a lone surrogate becomes U+FFFD); nothing
// when text is not exactly one object of string values with distinct keys.
std::optional<FlatObject> parseFlatObject(const std::string& text);

// text as a JSON string literal, which is also a script string literal: quotes, backslashes,
// control characters and the script line separators U+2028/U+2029 escaped.
std::string jsonString(const std::string& text);

} // namespace platform::web
