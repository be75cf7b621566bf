#pragma once
// The exchange's market as the hub's exchange module shows it: the market itself (or, while a
// custody report waits, a redirect to it), the custody landing page and the market's letters.

#include "tools/siteserver/SiteContext.h"
#include "tools/siteserver/SiteRequest.h"
#include "tools/siteserver/SiteResponse.h"

#include <cstddef>

namespace siteserver {

// What fits the hub's page area: the newest offers of others, and lines for the user's own offers
// and the swaps proposed for them.
constexpr std::size_t marketOffersShown = 4;
constexpr std::size_t marketOwnLines = 3;

// "/market.asp?u_id&u_pass[&updateCustody=yes&nn&GameVer]": "updateCustody=yes" (the hub has
// acted on the report) clears the user's report; a report still pending leads to the custody
// page; else the market. Showing it needs no password.
SiteResponse marketPage(const SiteRequest& request, SiteContext& context);
// "/downloadCustody.asp?download=…": the landing page of a custody report.
SiteResponse downloadCustodyPage(const SiteRequest& request, SiteContext& context);
// "/message.asp", "/messageCD.asp?u_id=U&msg=<n>": the market's letter n (from 1).
SiteResponse marketMessagePage(const SiteRequest& request, SiteContext& context);

} // namespace siteserver
