#pragma once
// The addresses of the account sign-up: the site's form page, and the account the site's last
// page carries at the end of its address ("…user=<id>&pass=<password>&OK").

#include <optional>
#include <string>

namespace registration {

// The marker endings of the sign-up pages' addresses.
constexpr const char* toSiteMarker = "goToCDPassportSite";
constexpr const char* finishedMarker = "goToQV";
constexpr const char* successMarker = "OK";

struct Account {
    std::string userId;
    std::string password;
};

// The site's sign-up form: "/CDpassport.html" below the site, on a CD installation
// "/CDpassportFromCD.asp", or "/CoDPassportFromCD-Heb.html" when the language is Hebrew.
std::string secondPage(const std::string& siteAddress, bool cdInstallation, const std::string& language);

bool endsWith(const std::string& text, const std::string& ending);

// Reads the account from the end of a final address, or nothing when the address does not end
// with "OK": without its last three characters, the password is what follows the last "=" of
// the part after the last "&"; that part dropped, the user id is read the same way. A part
// without "=" gives an empty value. Values are returned as they stand (not decoded).
std::optional<Account> accountFromFinalAddress(const std::string& url);

} // namespace registration
