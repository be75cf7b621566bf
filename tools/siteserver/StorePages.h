#pragma once
// The site's store: "/qv_site/store.htm" lists the types a page at a time with a "buy" link each,
// "/buy.asp?type=<TYPEID>" queues the order that the download loop then builds and leads to
// "/ThankYou.htm", the page on whose arrival the hub starts that download.

#include "tools/siteserver/SiteContext.h"
#include "tools/siteserver/SiteRequest.h"
#include "tools/siteserver/SiteResponse.h"

#include <cstddef>

namespace siteserver {

// Types on one page of the store: two rows of four fill the hub's page area.
constexpr std::size_t storePageSize = 8;
// Exactly this case: the hub looks for it as it stands.
constexpr const char* thankYouLocation = "/ThankYou.htm";

// "?u_id=U[&password=P][&page=N]": showing needs no password (the exchange sends none).
SiteResponse storePage(const SiteRequest& request, SiteContext& context);
// "?type=T&u_id&password&ssma": an account and a type of the library give an order and a
// redirect to thankYouLocation.
SiteResponse buy(const SiteRequest& request, SiteContext& context);
SiteResponse thankYouPage(const SiteRequest& request, SiteContext& context);

} // namespace siteserver
