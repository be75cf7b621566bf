#pragma once
// Texts handed to a page's script as arguments of a statement the program writes: one helper for
// every caller, so that no value can end the string early or add script of its own.

#include <string>
#include <string_view>

// Some page calls have always dropped the text's apostrophes (the pages expect the names that
// way); the others keep them, escaped.
enum class Apostrophes { keep, remove };

// text as a single-quoted script string literal, quotes included: "'" removed first when asked,
// then "\", "'", CR, LF, U+2028 and U+2029 (which end a script line) escaped. text is UTF-8; other
// bytes pass unchanged.
std::string jsQuote(std::string_view text, Apostrophes apostrophes = Apostrophes::keep);
