#pragma once
// The texts the lobby hands to its pages: script statements with quoted arguments, picture paths
// a page can load, and the letter tests of the game log's Hebrew rows.

#include "core/web/ScriptQuote.h"

#include <string>
#include <vector>

namespace lobby_pages {

// One statement calling a page function: name('a','b'), each argument quoted for the script.
std::string statement(const std::string& function, const std::vector<std::string>& arguments);
// The status row's own spacing: name( 'a' ).
std::string spacedStatement(const std::string& function, const std::string& argument);

// A file of the installation as a page names it: separators "/", every part in the letter case it
// has on disk (the browser does not ignore case).
std::string toPagePath(const std::string& path);
// A path relative to folder, resolved the same way and kept relative ("Kiwi/picKiwi.gif"): the
// game log pages show pictures beside themselves, on the site as in the installation.
std::string toRelativePagePath(const std::string& relative, const std::string& folder);

// Whether text holds a Hebrew letter (U+05D0 to U+05EA) and a character from U+0041 to U+007F.
bool mixesHebrewAndLatin(const std::string& text);
// A type name without its first letter when that is the Hebrew he (U+05D4).
std::string withoutLeadingHe(const std::string& name);

} // namespace lobby_pages
