#pragma once
// The character factory as the hub's factory module shows it: the start page, the starter pack
// (once per account), a free character a day, and the landing page whose "SUCCEED=YES" tells the
// hub to download what was ordered. The hub upper-cases the paths and own queries of the links it
// rewrites ("/GETDAILYWUB.ASP"); routes and keys compare ignoring case.

#include "tools/siteserver/SiteContext.h"
#include "tools/siteserver/SiteRequest.h"
#include "tools/siteserver/SiteResponse.h"

#include <cstddef>

namespace siteserver {

// Orders of a starter pack; the first of them is always of starterTypeId when the library has it.
constexpr std::size_t starterPackSize = 10;
constexpr const char* starterTypeId = "WBTQWL";
// Where the factory's orders lead: the hub downloads on seeing "SUCCEED=YES" ("h_" form for the
// Hebrew pages).
constexpr const char* factoryDoneLocation = "/factoryDone.asp?SUCCEED=YES";
constexpr const char* hebrewFactoryDoneLocation = "/h_factoryDone.asp?SUCCEED=YES";

// "/factory.asp?u_id=U&password=P?u_id=U&password=P&starterPack=yes|no&nn=…&GameVer=1": the
// starter pack link shows while the query says "starterPack=yes" and the account has not had it.
SiteResponse factoryStartPage(const SiteRequest& request, SiteContext& context);
// "/orderStarter.asp": an account's first request queues the pack and leads to the landing page.
SiteResponse orderStarter(const SiteRequest& request, SiteContext& context);
// "/[h_]getDailyWub.asp": an account's first request of the day (SiteClock) queues one character
// and leads to the landing page; a later one that day answers "come back tomorrow".
SiteResponse getDailyWub(const SiteRequest& request, SiteContext& context);
// "/[h_]factoryDone.asp?SUCCEED=YES".
SiteResponse factoryDone(const SiteRequest& request, SiteContext& context);

} // namespace siteserver
