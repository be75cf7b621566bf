#pragma once
// "/Factory/<user>/<file>": the packages built for a user. The Hebrew interface sends the user as
// "1" + its URL-coded form with each "%" turned into a space ("1 D7 90"); both name the account.

#include "tools/siteserver/SiteContext.h"
#include "tools/siteserver/SiteRequest.h"
#include "tools/siteserver/SiteResponse.h"

#include <string>
#include <string_view>

namespace siteserver {

// The account id that a "Factory" folder component names: an existing id as spelt, else the
// decoded Hebrew form. Empty when neither names an account.
std::string factoryFolderUser(std::string_view component, const AccountStore& accounts);

SiteResponse serveUserPackage(const SiteRequest& request, SiteContext& context);

} // namespace siteserver
