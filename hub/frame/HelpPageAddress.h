#pragma once
// The address the ABOUT button opens: the help page of the active module, on the local site of
// a CD installation or on the home site with the user's id in the query.

#include <string>

struct HelpPageSource {
    bool fromCd {false};
    std::string localSitePath;
    std::string homeSiteUrl;
    std::string userId;
    // The module's [Help] HelpPage; empty gives the site's general help page.
    std::string helpPage;
};

constexpr const char* defaultHelpPage = "QV_SITE//Help.htm";

std::string helpPageAddress(const HelpPageSource& source);

// Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") as "%" and two
// upper-case hexadecimal digits, so that a value cannot end or extend the query.
std::string percentEncodeQueryValue(const std::string& value);
