#pragma once
// Markers in the URLs that page windows are asked to go to: a marker counts only after the
// first character, so a URL that merely begins with it does not trigger anything.

#include <string>
#include <string_view>

// Whether marker occurs in url at any position but the first. Compares the bytes as they stand:
// the page windows pass the upper-cased URL and upper-case markers, so callers wanting the
// pages' behaviour upper-case the URL first (upperCaseUrl).
bool containsAfterFirst(std::string_view url, std::string_view marker);

// The URL with its ASCII letters upper-cased (UTF-8 sequences untouched), as markers are sought.
std::string upperCaseUrl(std::string_view url);
