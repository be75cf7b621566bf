#pragma once
// The addresses the site's modules build: the start page of a module (a page of the installation
// or of the web), the account query, and the markers their page windows watch for.

#include <stdexcept>
#include <string>

namespace module_pages {

// The site module's pages that need a site account.
inline constexpr const char* accountMarkers[] = {"STORE", "UGFORUM", "NEWS", "HOF"};
inline constexpr char putParams[] = "PUT_PARAMS-";

// A "Page" value that would reach outside the installation.
class PageOutsideInstallation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether address is a web or file URL rather than a path of the installation: it begins with
// "http://", "https://" or "file:" in any letter case.
bool isUrl(const std::string& address);

// A start page as the modules open it: a URL stays as it is; anything of 7 characters or more
// names a file of the installation, installPath + "\" + page (the query kept). Throws
// PageOutsideInstallation for a path with a ".." part or an absolute one.
std::string startAddress(const std::string& page, const std::string& installPath);

// The factory's starter pages: "-ST" before the extension of the path part (the query split off
// first); a path without an extension gets it at its end.
std::string starterVariant(const std::string& address);

// "&" when the address holds "?" after its first character, else "?".
std::string querySeparator(const std::string& address);

// Whether upperUrl (an upper-cased URL) names marker after its first character.
bool names(const std::string& upperUrl, const std::string& marker);
bool namesAccountMarker(const std::string& upperUrl);

// The page behind the first "PUT_PARAMS-" (found ignoring case), in url's own letter case; empty
// when there is none.
std::string pageAfterPutParams(const std::string& url);

} // namespace module_pages
