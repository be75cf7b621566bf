#pragma once
// The path part of a request as the program builds it ("//GamePics//Kiwi\GamePic.gif") brought to
// one form ("/GamePics/Kiwi/GamePic.gif") before routes and files are looked up.

#include <string>
#include <string_view>

namespace siteserver {

// "%XX" becomes the byte; anything else (a "+" included: it is a plain character in a path) stays.
std::string percentDecode(std::string_view text);
// ASCII letters, digits and the characters of alsoPlain stay; every other byte becomes "%XX".
std::string percentEscape(std::string_view text, std::string_view alsoPlain);

// Percent-decodes rawPath, turns '\' into '/', collapses runs of '/', and removes basePath (the
// path of homeSiteUrl, e.g. "/dedu"; compared ignoring case, whole components only). The result
// starts with '/' and keeps the letter case of the request.
std::string normaliseSitePath(std::string_view rawPath, std::string_view basePath = {});

// ASCII lower case: routes and data file names compare ignoring case.
std::string lowerAscii(std::string_view text);

} // namespace siteserver
