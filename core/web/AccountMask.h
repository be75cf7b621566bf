#pragma once
// Masking the account in URLs before they are written anywhere a person may read (logs, the
// stand-in server's request log): no logged line carries a password.

#include <string>

// The text with the value of every query key "password", "pwd", "ssma", "u_pass" or "pass" (compared
// ignoring case) replaced by "****": every occurrence, after "?" or "&", also after a second "?".
// A value ends where the server ends it, at "&" or "?", or at "#", white space or a quote; other
// text stays as it is.
std::string maskAccountInUrl(const std::string& url);
