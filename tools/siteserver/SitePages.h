#pragma once
// The site as the hub's site module shows it: the start page and the pages it leads to. Their links
// are "PUT_PARAMS-<page>": the hub puts the account into them, so that no page carries a password.
// Only the account pages' names hold "store", "news", "hof" or "ugforum" (the hub asks for a
// sign-up before it opens such a page).

#include "tools/siteserver/SiteContext.h"
#include "tools/siteserver/SiteRequest.h"
#include "tools/siteserver/SiteResponse.h"

#include <string>
#include <string_view>

namespace siteserver {

// The link of a site page: the hub rewrites it to the page with the account attached.
std::string siteLink(std::string_view page);

// "/index.asp": the start page.
SiteResponse startPage(const SiteRequest& request, SiteContext& context);
// "/games.asp".
SiteResponse gamesPage(const SiteRequest& request, SiteContext& context);
// Account pages: "/news.asp", "/hof.asp" (the largest collections), "/ugforum.asp".
SiteResponse newsPage(const SiteRequest& request, SiteContext& context);
SiteResponse hallOfFamePage(const SiteRequest& request, SiteContext& context);
SiteResponse forumPage(const SiteRequest& request, SiteContext& context);

// The answer to an action that needs an account when the query names none that fits: a page whose
// button leads back through the hub's sign-up (its link names an account page).
SiteResponse signInFirstPage(bool hebrew);

} // namespace siteserver
